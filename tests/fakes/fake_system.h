#pragma once
// Simulated Windows facts, registry, processor, volumes, child processes and
// power control, recorded for the tests.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/power.h"
#include "platform/processes.h"
#include "platform/processor.h"
#include "platform/registry.h"
#include "platform/volumes.h"
#include "platform/windows_version.h"

namespace korvane::fakes {

// A 32-bit program on Windows 7 SP1 x64 unless a test says otherwise.
class FakeWindowsVersion : public platform::WindowsVersion {
 public:
  FakeWindowsVersion();
  std::optional<platform::WindowsFacts> windows_facts() override { return facts; }
  std::uint32_t reported_version() override { return reported; }
  platform::ProcessBitness process_bitness() override { return facts ? facts->bitness : platform::ProcessBitness{}; }

  std::optional<platform::WindowsFacts> facts;
  std::uint32_t reported = 0;  // GetVersion's packed form
};

class FakeRegistry : public platform::Registry {
 public:
  std::string read_registry_text(platform::RegistryRoot root, const std::string& key,
                                 const std::string& value_name) override;
  void set(const std::string& key, const std::string& value_name, std::string text) {
    local_machine[key + "|" + value_name] = std::move(text);
  }

  std::map<std::string, std::string> local_machine;  // "key|value name" -> text
  std::vector<std::string> reads;                    // value names, in order
};

class FakeProcessor : public platform::Processor {
 public:
  platform::CpuidRegisters cpuid(std::uint32_t leaf) override;
  // Spreads a brand text of up to 48 bytes over the three brand leaves, NUL padded.
  void set_brand(const std::string& brand);
  std::map<std::uint32_t, platform::CpuidRegisters> leaves;
};

class FakeVolumes : public platform::Volumes {
 public:
  std::optional<platform::StorageDeviceNumber> storage_device_number(char letter) override;
  std::optional<std::string> volume_file_system(const std::string& root) override;
  void set_drive(char letter, std::uint32_t device, std::uint32_t partition) {
    devices[letter] = platform::StorageDeviceNumber{7 /* FILE_DEVICE_DISK */, device, partition};
  }

  std::map<char, platform::StorageDeviceNumber> devices;  // upper-case letters
  std::map<std::string, std::string> file_systems;         // root -> name
};

class FakeProcesses : public platform::Processes {
 public:
  std::optional<std::uint32_t> run_hidden_and_wait(const std::string& command_line,
                                                   const std::function<void()>& while_waiting) override;
  std::string run_console_capture(const std::string& command_line,
                                  const std::function<void()>& while_waiting) override;
  std::vector<std::string> command_lines;  // every start, in order
  std::string console_output;  // what a console command writes
  std::optional<std::uint32_t> exit_code = 0;  // nullopt: nothing can start
  std::map<std::string, std::uint32_t> exit_codes;  // by command line, in place of exit_code
  std::set<std::string> cannot_start;               // command lines that start nothing
  std::function<void(const std::string&)> on_start;  // lets a test look at the machine mid-run
};

class FakePower : public platform::Power {
 public:
  bool enable_privilege(const std::string& privilege_name) override;
  bool restart_windows() override;
  bool is_user_an_admin() override { return admin; }
  std::vector<std::string> calls;  // "privilege:<name>" and "restart", in order
  bool refuse = false;
  bool admin = true;
};

}  // namespace korvane::fakes
