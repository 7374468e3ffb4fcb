#include "databackup/folder_copy.h"

#include <deque>
#include <mutex>
#include <set>

#include "catalog/text_ops.h"

namespace korvane::databackup {
namespace {

namespace attr = platform::file_attribute;

constexpr std::uint32_t kReplaceBlockers = attr::read_only | attr::hidden | attr::system;

std::string without_trailing_backslash(std::string path) {
  while (path.size() > 3 && path.ends_with('\\')) path.pop_back();
  return path;
}

// A path as Windows compares names: ASCII letters folded, no trailing "\".
std::string path_key(const std::string& path) { return catalog::to_ascii_lower(without_trailing_backslash(path)); }

// The folder a listing must not enter, known by its path and, where the file
// system tells folders apart, by the identity that its junctions share.
class KeptOut {
 public:
  KeptOut(const platform::FileSystem& files, const std::string& folder) {
    if (folder.empty()) return;
    const std::string path = without_trailing_backslash(folder);
    path_ = path_key(path);
    identity_ = files.folder_identity(path);
    // Some file systems give every folder one identity: it is trusted only
    // where the folder's differs from its parent's.
    const std::size_t parent_end = path.rfind('\\');
    const std::optional<std::string> parent =
        parent_end == std::string::npos ? std::nullopt : files.folder_identity(path.substr(0, parent_end + 1));
    if (!parent || parent == identity_) identity_.reset();
  }
  bool holds(const std::string& dir, const std::optional<std::string>& identity) const {
    return !path_.empty() && (path_key(dir) == path_ || (identity_ && identity == identity_));
  }

 private:
  std::string path_;
  std::optional<std::string> identity_;
};

// True when `path` is `folder` or lies below it, letter case aside.
bool starts_with_folder(const std::string& path, const std::string& folder) {
  const std::string key = path_key(folder);
  const std::string lower = catalog::to_ascii_lower(path);
  return lower.starts_with(key) && (lower.size() == key.size() || key.ends_with('\\') || lower[key.size()] == '\\');
}

// Clears `bits` of a file that carries any of them (a folder is left alone);
// the attributes the file had, when they were changed.
std::optional<std::uint32_t> clear_attributes(platform::FileSystem& files, const std::string& path,
                                              std::uint32_t bits) {
  const std::optional<std::uint32_t> existing = files.file_attributes(path);
  if (!existing || (*existing & attr::directory) || !(*existing & bits)) return std::nullopt;
  const std::uint32_t rest = *existing & ~bits;
  files.set_file_attributes(path, rest ? rest : attr::normal);
  return existing;
}

// Makes a file that blocks its own replacement (read-only, hidden, system) plain.
void make_replaceable(platform::FileSystem& files, const std::string& path) {
  clear_attributes(files, path, kReplaceBlockers);
}

// The partial copy of a copy in flight: a number in the partial-copy folder,
// so short that it fits wherever its target fits, and in no listing, so that
// no restore takes it for a user's file. Copies into the tree run one after
// another, save when a dialog's worker finishes the file it was copying after
// its dialog closed while a new run has begun: each copy in flight has a
// number of its own.
class PartialCopy {
 public:
  // Takes the lowest free number and clears what an ended program left under
  // it; with no other copy in flight, every partial copy in the folder.
  PartialCopy(platform::FileSystem& files, std::string folder) : files_(files) {
    if (!folder.ends_with('\\')) folder += '\\';
    const std::lock_guard lock(slots().mutex);
    std::set<int>& taken = slots().taken;
    while (taken.count(number_)) ++number_;
    taken.insert(number_);
    path_ = folder + std::to_string(number_);
    if (taken.size() > 1) {
      remove(path_);
    } else if (const auto entries = files.list_folder(folder)) {
      for (const platform::FolderEntry& entry : *entries) {
        if (!(entry.attributes & attr::directory)) remove(folder + entry.name);
      }
    }
  }
  // The number is free again; what lies under it stays for the next copy to clear.
  ~PartialCopy() {
    const std::lock_guard lock(slots().mutex);
    slots().taken.erase(number_);
  }
  PartialCopy(const PartialCopy&) = delete;
  PartialCopy& operator=(const PartialCopy&) = delete;
  const std::string& path() const { return path_; }
  void discard() { remove(path_); }

 private:
  struct Slots {
    std::mutex mutex;
    std::set<int> taken;
  };
  static Slots& slots() {
    static Slots all;
    return all;
  }
  void remove(const std::string& path) {
    make_replaceable(files_, path);
    files_.delete_file(path);
  }

