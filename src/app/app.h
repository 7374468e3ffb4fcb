/*
 * Defines the App that every handler receives: Ports binds each machine service by reference, and
 * GlobalState holds the program's shared state. Because every Ports member is a reference, an App
 * must be built with all seventeen services at once and cannot be reseated afterwards. Each
 * service must outlive the App; the App itself owns only the state.
 */
#pragma once
// The application context every handler receives: the machine's ports and
// the shared state.
#include "app/global_state.h"
#include "platform/drives.h"
#include "platform/engine_sdk.h"
#include "platform/file_system.h"
#include "platform/hashing.h"
#include "platform/http_transport.h"
#include "platform/ping.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/processor.h"
#include "platform/program_runtime.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/text_codec.h"
#include "platform/ui_runtime.h"
#include "platform/volumes.h"
#include "platform/windows_version.h"

namespace korvane::app {

struct Ports {
  platform::FileSystem& files;
  platform::Drives& drives;
  platform::Hashing& hashing;
  platform::ProgramRuntime& program;
  ui::UiRuntime& ui;
  platform::Shell& shell;
  const platform::Resources& resources;
  platform::WindowsVersion& windows_version;
  platform::Registry& registry;
  platform::Processor& processor;
  platform::Volumes& volumes;
  platform::Processes& processes;
  platform::Power& power;
  platform::TextCodec& codec;
  platform::HttpTransport& http;
  platform::Ping& ping;
  platform::EngineSdk& engine_sdk;
};

struct App {
  Ports ports;
  GlobalState state;
};

}  // namespace korvane::app
