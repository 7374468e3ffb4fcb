// The program's engine client driving the real xldl.dll (written to C:\wkt by
// the program itself) through its Windows transport. tests/wine/scenario-engine
// runs it with KORVANE_ENGINE_URL pointing at the fault server.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/download_engine.h"
#include "platform/win32/engine_sdk_win32.h"
#include "platform/win32/program_runtime_win32.h"
#include "platform/win32/ui_runtime_win32.h"

namespace korvane::win32 {
namespace {

TEST(EngineClient, DownloadsToCompletion) {
  const char* url = std::getenv("KORVANE_ENGINE_URL");
  if (!url) GTEST_SKIP() << "KORVANE_ENGINE_URL is not set (tests/wine/scenario-engine sets it)";
  ASSERT_NE(GetFileAttributesW(L"C:\\wkt\\xldl.dll"), INVALID_FILE_ATTRIBUTES) << "the program writes it at start";
  // CreateDirectoryW only fails when the download folder already exists, and the test ignores that
  // result.
  CreateDirectoryW(L"D:\\下载", nullptr);

  Win32ProgramRuntime program;
  Win32UiRuntime ui;
  Win32EngineSdk sdk(program, ui);
  engine::DownloadEngine engine(sdk);
  ASSERT_NE(engine.init(), 0);
  // A second init must also return nonzero, so the engine is expected to accept a repeated start.
  EXPECT_NE(engine.init(), 0) << "a repeated start is accepted";
  const std::int32_t task = engine.create_task_by_url(url, "系统.gho", "D:\\下载", 1);
  ASSERT_NE(engine.start_task(task), 0);

  engine::TaskProgress progress;
  bool saw_speed = false;
  // The loop polls at most 600 times, each after ui.pumping_wait(200, 0), and stops at the first
  // 完成; any 错误 status ends the test at once and reports the engine's error text.
  for (int tick = 0; tick < 600 && progress.status_text != "完成"; ++tick) {
    ui.pumping_wait(200, 0);
    engine.query_task_info(task, progress);
    ASSERT_NE(progress.status_text, "错误") << progress.error_text;
    // saw_speed stays true once any poll reports a speed that is neither empty nor 0.00KB/S.
    saw_speed |= progress.current_speed_text != "0.00KB/S" && !progress.current_speed_text.empty();
  }
  EXPECT_EQ(progress.status_text, "完成");
  EXPECT_EQ(progress.downloaded_size_text, progress.total_size_text);
  EXPECT_FLOAT_EQ(progress.progress_percent, 100.0f);
  EXPECT_TRUE(saw_speed) << "the page shows a speed while the image downloads";

  engine::TaskProgress unknown;
  // Task id + 1000 is expected to be unknown to the engine, so this query should report TaskId 非法
  // in error_text.
  engine.query_task_info(task + 1000, unknown);
  EXPECT_EQ(unknown.error_text, "TaskId 非法");
  engine.uninit();
}

}  // namespace
}  // namespace korvane::win32
