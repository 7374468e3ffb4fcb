#pragma once
// One run of a data dialog's copy loop. The dialog's worker thread owns the
// file list; the window thread only marks the run when its dialog has gone.
// Each side holds a share, so neither outlives what it uses.
#include <atomic>
#include <string>
#include <vector>

namespace korvane::databackup {

struct DialogRun {
  std::string working_root;          // taken when the run starts
  std::vector<std::string> files;    // the row being copied; worker thread only
  std::atomic<bool> dialog_gone{false};
  std::atomic<bool> finished{false};
};

}  // namespace korvane::databackup
