#pragma once
// The program's App over the real Win32 adapters, for Windows-side tests of
// routines that take the whole context.
#include "app/app.h"
#include "platform/win32/drives_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/hashing_win32.h"
#include "fakes/fake_engine_sdk.h"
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

namespace korvane::win32 {

// Tests may put their own carried files or shell in place of the real ones.
struct Win32Machine {
  Win32Machine() : Win32Machine(nullptr, nullptr) {}
  Win32Machine(const platform::Resources* resources_instead, platform::Shell* shell_instead)
      : carried(resources_instead ? *resources_instead : resources),
        shell_port(shell_instead ? *shell_instead : shell) {}

  Win32FileSystem files;
  Win32Drives drives;
  Win32Hashing hashing;
  Win32ProgramRuntime program;
  Win32UiRuntime ui;
  Win32Shell shell;
  Win32Resources resources;
  Win32WindowsVersion windows_version;
  Win32Registry registry;
  Win32Processor processor;
  Win32Volumes volumes;
  Win32Processes processes;
  Win32Power power;
  Win32TextCodec codec;
  WinInetHttpTransport http;
  IcmpPing ping;
  // The engine library is not installed in the test prefix: the machine's
  // tests talk to a recording stand-in (the engine has tests of its own).
  fakes::FakeEngineSdk engine_sdk;
  const platform::Resources& carried;
  platform::Shell& shell_port;
  app::App app{app::Ports{files, drives, hashing, program, ui, shell_port, carried, windows_version, registry,
                          processor, volumes, processes, power, codec, http, ping, engine_sdk},
               {}};
};

}  // namespace korvane::win32
