/*
 * Checks the order of engine calls on the tray's exit: a stop, a forced stop only if that stop
 * fails, then shutdown, before the program ends with code 0.
 */
#include "engine/tray_exit.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/fake_machine.h"

namespace korvane::engine {
namespace {

// exit_program ends by throwing ProgramEnded from the fake runtime; catching it lets the recorded
// calls be returned.
std::vector<std::string> exit_with(fakes::FakeEngineSdk& sdk, std::int32_t task) {
  DownloadEngine engine(sdk);
  fakes::FakeProgramRuntime program;
  try {
    exit_program(engine, task, program);
  } catch (const fakes::ProgramEnded& end) {
    EXPECT_EQ(end.code, 0);
  }
  return sdk.calls;
}

TEST(TrayExit, StopsTheTaskThenShutsTheEngineDownAndEndsWithZero) {
  fakes::FakeEngineSdk sdk;
  EXPECT_EQ(exit_with(sdk, 9), (std::vector<std::string>{"XL_StopTask 9", "XL_UnInit"}));
}

TEST(TrayExit, ForceStopsWhenTheStopFails) {
  fakes::FakeEngineSdk sdk;
  sdk.stop_result = 0;  // also what task 0 gets when no download ever ran
  EXPECT_EQ(exit_with(sdk, 0), (std::vector<std::string>{"XL_StopTask 0", "XL_ForceStopTask 0", "XL_UnInit"}));
}

}  // namespace
}  // namespace korvane::engine
