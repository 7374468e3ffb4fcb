#include "fakes/fake_system.h"

#include <cctype>
#include <cstring>

namespace korvane::fakes {

// Starts as a 32-bit process under WOW64 on 6.1 build 7601 with Service Pack 1. reported packs
// build, minor and major as (7601 << 16) | (1 << 8) | 6, which is 0x1DB10106.
FakeWindowsVersion::FakeWindowsVersion() {
  platform::WindowsFacts seven;
  seven.major = 6;
  seven.minor = 1;
  seven.build = 7601;
  seven.service_pack = "Service Pack 1";
  seven.product_type = 1;
  seven.processor_architecture = 0;  // what a 32-bit process is told under WOW64
  seven.bitness = {.wow64 = true, .process_is_64_bit = false};
  seven.true_major = 6;
  seven.true_minor = 1;
  seven.true_build = 0xF0000000u | 7601;
  seven.product_info = 1;
  facts = seven;
  reported = (7601u << 16) | (1u << 8) | 6u;
}

std::string FakeRegistry::read_registry_text(platform::RegistryRoot root, const std::string& key,
                                             const std::string& value_name) {
  // Every read is logged by value name, including reads from other roots, and those always come
  // back empty.
  reads.push_back(value_name);
  if (root != platform::RegistryRoot::local_machine) return {};
  const auto it = local_machine.find(key + "|" + value_name);
  // An unset value and a value set to empty text both give an empty string.
  return it == local_machine.end() ? std::string() : it->second;
}

platform::CpuidRegisters FakeProcessor::cpuid(std::uint32_t leaf) {
  const auto it = leaves.find(leaf);
  // An unscripted leaf gives value-initialised registers.
  return it == leaves.end() ? platform::CpuidRegisters{} : it->second;
}

void FakeProcessor::set_brand(const std::string& brand) {
  char bytes[48] = {};
  // Text longer than 48 bytes is cut at 48, and shorter text is padded with zeros, so a brand of
  // exactly 48 bytes carries no terminating NUL.
  std::memcpy(bytes, brand.data(), brand.size() < 48 ? brand.size() : 48);
  for (std::uint32_t i = 0; i < 3; ++i) {
    platform::CpuidRegisters regs;
    std::uint32_t* words[4] = {&regs.eax, &regs.ebx, &regs.ecx, &regs.edx};
    // Leaf 0x80000002 + i takes bytes 16i to 16i+15, four to each of eax, ebx, ecx and edx in
    // turn; for example, "AB" makes the eax of leaf 0x80000002 equal to 0x4241.
    for (int w = 0; w < 4; ++w) std::memcpy(words[w], bytes + i * 16 + w * 4, 4);  // little-endian host
    leaves[0x80000002u + i] = regs;
  }
}

std::optional<platform::StorageDeviceNumber> FakeVolumes::storage_device_number(char letter) {
  // The letter is upper-cased before the lookup, so 'c' finds an entry stored under 'C'.
  const auto it = devices.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == devices.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakeVolumes::volume_file_system(const std::string& root) {
  const auto it = file_systems.find(root);
  if (it == file_systems.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uint32_t> FakeProcesses::run_hidden_and_wait(const std::string& command_line,
                                                                const std::function<void()>& while_waiting) {
  // A command that cannot start is not added to command_lines and gets no on_start or
  // while_waiting call.
  if (!exit_code || cannot_start.contains(command_line)) return std::nullopt;
  command_lines.push_back(command_line);
  if (on_start) on_start(command_line);
  if (while_waiting) while_waiting();
  // A per-command exit code takes the place of the default exit_code.
  if (const auto it = exit_codes.find(command_line); it != exit_codes.end()) return it->second;
  return exit_code;
}

std::string FakeProcesses::run_console_capture(const std::string& command_line,
                                              const std::function<void()>& while_waiting) {
  // Only an unscripted exit_code stops a console run: cannot_start is not consulted, and every
  // command gets the same console_output.
  if (!exit_code) return {};
  command_lines.push_back(command_line);
  if (on_start) on_start(command_line);
  if (while_waiting) while_waiting();
  return console_output;
}

bool FakePower::enable_privilege(const std::string& privilege_name) {
  // The call is logged whether or not refuse makes it fail.
  calls.push_back("privilege:" + privilege_name);
  return !refuse;
}

bool FakePower::restart_windows() {
  calls.push_back("restart");
  return !refuse;
}

}  // namespace korvane::fakes
