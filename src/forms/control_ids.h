#pragma once
// Control ids within a window: 0x16KKKNNN, one band KKK per kind and NNN the
// number in the control's template name, so that 标签EX2 and 图片按钮EX2 never
// share an id. Menu items are 0x26000NNN.
#include <cstdint>

namespace korvane::forms::control_ids {

constexpr std::uint32_t in_band(std::uint32_t band, std::uint32_t number) { return 0x16000000u | (band << 12) | number; }

// Skinned controls of the main window.
constexpr std::uint32_t window_ex(std::uint32_t n) { return in_band(0x001, n); }
constexpr std::uint32_t image_button(std::uint32_t n) { return in_band(0x002, n); }
constexpr std::uint32_t page_holder(std::uint32_t n) { return in_band(0x003, n); }
constexpr std::uint32_t label_ex(std::uint32_t n) { return in_band(0x004, n); }
constexpr std::uint32_t picture_ex(std::uint32_t n) { return in_band(0x005, n); }
constexpr std::uint32_t choice_ex(std::uint32_t n) { return in_band(0x006, n); }
constexpr std::uint32_t progress_ex(std::uint32_t n) { return in_band(0x007, n); }
constexpr std::uint32_t button_ex(std::uint32_t n) { return in_band(0x008, n); }
constexpr std::uint32_t list_ex(std::uint32_t n) { return in_band(0x009, n); }
constexpr std::uint32_t timer(std::uint32_t n) { return in_band(0x00A, n); }
constexpr std::uint32_t balloon_tip(std::uint32_t n) { return in_band(0x00B, n); }

// Plain controls of the dialogs.
constexpr std::uint32_t label(std::uint32_t n) { return in_band(0x010, n); }
constexpr std::uint32_t button(std::uint32_t n) { return in_band(0x011, n); }
constexpr std::uint32_t check_box(std::uint32_t n) { return in_band(0x012, n); }
constexpr std::uint32_t picture_box(std::uint32_t n) { return in_band(0x013, n); }
constexpr std::uint32_t progress_bar(std::uint32_t n) { return in_band(0x014, n); }
constexpr std::uint32_t trans_label(std::uint32_t n) { return in_band(0x015, n); }
constexpr std::uint32_t edit_box(std::uint32_t n) { return in_band(0x016, n); }
constexpr std::uint32_t file_dialog(std::uint32_t n) { return in_band(0x017, n); }

constexpr std::uint32_t menu_item(std::uint32_t n) { return 0x26000000u | n; }

}  // namespace korvane::forms::control_ids
