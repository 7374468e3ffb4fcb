#pragma once
// The engine's 34,756-byte task parameter block, as create_task and
// delete_temp_file hand it to the engine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::engine {

namespace task_params_block {
inline constexpr std::size_t size = 34756;
// Offsets and sizes in bytes of the text fields (UTF-16LE, zero-terminated).
inline constexpr std::size_t address = 4, address_bytes = 4168;
inline constexpr std::size_t referrer = 4172, referrer_bytes = 4168;
inline constexpr std::size_t cookies = 8340, cookies_bytes = 8192;
inline constexpr std::size_t file_name = 16532, file_name_bytes = 520;
inline constexpr std::size_t save_folder = 17572, save_folder_bytes = 520;
// The int32 fields.
inline constexpr std::size_t argument_7 = 18356, fixed_ten = 18360, argument_8 = 18364, argument_6 = 18368;
}  // namespace task_params_block

struct CreateTaskArguments {
  std::string address;
  std::string file_name;
  std::string save_folder;
  std::string referrer;
  std::string cookies;
  std::int32_t argument_6 = 0;
  std::int32_t argument_7 = 0;
  std::int32_t argument_8 = 0;
};

// Every byte the fields do not fill is zero. A text longer than its field is
// cut at a character boundary and still ends with a zero unit.
std::string create_task_block(const CreateTaskArguments& arguments);
std::string delete_temp_file_block(std::string_view file_name, std::string_view save_folder);

}  // namespace korvane::engine
