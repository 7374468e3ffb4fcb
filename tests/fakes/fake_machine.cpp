#include "fakes/fake_machine.h"

#include <cctype>

#include "fakes/md5.h"

namespace korvane::fakes {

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
  if (key.empty() || read_only_drives.count(key[0])) return false;
  const auto parent_end = key.rfind('\\');
  if (parent_end != std::string::npos && parent_end > 2 && !existing.count(key.substr(0, parent_end))) return false;
  return existing.insert(key).second;
}

std::int64_t FakeDrives::disk_free_space_kb(const std::string& letter) const {
  if (letter.size() != 1) return -1;
  const auto it = free_kb.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  return it == free_kb.end() ? -1 : it->second;
}

std::string FakeHashing::hash_hex_text(std::string_view data, platform::HashAlgorithm algorithm, int length) {
  if (fail || algorithm != platform::HashAlgorithm::md5 || length != 16) return {};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : md5(data)) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

void FakeProgramRuntime::end_program(int code) {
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
  std::string link = link_path;
  const auto name_start = link.find_last_of('\\');
  if (link.find('.', name_start == std::string::npos ? 0 : name_start) == std::string::npos) link += ".lnk";
  shortcuts[link] = target;
  return true;
}

std::string_view FakeResources::resource(std::string_view name) const {
  const auto it = files.find(name);
  return it == files.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace korvane::fakes
