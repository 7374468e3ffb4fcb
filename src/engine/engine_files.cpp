/*
 * Holds the engine's file list and writes it out. extract_engine_files creates the two folders,
 * then walks engine_file_list in order. It generates id.dat from the partner number and copies
 * every other entry from the program's carried resources.
 */
#include "engine/engine_files.h"

namespace korvane::engine {

const std::vector<EngineFile>& engine_file_list() {
  static const std::vector<EngineFile> list = {
      {"C:\\wkt\\xldl.dll", "xldl.dll"},
      {"C:\\wkt\\download\\id.dat", ""},
  };
  return list;
}

std::string id_dat_bytes(std::string_view partner_number) {
  return "[partner]\r\nid=" + std::string(partner_number) + "\r\nver = 3.2.1.40\r\n";
}

void extract_engine_files(platform::FileSystem& files, const platform::Resources& resources,
                          std::string_view partner_number) {
  // The folders are created first so that the writes below have a place to land.
  files.create_directory(engine_folder);
  files.create_directory(engine_download_folder);
  for (const EngineFile& file : engine_file_list()) {
    if (file.resource.empty()) {
      files.write_file(file.path, id_dat_bytes(partner_number));
      continue;
    }
    const std::string_view bytes = resources.resource(file.resource);
    // A build without the carried file must not leave an empty library behind.
    if (!bytes.empty()) files.write_file(file.path, bytes);
  }
}

}  // namespace korvane::engine
