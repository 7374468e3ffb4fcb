/*
 * Simulates a Windows machine in memory. The file system keys paths by their normalised form:
 * existing holds every path, contents only files, attributes any recorded bits, and origins_ each
 * path's creation order and first-given name, which list_folder uses to order and name entries.
 * Reads, copy sources, listings and identities follow junctions; writes, moves and deletes act on
 * the path as given. The other fakes answer from maps the tests fill, and the runtime ends the
 * program by throwing ProgramEnded.
 */
#include "fakes/fake_machine.h"

#include <cctype>

#include "fakes/md5.h"

namespace korvane::fakes {

// Turns '/' into '\', upper-cases ASCII a-z only and drops trailing backslashes while more than
// three characters remain, so "c:/wkt/Download/" becomes "C:\WKT\DOWNLOAD" and "c:\" stays "C:\".
std::string FakeFileSystem::normalise(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '/') c = '\\';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

bool FakeFileSystem::file_exists(const std::string& path) const { return existing.count(normalise(path)) != 0; }

bool FakeFileSystem::create_directory(const std::string& path) {
  created.push_back(path);
  const std::string key = normalise(path);
  // Every call was recorded above, failed ones too. Parents are not made on the way: creating
  // C:\A\B before C:\A fails, as does any path already present.
  if (key.empty() || read_only_drives.count(key[0]) || !parent_exists(key) || !names_fit(key)) return false;
  if (existing.count(key)) return false;
  insert(path);
  return true;
}

bool FakeFileSystem::parent_exists(const std::string& key) const {
  const auto parent_end = key.rfind('\\');
  // A position of 2 or less means the parent is a drive root such as "C:\", which counts as
  // present.
  return parent_end == std::string::npos || parent_end <= 2 || existing.count(key.substr(0, parent_end)) != 0;
}

// Counts UTF-16 units per path part, resetting at each separator; 254 'a's and one four-byte
// character make 256 and fail.
bool FakeFileSystem::names_fit(const std::string& path) {
  std::size_t units = 0;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/') units = 0;
    else if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;  // a lead byte; four bytes: a surrogate pair
    if (units > 255) return false;
  }
  return true;
}

