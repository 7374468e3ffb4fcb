#pragma once
// How the copy loops tell the user about files they could not copy.
#include <string>

#include "databackup/folder_copy.h"

namespace korvane::databackup {

// The line a completion box adds: how many files were not copied, and the first.
inline std::string not_copied_line(const CopyFailures& failures) {
  return "有 " + std::to_string(failures.count) + " 个文件未能复制，第一个是：" + failures.first;
}

// The question before the image list when the main page's backup missed files.
inline std::string go_on_without_files_question(const CopyFailures& failures) {
  return "有 " + std::to_string(failures.count) + " 个文件未能备份，第一个是：" + failures.first +
         "\n重装系统会清空系统盘，这些文件将会丢失。是否继续？";
}

}  // namespace korvane::databackup
