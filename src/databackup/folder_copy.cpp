#include "databackup/folder_copy.h"

#include <deque>
#include <set>

#include "catalog/text_ops.h"

namespace korvane::databackup {
namespace {

namespace attr = platform::file_attribute;

constexpr std::uint32_t kReplaceBlockers = attr::read_only | attr::hidden | attr::system;

// A folder's identity for the walk: what the system says, else its path
// with ASCII letters folded, as Windows compares names.
std::string identity_of(const platform::FileSystem& files, const std::string& folder) {
  if (std::optional<std::string> identity = files.folder_identity(folder)) return *identity;
  return catalog::to_ascii_lower(folder);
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
                          std::vector<std::string>& list, const std::function<void()>& between_folders) {
  struct Pending {
    std::string dir;
    bool through_link;  // a junction or symbolic link
  };
  std::deque<Pending> queue{{folder, false}};
  std::set<std::string> listed;
  while (!queue.empty()) {
    auto [dir, through_link] = std::move(queue.front());
    queue.pop_front();
    if (!dir.ends_with('\\')) dir += '\\';
    // Only a link can lead back into a folder already listed. A plain folder
    // is always listed: some file systems give every folder the same identity.
    if (!listed.insert(identity_of(files, dir)).second && through_link) continue;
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
  if (target == CopyTarget::backup_tree) {
    const std::optional<std::uint32_t> existing = files.file_attributes(to);
    if (existing && !(*existing & attr::directory) && (*existing & kReplaceBlockers)) {
      const std::uint32_t plain = *existing & ~kReplaceBlockers;
      files.set_file_attributes(to, plain ? plain : attr::normal);
    }
  }
  return each_chunk ? files.copy_file_with_progress(file, to, each_chunk) : files.copy_file(file, to);
}

}  // namespace korvane::databackup
