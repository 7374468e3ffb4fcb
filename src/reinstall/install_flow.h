#pragma once
// From a row's "安装此系统" button to the reboot countdown: the image is
// downloaded into the working root unless it is there already, with its
// progress on DownloadPage every 400 ms.
#include <cstdint>
#include <string>

#include "app/app.h"
#include "engine/download_engine.h"

namespace korvane::reinstall {

// 超级列表框EX1's item_clicked: the button column (4) of a row installs that
// row's image; the other columns, and a press and release in different
// places (column 0), do nothing. A build that cannot set up the restart, or
// an image whose Ghost line could not be run, is refused here with a box,
// before anything is downloaded.
void pick_catalog_image(app::App& app, std::int32_t row, std::int32_t column);

// The install of `chosen_section`: returns once the countdown window has
// closed, after a failure, or as soon as MainWindow has gone.
void start_install(app::App& app);

// 时钟1's tick on MainWindow: shows the task's progress and stops the timer
// when the task is done.
void show_download_progress(app::App& app);

// The percentage as the download page shows it: two decimals, halves away
// from zero, then "%".
std::string percent_text(float percent);

}  // namespace korvane::reinstall
