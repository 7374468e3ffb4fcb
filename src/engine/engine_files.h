#pragma once
// The download engine's files: the program carries them and writes them out
// at every start, on a worker thread, into C:\wkt and C:\wkt\download.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/resources.h"

namespace korvane::engine {

inline constexpr const char* engine_folder = "C:\\wkt";
inline constexpr const char* engine_download_folder = "C:\\wkt\\download";

struct EngineFile {
  std::string path;      // where it is written
  std::string resource;  // the carried file's name; empty for id.dat, which is made here
};

// Our engine's distribution, in write order; the environment check tests the
// same list in the same order. Our engine is one library: it needs none of
// the vendor's companion files, run-time libraries or companion process.
const std::vector<EngineFile>& engine_file_list();

// "[partner]", "id=" + the partner number, "ver = 3.2.1.40", each line ended
// by CR LF: 40 bytes with an eight-digit partner number.
std::string id_dat_bytes(std::string_view partner_number);

// Creates both folders and writes every file of the list, each in one piece.
// Every failure is silent: that file keeps what it had, and the next follows.
void extract_engine_files(platform::FileSystem& files, const platform::Resources& resources,
                          std::string_view partner_number);

}  // namespace korvane::engine
