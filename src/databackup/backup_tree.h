#pragma once
// The backup tree: one mirror of each of the user's three folders under the
// working root, the order in which every copy loop takes them, the folder
// where copies into them are made, and how a loop reads a row's check box.
#include <array>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "platform/ui_runtime.h"

namespace korvane::databackup {

struct UserFolder {
  platform::SpecialFolder special_folder;
  std::string_view tree_base;  // appended to the working root; ends in "\"
};

inline constexpr std::array<UserFolder, 3> kUserFolders{{
    {platform::SpecialFolder::my_documents, "\\备份资料\\我的文档\\"},
    {platform::SpecialFolder::favorites, "\\备份资料\\我的收藏夹\\"},
    {platform::SpecialFolder::desktop, "\\备份资料\\系统桌面\\"},
}};

inline std::string tree_base(std::string_view working_root, const UserFolder& folder) {
  return std::string(working_root).append(folder.tree_base);
}

// Where copies into the tree are made until whole: beside the three mirrors,
// so on their volume, yet in no folder that a backup or a restore lists.
inline std::string partial_copy_folder(std::string_view working_root) {
  return std::string(working_root).append("\\备份资料\\正在复制\\");
}

// A row's check box, read when the copy loop reaches the row.
inline bool ticked(ui::UiRuntime& ui, ui::Control box) {
  const ui::PropertyValue value = ui.read_property(box, ui::Property::ticked);
  return std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) != 0;
}

}  // namespace korvane::databackup
