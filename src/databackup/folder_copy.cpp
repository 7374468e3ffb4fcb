#include "databackup/folder_copy.h"

#include <algorithm>
#include <deque>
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

// A copy into the tree goes to a partial name beside its target and is moved
// over it only when whole: a program ended mid-copy (a close confirmed while
// the main page's backup pumps messages) leaves the earlier copy as it was.
// A partial copy such an end left behind goes with the next backup of its file.
bool replace_when_whole(platform::FileSystem& files, const std::string& to,
                        const std::function<bool(const std::string&)>& copy) {
  const std::string partial = to + std::string(kPartialCopySuffix);
  make_replaceable(files, partial);
  files.delete_file(partial);
  if (copy(partial)) {
    make_replaceable(files, to);
    if (files.move_file_replacing(partial, to)) return true;
  }
  make_replaceable(files, partial);
  files.delete_file(partial);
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
  const std::size_t first_new = list.size();
  list_files_recursive(files, from_base, list, between_folders, kept_out);
  if (!starts_with_folder(from_base, working_root)) return;
  const auto partial = std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(first_new), list.end(),
                                      [](const std::string& file) { return file.ends_with(kPartialCopySuffix); });
  list.erase(partial, list.end());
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
  for (std::size_t end = folder.find('\\', root_length(folder)); end != std::string::npos;
       end = folder.find('\\', end + 1)) {
    const std::string level = folder.substr(0, end);
    if (!files.file_exists(level)) files.create_directory(level);
  }
}

bool copy_into_tree(platform::FileSystem& files, const std::string& file, const std::string& from_base,
                    const std::string& to_base, CopyTarget target, const std::function<void()>& each_chunk) {
  const std::string to = replace_text_pairs(file, {{from_base, to_base}});
  if (to == file) return false;  // outside from_base: it would be copied onto itself
  const std::size_t folder_end = to.rfind('\\');
  if (folder_end != std::string::npos) {
    const std::string folder = to.substr(0, folder_end);
    if (!files.file_exists(folder)) ensure_folder_path(files, folder);
  }
  const auto copy = [&](const std::string& copy_to) {
    return each_chunk ? files.copy_file_with_progress(file, copy_to, each_chunk) : files.copy_file(file, copy_to);
  };
  return target == CopyTarget::backup_tree ? replace_when_whole(files, to, copy) : copy_over_users_file(files, to, copy);
}

}  // namespace korvane::databackup
