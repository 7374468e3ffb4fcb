/*
 * Each entry point appends one text line naming the call and its arguments to calls, then returns
 * a result the test can set beforehand; UTF-16 arguments are turned back into text for that line.
 * Block-taking entries keep a copy of the 34756-byte parameter block in last_params, queries copy
 * task_info into the caller's buffer, and the private-URL parse writes parsed_url as UTF-16 when
 * it fits.
 */
#pragma once
// The download engine's entries, answered in memory and recorded in order.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/utf16_text.h"
#include "platform/engine_sdk.h"

namespace korvane::fakes {

class FakeEngineSdk : public platform::EngineSdk {
 public:
  // The comma operator records the call before the value is returned.
  std::int32_t XL_Init() override { return record("XL_Init"), init_result; }
  std::int32_t XL_UnInit() override { return record("XL_UnInit"), 1; }
  std::int32_t XL_CreateTaskByURL(const std::string& address, const std::string& folder, const std::string& name,
                                  std::int32_t flag) override {
    record("XL_CreateTaskByURL " + engine::from_utf16(address) + " " + engine::from_utf16(folder) + " " +
           engine::from_utf16(name) + " " + std::to_string(flag));
    return next_task_id;
  }
  std::int32_t XL_StartTask(std::int32_t id) override { return record("XL_StartTask", id), start_result; }
  std::int32_t XL_StopTask(std::int32_t id) override { return record("XL_StopTask", id), stop_result; }
  std::int32_t XL_ForceStopTask(std::int32_t id) override { return record("XL_ForceStopTask", id), 1; }
  // Without task_info the caller's block is left as it was and 0 comes back; with it, all of
  // task_info is copied, so it must not be longer than the caller's buffer.
  std::int32_t XL_QueryTaskInfoEx(std::int32_t id, std::uint8_t* block) override {
    record("XL_QueryTaskInfoEx", id);
    if (!task_info) return 0;
    std::memcpy(block, task_info->data(), task_info->size());
    return 1;
  }
  std::int32_t XL_InitAsyn() override { return record("XL_InitAsyn"), 1; }
  std::int32_t XL_CreateTask(std::uint8_t* params) override {
    last_params.assign(reinterpret_cast<const char*>(params), 34756);
    return record("XL_CreateTask"), next_task_id;
  }
  std::int32_t XL_DeleteTask(std::int32_t id) override { return record("XL_DeleteTask", id), 1; }
  std::int32_t XL_DelTempFile(std::uint8_t* params) override {
    last_params.assign(reinterpret_cast<const char*>(params), 34756);
    return record("XL_DelTempFile"), 1;
  }
  void XL_SetSpeedLimit(std::int32_t limit) override { record("XL_SetSpeedLimit", limit); }
  void XL_SetUploadSpeedLimit(std::int32_t a, std::int32_t b) override {
    record("XL_SetUploadSpeedLimit " + std::to_string(a) + " " + std::to_string(b));
  }
  std::int32_t XL_ParseThunderPrivateUrl(const std::string& url, std::uint8_t* out, std::int32_t size) override {
    record("XL_ParseThunderPrivateUrl " + engine::from_utf16(url) + " " + std::to_string(size));
    const std::string answer = engine::to_utf16(parsed_url);
    // size is the buffer's byte count: an answer that does not fit writes nothing and returns 0,
    // and nothing past the answer's own bytes is written.
    if (answer.size() > static_cast<std::size_t>(size)) return 0;
    std::memcpy(out, answer.data(), answer.size());
    return 1;
  }

  std::vector<std::string> calls;
  std::int32_t init_result = 1, start_result = 1, stop_result = 1, next_task_id = 1;
  std::optional<std::string> task_info;  // the 1,688-byte block queries answer with
  // Overwritten by each XL_CreateTask and XL_DelTempFile.
  std::string last_params;
  std::string parsed_url;

 private:
  void record(const std::string& call) { calls.push_back(call); }
  // The value follows the name after one space, as in "XL_StopTask 9".
  void record(const std::string& call, std::int32_t value) { calls.push_back(call + " " + std::to_string(value)); }
};

}  // namespace korvane::fakes
