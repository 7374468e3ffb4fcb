/*
 * Describes the modal 备份资料 dialog as data: a table of plain control rows, the template that points
 * at it, and bindings that send 按钮1's click to databackup::start_data_backup and the window's
 * destruction to databackup::data_backup_window_destroyed. window_template and bindings hand out
 * these static tables, which last for the whole program.
 */
#include "forms/data_backup_window.h"

#include "databackup/data_dialogs.h"
#include "forms/dialog_controls.h"

namespace korvane::forms::data_backup_window {
namespace {

namespace dc = dialog_controls;

// The percentage label 透明标签1 (left 156, width 32) sits at the same top as 进度条1 (left 18 to 314),
// so the number shows over the bar.
const ui::ControlTemplate kControls[] = {
    dc::label(标签1, "标签1", {24, 24, 296, 24}, "*智能备份，一键备份QQ聊天记录、收藏夹等"),
    dc::label(标签2, "标签2", {24, 48, 256, 24}, "*超好体验、超高享受！"),
    dc::picture_box(图片框1, "图片框1", {32, 96, 24, 24}, "row_documents.png"),
    dc::check_box(选择框1, "选择框1", {72, 102, 112, 24}, "备份 我的文档"),
    dc::picture_box(图片框3, "图片框3", {32, 136, 24, 24}, "row_favorites.png"),
    dc::check_box(选择框2, "选择框2", {72, 142, 112, 24}, "备份 我的收藏夹"),
    dc::picture_box(图片框2, "图片框2", {32, 176, 24, 24}, "row_desktop.png"),
    dc::check_box(选择框3, "选择框3", {72, 181, 112, 24}, "备份 桌面文件"),
    dc::progress_bar(进度条1, "进度条1", {18, 221, 296, 16}),
    dc::trans_label(透明标签1, "透明标签1", {156, 221, 32, 16}, "0%"),
    dc::trans_label(透明标签2, "透明标签2", {22, 250, 248, 16}, "准备备份"),
    dc::button(按钮1, "按钮1", {92, 270, 128, 32}, "开始备份"),
};

const ui::WindowTemplate kTemplate{
    .id = kWindow,
    .title = "备份资料",
    .width = 335,
    .height = 340,
    .modal = true,
    .controls = kControls,
    .esc_closes = false,
};

// created is bound to no_action, so the event is handled but does nothing.
const app::EventBinding kBindings[] = {
    {window, ui::Event::created, app::no_action},
    {window, ui::Event::destroyed, app::handler<&databackup::data_backup_window_destroyed>()},
    {按钮1, ui::Event::clicked, app::handler<&databackup::start_data_backup>()},
};

}  // namespace

const ui::WindowTemplate& window_template() { return kTemplate; }
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::data_backup_window
