#pragma once
// A simulated machine: files, drives, digests, shell, carried files and the
// process's end, all in memory and recorded for the tests.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "fakes/fake_ping.h"
#include "fakes/fake_system.h"
#include "fakes/iconv_text_codec.h"
#include "fakes/recording_http_transport.h"
#include "fakes/fake_engine_sdk.h"
#include "fakes/scripted_ui.h"
#include "platform/exit_routine_list.h"

namespace korvane::fakes {

// Thrown where the real program would end its process.
struct ProgramEnded {
  int code;
  std::string fatal_detail;  // set by fatal_error
};

class FakeFileSystem : public platform::FileSystem {
 public:
  bool file_exists(const std::string& path) const override;
  bool create_directory(const std::string& path) override;
  std::optional<std::string> read_file(const std::string& path) const override;
  bool write_file(const std::string& path, std::string_view bytes) override;
  bool copy_file(const std::string& from, const std::string& to) override;
  // Calls `each_chunk` once, while the target holds only the first half of
  // the source's bytes, as a copy cut short there would leave it.
  bool copy_file_with_progress(const std::string& from, const std::string& to,
                               const std::function<void()>& each_chunk) override;
  bool move_file_replacing(const std::string& from, const std::string& to) override;
  bool delete_file(const std::string& path) override;
  std::optional<std::uint32_t> file_attributes(const std::string& path) const override;
  bool set_file_attributes(const std::string& path, std::uint32_t attributes) override;
  // Entries in the order they came into being, as a search on a fresh disk gives them.
  std::optional<std::vector<platform::FolderEntry>> list_folder(const std::string& folder) const override;
  std::optional<std::string> folder_identity(const std::string& folder) const override;

  void add(const std::string& path) { insert(path); }
  // A junction at `path` that leads to the folder `target`.
  void add_link(const std::string& path, const std::string& target);
  // A file with its bytes and attributes, as if it lay on the disk.
  void add_file(const std::string& path, std::string bytes,
                std::uint32_t attributes = platform::file_attribute::archive);
  // The bytes of a file; empty when there is none.
  std::string bytes_of(const std::string& path) const;
  static std::string normalise(const std::string& path);

  std::set<std::string> existing;  // normalised paths
  std::set<char> read_only_drives;
  std::vector<std::string> created;  // in order of the calls, as given
  std::map<std::string, std::string> contents;       // normalised path -> bytes; files only
  std::map<std::string, std::uint32_t> attributes;   // normalised path -> bits
  std::vector<std::string> written;  // write_file, copy_file and move targets, as given, in order
  std::map<std::string, std::string> links;  // normalised junction -> normalised target
  std::set<std::string> unsearchable;        // normalised folders whose search fails
  // Given as every folder's identity when set, as file systems without file
  // indexes do (they report 0 for all).
  std::string shared_folder_identity;
  std::set<std::string> locked;              // normalised files in use: they cannot be read or copied
  mutable std::vector<std::string> searched;  // every list_folder, as given, in order
  // Runs in the middle of each copy_file_with_progress, the target part-written.
  std::function<void(const std::string& to)> mid_copy;

 private:
  // Records a path that has come into being, with its name as given.
  void insert(const std::string& path);
  // The path with every junction on it replaced by its target.
  std::string resolve(std::string key) const;
  bool parent_exists(const std::string& key) const;
  // As on NTFS and FAT: no name on the path longer than 255 UTF-16 units.
  static bool names_fit(const std::string& path);
  bool is_file(const std::string& key) const { return contents.count(key) != 0; }
  // "X:\": a drive's root, which is there without being made.
  static bool is_drive_root(const std::string& key) { return key.size() == 3 && key[1] == ':' && key[2] == '\\'; }
  bool is_folder(const std::string& key) const { return (existing.count(key) || is_drive_root(key)) && !is_file(key); }
  struct Origin {
    std::uint64_t order;  // of coming into being
    std::string name;     // the last part of the path, as first given
  };
  std::map<std::string, Origin> origins_;  // normalised path -> where it came from
};

class FakeDrives : public platform::Drives {
 public:
  std::int64_t disk_free_space_kb(const std::string& letter) const override;
  void set_free_gib(char letter, double gib) { free_kb[letter] = static_cast<std::int64_t>(gib * 1024 * 1024); }
  std::vector<std::string> fixed_drive_roots() const override { return fixed_roots; }
  std::map<char, std::int64_t> free_kb;  // absent letters cannot be queried
  std::vector<std::string> fixed_roots{"C:", "D:"};
};

class FakeHashing : public platform::Hashing {
 public:
  std::string hash_hex_text(std::string_view data, platform::HashAlgorithm algorithm, int length) override;
  bool fail = false;
};

class FakeProgramRuntime : public platform::ProgramRuntime {
 public:
  void register_exit_routine(void (*routine)(void*), void* context) override { routines.add(routine, context); }
  [[noreturn]] void end_program(int code) override;
  [[noreturn]] void fatal_error(const std::string& detail) override;

  platform::ExitRoutineList routines;
};

class FakeShell : public platform::Shell {
 public:
  void open_url(const std::string& address) override { opened_urls.push_back(address); }
  void shell_execute(const std::string& path) override { executed.push_back(path); }
  std::string special_folder_path(platform::SpecialFolder folder) override;
  std::string run_directory() override { return "C:\\Program Files\\Korvane"; }
  std::string executable_name() override { return "korvane.exe"; }
  bool create_shortcut(const std::string& link_path, const std::string& target) override;

  std::map<platform::SpecialFolder, std::string> folders{{platform::SpecialFolder::desktop, "C:\\Users\\me\\Desktop\\"}};
  std::vector<std::string> opened_urls;
  std::vector<std::string> executed;
  std::map<std::string, std::string> shortcuts;  // link path -> target
};

class FakeResources : public platform::Resources {
 public:
  std::string_view resource(std::string_view name) const override;
  std::map<std::string, std::string, std::less<>> files{{"tray.ico", "ICO"}, {"list_icon.png", "PNG"}};
};

// Everything a test needs to run program logic: the fakes and an App over them.
struct FakeMachine {
  FakeFileSystem files;
  FakeDrives drives;
  FakeHashing hashing;
  FakeProgramRuntime program;
  ScriptedUi ui;
  FakeShell shell;
  FakeResources resources;
  FakeWindowsVersion windows_version;
  FakeRegistry registry;
  FakeProcessor processor;
  FakeVolumes volumes;
  FakeProcesses processes;
  FakePower power;
  IconvTextCodec codec;
  RecordingHttpTransport http;
  FakePing ping;
  FakeEngineSdk engine_sdk;
  app::App app{app::Ports{files, drives, hashing, program, ui, shell, resources, windows_version, registry, processor,
                          volumes, processes, power, codec, http, ping, engine_sdk},
               {}};
};

}  // namespace korvane::fakes
