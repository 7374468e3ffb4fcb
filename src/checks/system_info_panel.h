#pragma once
// The system-information column beside the rows of each check page.
#include <string>

#include "app/app.h"

namespace korvane::checks {

// The five value labels of one page, top to bottom.
struct SystemInfoPanel {
  ui::Control windows_name;
  ui::Control language;
  ui::Control system_drive;
  ui::Control file_system;
  ui::Control working_root;
};

// Fills the panel: "Windows 7X64", the language, "C:\", "NTFS", the working root.
void show_system_info(app::Ports& ports, const SystemInfoPanel& panel, const std::string& working_root);

// Fills the panel on a detached worker, so that the Windows queries never
// hold up the window thread; its writes reach the labels through the runtime
// and come to nothing once the window has gone.
void start_system_info(app::App& app, const SystemInfoPanel& panel);

}  // namespace korvane::checks
