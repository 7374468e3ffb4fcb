#pragma once
// What both check pages share: a row's caption, bar and status icon, the
// refusal that paints a row red, and the hardware row.
#include <cstdint>
#include <span>
#include <string_view>

#include "app/app.h"
#include "checks/system_info_panel.h"

namespace korvane::checks {

enum class CheckStatusIcon { Pending, Running, Failed, Passed };

struct CheckRow {
  ui::Control caption;
  ui::Control bar;
  ui::Control icon;
};

inline constexpr std::uint32_t kCaptionGrey = 0x808080;
inline constexpr std::uint32_t kRefusalRed = 0x0000FF;

void show_icon(app::App& app, const CheckRow& row, CheckStatusIcon icon);
void show_caption(app::App& app, const CheckRow& row, std::string_view caption);
void show_bar(app::App& app, const CheckRow& row, std::int64_t position);

// Every row back to a grey caption, an empty bar and the pending icon.
void reset_rows(app::App& app, std::span<const CheckRow> rows);

// Ends the run at `row`: the failed icon beside `text` in red; the program is idle again.
void refuse(app::App& app, const CheckRow& row, std::string_view text);

// Waits on the window thread while its messages keep being processed.
void wait_ms(app::App& app, std::int32_t ms);

struct HardwareCheck {
  CheckRow row;
  SystemInfoPanel panel;
  bool refuses_uefi;  // the reinstall road cannot go on from an EFI boot
};

// The hardware row's eight steps: the program becomes busy, the panel is
// filled on a worker, and a single fixed drive, missing administrator rights
// and (when asked) a UEFI boot refuse. True when the row passed.
bool check_hardware_row(app::App& app, const HardwareCheck& check);

}  // namespace korvane::checks
