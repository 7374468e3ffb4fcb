// The Windows program: sets up the runtime and the machine's adapters, then
// hands the window thread to the program.
#include <windows.h>
#include <ole2.h>

#include "app/start.h"
#include "platform/win32/drives_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/hashing_win32.h"
#include "platform/win32/engine_sdk_win32.h"
#include "platform/win32/icmp_ping.h"
#include "platform/win32/power_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/processor_win32.h"
#include "platform/win32/program_runtime_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/text_codec_win32.h"
#include "platform/win32/ui_runtime_win32.h"
#include "platform/win32/volumes_win32.h"
#include "platform/win32/windows_version_win32.h"
#include "platform/win32/wininet_http_transport.h"

namespace {

// The runtime's own set-up: the program's folder becomes the current folder
// (bcdedit is found there), no drive prompts for empty card readers, COM for
// the shell's link object.
void init_runtime() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::wstring folder = korvane::win32::module_path();
  folder.resize(folder.find_last_of(L'\\'));
  SetCurrentDirectoryW(folder.c_str());
  OleInitialize(nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  init_runtime();

  korvane::win32::Win32FileSystem files;
  korvane::win32::Win32Drives drives;
  korvane::win32::Win32Hashing hashing;
  korvane::win32::Win32ProgramRuntime program;
  korvane::win32::Win32UiRuntime ui;
  korvane::win32::Win32Shell shell;
  korvane::win32::Win32Resources resources;
  korvane::win32::Win32WindowsVersion windows_version;
  korvane::win32::Win32Registry registry;
  korvane::win32::Win32Processor processor;
  korvane::win32::Win32Volumes volumes;
  korvane::win32::Win32Processes processes;
  korvane::win32::Win32Power power;
  korvane::win32::Win32TextCodec codec;
  korvane::win32::WinInetHttpTransport http;
  korvane::win32::IcmpPing ping;
  korvane::win32::Win32EngineSdk engine_sdk(program, ui);

  static korvane::app::App app{korvane::app::Ports{files, drives, hashing, program, ui, shell, resources,
                                                   windows_version, registry, processor, volumes, processes, power,
                                                   codec, http, ping, engine_sdk},
                               {}};
  const int code = korvane::app::start_program(app);
  program.end_program(code);
}
