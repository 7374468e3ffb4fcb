#include "engine/tray_exit.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/fake_machine.h"

namespace korvane::engine {
namespace {

class CallLog : public platform::EngineSdk {
 public:
  std::int32_t XL_Init() override { return 1; }
  std::int32_t XL_UnInit() override { return record("uninit", 1); }
  std::int32_t XL_CreateTaskByURL(const std::string&, const std::string&, const std::string&, std::int32_t) override {
    return 0;
  }
  std::int32_t XL_StartTask(std::int32_t) override { return 0; }
  std::int32_t XL_StopTask(std::int32_t id) override { return record("stop " + std::to_string(id), stop_answer); }
  std::int32_t XL_ForceStopTask(std::int32_t id) override { return record("force " + std::to_string(id), 0); }
  std::int32_t XL_QueryTaskInfoEx(std::int32_t, std::uint8_t*) override { return 0; }

  std::int32_t record(const std::string& call, std::int32_t answer) {
    calls.push_back(call);
    return answer;
  }
  std::int32_t stop_answer = 1;
  std::vector<std::string> calls;
};

std::vector<std::string> exit_with(CallLog& sdk, std::int32_t task) {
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
  CallLog sdk;
  EXPECT_EQ(exit_with(sdk, 9), (std::vector<std::string>{"stop 9", "uninit"}));
}

TEST(TrayExit, ForceStopsWhenTheStopFails) {
  CallLog sdk;
  sdk.stop_answer = 0;  // also what task 0 gets when no download ever ran
  EXPECT_EQ(exit_with(sdk, 0), (std::vector<std::string>{"stop 0", "force 0", "uninit"}));
}

}  // namespace
}  // namespace korvane::engine