void FakeFileSystem::insert(const std::string& path) {
  const std::string key = normalise(path);
  existing.insert(key);
  std::string name = path;
  while (name.size() > 3 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
  // emplace leaves an existing entry alone, so a rewritten path keeps its first order and name.
  origins_.emplace(key, Origin{origins_.size(), name.substr(name.find_last_of("\\/") + 1)});
}

void FakeFileSystem::add_link(const std::string& path, const std::string& target) {
  const std::string key = normalise(path);
  insert(path);
  // A junction is a folder with the directory and reparse-point bits; having no contents, it is
  // never a file.
  attributes[key] = platform::file_attribute::directory | platform::file_attribute::reparse_point;
  links[key] = normalise(target);
}

std::string FakeFileSystem::resolve(std::string key) const {
  // Replaces the first link that is the whole key or a prefix ending at a backslash, then starts
  // over so chains resolve; the 32-hop cap ends a loop. With C:\A -> D:\B, C:\A\X becomes D:\B\X.
  for (int hops = 0; hops < 32; ++hops) {
    bool replaced = false;
    for (const auto& [link, target] : links) {
      if (key == link || (key.starts_with(link) && key[link.size()] == '\\')) {
        key = target + key.substr(link.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) break;
  }
  return key;
}

std::optional<std::vector<platform::FolderEntry>> FakeFileSystem::list_folder(const std::string& folder) const {
  searched.push_back(folder);
  const std::string key = resolve(normalise(folder));
  if (!is_folder(key) || unsearchable.count(key)) return std::nullopt;
  // A root's own path ends in "\", any other folder's does not.
  const std::size_t name_start = key.ends_with('\\') ? key.size() : key.size() + 1;
  std::vector<std::pair<std::uint64_t, platform::FolderEntry>> found;
  for (const std::string& entry : existing) {
    // Only direct children pass: C:\WKTX fails the separator test under C:\WKT, and a name may
    // hold no further backslash.
    if (entry.size() <= name_start || !entry.starts_with(key) || entry[name_start - 1] != '\\' ||
        entry.find('\\', name_start) != std::string::npos) {
      continue;
    }
    const auto origin = origins_.find(entry);
    const bool known = origin != origins_.end();
    // Paths without an origin sort last, in the set's alphabetical order.
    found.push_back({known ? origin->second.order : UINT64_MAX,
                     {known ? origin->second.name : entry.substr(name_start), *file_attributes(entry)}});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<platform::FolderEntry> entries{{".", platform::file_attribute::directory},
                                             {"..", platform::file_attribute::directory}};
  for (auto& [order, entry] : found) entries.push_back(std::move(entry));
  return entries;
}

std::optional<std::string> FakeFileSystem::folder_identity(const std::string& folder) const {
  const std::string key = resolve(normalise(folder));
  if (!is_folder(key)) return std::nullopt;
  return shared_folder_identity.empty() ? key : shared_folder_identity;
}

void FakeFileSystem::add_file(const std::string& path, std::string bytes, std::uint32_t attrs) {
  const std::string key = normalise(path);
  insert(path);
  contents[key] = std::move(bytes);
  attributes[key] = attrs;
}

std::string FakeFileSystem::bytes_of(const std::string& path) const { return read_file(path).value_or(""); }

std::optional<std::string> FakeFileSystem::read_file(const std::string& path) const {
  const std::string key = resolve(normalise(path));
  if (locked.count(key)) return std::nullopt;
  const auto it = contents.find(key);
  if (it == contents.end()) return std::nullopt;
  return it->second;
}

// As CreateFile with CREATE_ALWAYS: read-only, hidden and system files refuse.
bool FakeFileSystem::write_file(const std::string& path, std::string_view bytes) {
  using namespace platform::file_attribute;
  const std::string key = normalise(path);
  if (key.empty() || read_only_drives.count(key[0]) || !parent_exists(key) || !names_fit(key)) return false;
  // Only a new path or an unprotected existing file is written, and it then carries just the
  // archive bit.
  if (existing.count(key) && (!is_file(key) || (attributes[key] & (read_only | hidden | system)))) return false;
  written.push_back(path);
  insert(path);
  contents[key] = std::string(bytes);
  attributes[key] = archive;
  return true;
}

// As CopyFile: the copy takes the source's attributes; a read-only or hidden target refuses.
bool FakeFileSystem::copy_file(const std::string& from, const std::string& to) {
  using namespace platform::file_attribute;
  // The source follows junctions and must not be locked; the target is taken as given.
  const std::string source = resolve(normalise(from));
  const std::string target = normalise(to);
  if (!is_file(source) || locked.count(source) || target.empty() || read_only_drives.count(target[0]) ||
      !parent_exists(target) || !names_fit(target)) {
    return false;
  }
  if (existing.count(target) && (!is_file(target) || (attributes[target] & (read_only | hidden)))) return false;
  written.push_back(to);
  insert(to);
  contents[target] = contents[source];
  attributes[target] = attributes[source];
  return true;
}

bool FakeFileSystem::copy_file_with_progress(const std::string& from, const std::string& to,
                                             const std::function<void()>& each_chunk) {
  // each_chunk runs even when the copy fails.
  if (!copy_file(from, to)) {
    each_chunk();
    return false;
  }
  std::string& target = contents[normalise(to)];
  const std::string whole = target;
  // E.g. 10 bytes leave 5 during the callbacks, 1 byte leaves none; the full bytes return
  // afterwards.
  target.resize(whole.size() / 2);
  if (mid_copy) mid_copy(to);
  each_chunk();
  contents[normalise(to)] = whole;
  return true;
}

// As MoveFileEx with MOVEFILE_REPLACE_EXISTING: a read-only target refuses.
bool FakeFileSystem::move_file_replacing(const std::string& from, const std::string& to) {
  const std::string source = normalise(from);
  const std::string target = normalise(to);
  if (!is_file(source) || target.empty() || read_only_drives.count(target[0]) || !parent_exists(target) ||
      !names_fit(target)) {
    return false;
  }
  if (existing.count(target) &&
      (!is_file(target) || (attributes[target] & platform::file_attribute::read_only))) {
    return false;
  }
  written.push_back(to);
  // A replaced target keeps its place in listing order, and every trace of the source is then
  // removed.
  if (!existing.count(target)) insert(to);
  contents[target] = std::move(contents[source]);
  attributes[target] = attributes[source];
  existing.erase(source);
  origins_.erase(source);
  contents.erase(source);
  attributes.erase(source);
  return true;
}

bool FakeFileSystem::delete_file(const std::string& path) {
  const std::string key = normalise(path);
  // Hidden or system files are deleted; read-only ones refuse.
  if (!is_file(key) || (attributes[key] & platform::file_attribute::read_only)) return false;
  existing.erase(key);
  origins_.erase(key);
  contents.erase(key);
  attributes.erase(key);
  return true;
}

std::optional<std::uint32_t> FakeFileSystem::file_attributes(const std::string& path) const {
  const std::string key = normalise(path);
  if (!existing.count(key)) return std::nullopt;
  const auto it = attributes.find(key);
  if (it != attributes.end()) return it->second;
  // Unrecorded bits default to archive for files and directory for folders.
  return is_file(key) ? platform::file_attribute::archive : platform::file_attribute::directory;
}

bool FakeFileSystem::set_file_attributes(const std::string& path, std::uint32_t attrs) {
  const std::string key = normalise(path);
  if (!existing.count(key)) return false;
  attributes[key] = attrs;
  return true;
}

std::int64_t FakeDrives::disk_free_space_kb(const std::string& letter) const {
  // Only a single letter is accepted, looked up upper-cased, so "d" reads free_kb['D']; unknown
  // letters give -1.
  if (letter.size() != 1) return -1;
  const auto it = free_kb.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  return it == free_kb.end() ? -1 : it->second;
}

std::string FakeHashing::hash_hex_text(std::string_view data, platform::HashAlgorithm algorithm, int length) {
  // Only MD5 at length 16 yields a digest, as 32 upper-case hex characters; anything else, or fail
  // set, gives an empty string.
  if (fail || algorithm != platform::HashAlgorithm::md5 || length != 16) return {};
  const auto digest = md5(data);
  return platform::upper_hex({reinterpret_cast<const char*>(digest.data()), digest.size()});
}

void FakeProgramRuntime::end_program(int code) {
  // Registered routines run before the throw; fatal_error discards them unrun and throws -1 with
  // its detail.
  routines.run_all();
  throw ProgramEnded{code, {}};
}

void FakeProgramRuntime::fatal_error(const std::string& detail) {
  routines.clear();
  throw ProgramEnded{-1, detail};
}

std::string FakeShell::special_folder_path(platform::SpecialFolder folder) {
  const auto it = folders.find(folder);
  return it == folders.end() ? std::string() : it->second;
}

bool FakeShell::create_shortcut(const std::string& link_path, const std::string& target) {
  shortcuts[platform::shortcut_file_path(link_path)] = target;
  return true;
}

std::string_view FakeResources::resource(std::string_view name) const {
  const auto it = files.find(name);
  return it == files.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace korvane::fakes
