#pragma once
// The program's shared state: one record, owned by the App, created by
// init_globals and released by release_globals.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "databackup/dialog_run.h"
#include "engine/download_engine.h"
#include "platform/ui_runtime.h"

namespace korvane::app {

enum class BusyState : std::int32_t { Idle = 0, Working = 1, Downloading = 2 };

// The pages of 选择夹EX1, 1-based as the page holder counts them.
enum class MainPage : std::int32_t {
  StartPage = 1,
  EnvironmentCheckPage = 2,
  DataBackupPage = 3,
  ImageListPage = 4,
  DownloadPage = 5,
  BackupRestoreCheckPage = 6,
  BackupRestorePage = 7,
};

struct GlobalState {
  std::string working_root;
  std::unique_ptr<engine::DownloadEngine> download_engine;
  std::int32_t current_task_id = 0;
  std::string server_base_url;
  BusyState busy_state = BusyState::Idle;
  std::string boot_entry_title;
  std::vector<std::string> backup_file_list;
  std::vector<std::string> catalog_sections;
  bool catalog_load_running = false;  // a catalogue load is adding rows
  std::optional<ui::ImageListHandle> catalog_icon_list;
  std::string chosen_section;
  std::string display_name;
  std::int32_t countdown_seconds = 0;
  bool restart_setup_running = false;  // a set-up before a restart is writing its files
  std::vector<std::string> fixed_drive_list;
  std::string version_text;
  // The runs of DataRestoreWindow and DataBackupWindow, each with its file
  // list (restore_file_list, dialog_backup_file_list); empty while none runs.
  std::shared_ptr<databackup::DialogRun> restore_run;
  std::shared_ptr<databackup::DialogRun> dialog_backup_run;
};

}  // namespace korvane::app