  platform::FileSystem& files_;
  int number_ = 0;
  std::string path_;
};

// A copy into the tree is made in the partial-copy folder and moved over its
// target only when whole: a program ended mid-copy (a close confirmed while
// the main page's backup pumps messages) leaves the earlier copy as it was,
// and the partial copy it left goes with a later backup.
bool replace_when_whole(platform::FileSystem& files, const std::string& to, const std::string& partial_folder,
                        const std::function<bool(const std::string&)>& copy) {
  ensure_folder_path(files, partial_folder);
  PartialCopy partial(files, partial_folder);
  if (copy(partial.path())) {
    make_replaceable(files, to);
    if (files.move_file_replacing(partial.path(), to)) return true;
  }
  partial.discard();
  return false;
}

// A user's file marked hidden or system (desktop.ini in every folder since
// Vista), which the copy would refuse to replace, is made plain for the copy
// and gets its own attributes back afterwards. A read-only one stays as it is.
bool copy_over_users_file(platform::FileSystem& files, const std::string& to,
                          const std::function<bool(const std::string&)>& copy) {
  const std::optional<std::uint32_t> existing = files.file_attributes(to);
  if (existing && (*existing & attr::read_only)) return copy(to);
  const std::optional<std::uint32_t> own = clear_attributes(files, to, attr::hidden | attr::system);
  const bool copied = copy(to);
  if (own) files.set_file_attributes(to, *own);
  return copied;
}

// The length of the path's root, "X:\" or "\\server\share\", which no one creates.
std::size_t root_length(std::string_view path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
  if (path.starts_with("\\\\")) {
    const std::size_t share = path.find('\\', 2);
    const std::size_t end = share == std::string_view::npos ? share : path.find('\\', share + 1);
    return end == std::string_view::npos ? path.size() : end + 1;
  }
  return 0;
}

}  // namespace

void list_files_recursive(const platform::FileSystem& files, const std::string& folder,
                          std::vector<std::string>& list, const std::function<void()>& between_folders,
                          const std::string& kept_out) {
  struct Pending {
    std::string dir;
    bool through_link;  // a junction or symbolic link
  };
  const KeptOut never_entered(files, kept_out);
  std::deque<Pending> queue{{folder, false}};
  std::set<std::string> listed;
  while (!queue.empty()) {
    auto [dir, through_link] = std::move(queue.front());
    queue.pop_front();
    if (!dir.ends_with('\\')) dir += '\\';
    const std::optional<std::string> identity = files.folder_identity(dir);
    if (never_entered.holds(dir, identity)) continue;
    // Only a link can lead back into a folder already listed. A plain folder
    // is always listed: some file systems give every folder the same identity.
    if (!listed.insert(identity.value_or(catalog::to_ascii_lower(dir))).second && through_link) continue;
    const std::optional<std::vector<platform::FolderEntry>> entries = files.list_folder(dir);
    if (!entries) continue;
    for (const platform::FolderEntry& entry : *entries) {
      if ((entry.attributes & attr::directory) && entry.name != "." && entry.name != "..") {
        queue.push_back({dir + entry.name, (entry.attributes & attr::reparse_point) != 0});
      }
    }
    between_folders();
    for (const platform::FolderEntry& entry : *entries) {
      if (!(entry.attributes & attr::directory)) list.push_back(dir + entry.name);
    }
  }
}

void list_files_to_copy(const platform::FileSystem& files, const std::string& from_base, const std::string& to_base,
                        const std::string& working_root, std::vector<std::string>& list,
                        const std::function<void()>& between_folders) {
  // The folder whose files would be copied into the working root: for a
  // restore into a folder that holds it, its mirror in the tree.
  const std::string root = without_trailing_backslash(working_root) + "\\";
  const std::string kept_out =
      !to_base.empty() && starts_with_folder(root, to_base) ? from_base + root.substr(to_base.size()) : working_root;
  list_files_recursive(files, from_base, list, between_folders, kept_out);
}

std::string replace_text_pairs(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> pairs,
                               ReplaceOptions options) {
  std::string result(text);
  for (const auto& [sought, replacement] : pairs) {
    result = catalog::replace_text(result, sought, replacement, !options.case_sensitive, options.start, options.count);
  }
  return result;
}

void ensure_folder_path(platform::FileSystem& files, std::string_view path) {
  std::string folder(path);
  if (!folder.ends_with('\\')) folder += '\\';
  // Called for every file copied: one question when the folder is there.
  if (files.file_exists(folder.substr(0, folder.size() - 1))) return;
  for (std::size_t end = folder.find('\\', root_length(folder)); end != std::string::npos;
       end = folder.find('\\', end + 1)) {
    const std::string level = folder.substr(0, end);
    if (!files.file_exists(level)) files.create_directory(level);
  }
}

bool copy_into_tree(platform::FileSystem& files, const std::string& file, const std::string& from_base,
                    const std::string& to_base, const CopyTarget& target,
                    const std::function<void()>& each_chunk) {
  const std::string to = replace_text_pairs(file, {{from_base, to_base}});
  if (to == file) return false;  // outside from_base: it would be copied onto itself
  const std::size_t folder_end = to.rfind('\\');
  if (folder_end != std::string::npos) {
    ensure_folder_path(files, to.substr(0, folder_end));
  }
  const auto copy = [&](const std::string& copy_to) {
    return each_chunk ? files.copy_file_with_progress(file, copy_to, each_chunk) : files.copy_file(file, copy_to);
  };
  return target.partial_folder.empty() ? copy_over_users_file(files, to, copy)
                                       : replace_when_whole(files, to, target.partial_folder, copy);
}

}  // namespace korvane::databackup
