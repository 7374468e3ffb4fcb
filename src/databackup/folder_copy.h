#pragma once
// Listing a folder tree and copying its files one by one to the place that
// mirrors them under another base folder.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace korvane::databackup {

// Appends every file below `folder`, at any depth, breadth-first: a folder's
// own files, then its sub-folders' files level by level, each folder in the
// order its search returns. Hidden, system and read-only files are listed and
// hidden and system folders entered. A folder that cannot be searched adds
// nothing; one reached again through a junction or link is listed once.
// `between_folders` runs once per folder listed (to keep a window alive).
// `kept_out`, when given, is a folder never entered, whether reached by its
// own path (letter case aside) or through a junction or link.
void list_files_recursive(const platform::FileSystem& files, const std::string& folder,
                          std::vector<std::string>& list, const std::function<void()>& between_folders,
                          const std::string& kept_out = {});

// What a copy loop lists: every file below `from_base` whose copy would not
// land in the working root, so that a backup never takes in the backup tree
// or the images beside it (a user's folder may hold the working root), nor a
// restore writes into the tree it reads.
void list_files_to_copy(const platform::FileSystem& files, const std::string& from_base, const std::string& to_base,
                        const std::string& working_root, std::vector<std::string>& list,
                        const std::function<void()>& between_folders);

struct ReplaceOptions {
  int count = -1;  // replacements at most; negative: all
  int start = 1;   // position (from 1) where the search begins; the bytes before it stay
  bool case_sensitive = false;  // otherwise ASCII letters match either case
};

// `text` with each pair's sought text replaced by its replacement, pair
// after pair; a pair with an empty sought text changes nothing.
std::string replace_text_pairs(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> pairs,
                               ReplaceOptions options = {});

// Makes the folder and every missing folder above it exist.
void ensure_folder_path(platform::FileSystem& files, std::string_view path);

// Where the copy goes: the user's folder, or the program's own backup tree,
// whose copies are made in `partial_folder` (on the tree's volume, listed by
// no copy loop) and moved into place once whole.
struct CopyTarget {
  static CopyTarget user_folder() { return {}; }
  static CopyTarget backup_tree(std::string partial_folder) { return {std::move(partial_folder)}; }
  std::string partial_folder;  // empty for the user's folder
};

// Copies a listed file to the place that mirrors it under `to_base`,
// creating the folders it needs; true when the copy succeeded. A copy into
// the backup tree replaces the earlier one only once it is whole, whatever
// that one's attributes; it clears the partial copies that ended programs
// left behind. A user's file marked hidden or system is replaced
// and keeps its attributes; a read-only one is left as it is and the copy
// fails. `each_chunk`, when given, runs as a long copy goes on (to keep the
// window thread's windows alive).
bool copy_into_tree(platform::FileSystem& files, const std::string& file, const std::string& from_base,
                    const std::string& to_base, const CopyTarget& target,
                    const std::function<void()>& each_chunk = {});

// The files a copy loop could not copy: how many, and the first of them.
struct CopyFailures {
  int count = 0;
  std::string first;
  void add(const std::string& file) {
    if (count++ == 0) first = file;
  }
};

}  // namespace korvane::databackup
