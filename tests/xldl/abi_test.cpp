// The C entry points, driven as the program drives them: raw blocks at their
// byte offsets, UTF-16 texts, integer ids and codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "abi_blocks.h"
#include "api_options.h"
#include "fault_server.h"
#include "test_support.h"
#include "xldl/xldl_api.h"

namespace xldl::test {
namespace {

// What the program reads back from a 1,688-byte block, by offset.
struct RawInfo {
  // Value-initialised, so the block is zero-filled before each query, and a field the entry point
  // leaves alone reads as zero.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(1688);
  template <typename T>
  T at(size_t offset) const {
    // Copies sizeof(T) bytes with memcpy rather than casting a pointer, so an offset that is not
    // aligned for T still reads correctly. The offset plus sizeof(T) must stay within the 1,688
    // bytes.
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
  std::u16string name() const {
    std::u16string s;
    // Collects UTF-16 units from offset 8, two bytes at a time, up to the first zero unit. The
    // name must end with a zero unit inside the block.
    for (size_t i = 8; at<char16_t>(i) != 0; i += 2) s += at<char16_t>(i);
    return s;
  }
};

RawInfo query(int32_t task) {
  // Each query fills a fresh block. A return other than 1 fails the expectation, but the block is
  // still returned so its fields can be checked.
  RawInfo info;
  EXPECT_EQ(XL_QueryTaskInfoEx(task, reinterpret_cast<xl_task_info*>(info.bytes.data())), 1);
  return info;
}

void put_text(std::vector<uint8_t>& block, size_t offset, const std::u16string& text) {
  // Copies the text together with its terminating zero unit, (size + 1) * 2 bytes. For example,
  // u"a=b" takes 8 bytes at its offset. The block must be large enough for this.
  std::memcpy(block.data() + offset, text.c_str(), (text.size() + 1) * 2);
}

// Widens each char into one UTF-16 unit. This is only right for ASCII text such as the server's
// URLs.
std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class EntryPoints : public WithFaultServer {
 protected:
  void SetUp() override {
    // The options are set before XL_Init so the engine comes up with the test's quick settings.
    // Each test therefore starts with the engine running, and TearDown takes it down.
    set_api_engine_options(fast_options());
    ASSERT_EQ(XL_Init(), 1);
  }
  void TearDown() override { XL_UnInit(); }

  int32_t create(const std::string& url, const std::u16string& name = u"image.gho") {
    // The task is only created here. As the first entry-point test checks, it reads status 2
    // (paused) until XL_StartTask is called.
    return XL_CreateTaskByURL(utf16(url).c_str(), folder.u16string().c_str(), name.c_str(), 1);
  }

  static RawInfo wait_end(int32_t task) {
    RawInfo info;
    EXPECT_TRUE(eventually([&] {
      info = query(task);
      const int32_t status = info.at<int32_t>(0);
      // Status 1, 2 and 4 are error, paused and complete in the Codes table: the states a task
      // comes to rest in. On a timeout, the last block read is still returned.
      return status == 1 || status == 2 || status == 4;
    }));
    return info;
  }

  ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
};

TEST(Codes, HaveTheNumbersTheProgramTablesUse) {
  // Pins the enums to the integers the entry points report at offsets 0 (status) and 4 (error).
  // The other tests compare those raw integers.
  const std::pair<TaskStatus, int> statuses[] = {
      {TaskStatus::none, 0},     {TaskStatus::error, 1},         {TaskStatus::paused, 2},
      {TaskStatus::downloading, 3}, {TaskStatus::complete, 4}, {TaskStatus::start_pending, 5},
      {TaskStatus::stop_pending, 6}};
  for (auto [status, number] : statuses) EXPECT_EQ(static_cast<int>(status), number);
  const std::pair<ErrorCode, int> errors[] = {
      {ErrorCode::create_file_failed, 1}, {ErrorCode::write_file_failed, 2}, {ErrorCode::rename_failed, 4},
      {ErrorCode::file_check_failed, 6},  {ErrorCode::invalid_address, 10},  {ErrorCode::proxy_auth_failed, 21},
      {ErrorCode::no_usable_source, 30},  {ErrorCode::task_timeout, 40},     {ErrorCode::task_cancelled, 41},
      {ErrorCode::invalid_task_id, 43}};
  for (auto [error, number] : errors) EXPECT_EQ(static_cast<int>(error), number);
}

TEST_F(EntryPoints, DownloadToCompletionFillsTheInfoBlockAtItsOffsets) {
  server->serve("abi", 3 * 1024 * 1024 + 1, R"({"seed": 21})");
  EXPECT_EQ(XL_Init(), 1);  // a repeated start is accepted
  const int32_t task = create(server->file_url("abi"));
  ASSERT_GT(task, 0);
  EXPECT_EQ(query(task).at<int32_t>(0), 2);  // created: paused until started
  ASSERT_EQ(XL_StartTask(task), 1);
  const RawInfo info = wait_end(task);
  // Offset 0 reads 4 (complete) and offset 4 reads 0 (no error code).
  EXPECT_EQ(info.at<int32_t>(0), 4);
  EXPECT_EQ(info.at<int32_t>(4), 0);
  EXPECT_EQ(info.name(), u"image.gho");
  // Once the task is complete, offsets 1048 and 1056 both hold the full 3,145,729 bytes, and the
  // float at 1064 is 1.0.
  EXPECT_EQ(info.at<int64_t>(1048), 3 * 1024 * 1024 + 1);
  EXPECT_EQ(info.at<int64_t>(1056), 3 * 1024 * 1024 + 1);
  EXPECT_EQ(info.at<float>(1064), 1.0f);
  EXPECT_EQ(info.at<int32_t>(1152), 0);  // no speed once complete
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 21, 3 * 1024 * 1024 + 1));
  EXPECT_EQ(XL_StopTask(task), 0);  // not running
}

TEST_F(EntryPoints, CreateTaskReadsTheParameterBlockAtItsOffsets) {
  server->serve("params", 100000, R"({"seed": 22})");
  // Zero-filled, so every field not written below stays empty. The URL goes at 4, the file name at
  // 16532 and the folder at 17572.
  std::vector<uint8_t> block(34756);
  put_text(block, 4, utf16(server->file_url("params")));
  put_text(block, 4172, u"http://referrer.example/");
  put_text(block, 8340, u"a=b");
  put_text(block, 16532, u"from-params.gho");
  put_text(block, 17572, folder.u16string());
  const int32_t task = XL_CreateTask(reinterpret_cast<xl_task_params*>(block.data()));
  ASSERT_EQ(XL_StartTask(task), 1);
  EXPECT_EQ(wait_end(task).at<int32_t>(0), 4);
  EXPECT_TRUE(holds_served_file(folder / "from-params.gho", 22, 100000));
}

TEST_F(EntryPoints, ABadAddressOrNameGivesATaskThatReportsWhyAndWillNotStart) {
  const struct {
    std::string url;
    std::u16string name;
    int32_t error;
  } cases[] = {{"ftp://127.0.0.1/a", u"a.gho", 10},
               {"not an address", u"a.gho", 10},
               {server->file_url("x"), u"..\\..\\boot.ini", 1},
               {server->file_url("x"), u"C:", 1}};
  // Each case still gets a task id above zero. The task carries its error with status 1 and
  // refuses to start: 10 (invalid_address) for the two bad addresses, and 1 (create_file_failed)
  // for a name that climbs out of the folder or names a drive.
  for (const auto& c : cases) {
    const int32_t task = create(c.url, c.name);
    ASSERT_GT(task, 0);
    EXPECT_EQ(XL_StartTask(task), 0);
    const RawInfo info = query(task);
    EXPECT_EQ(info.at<int32_t>(0), 1);
    EXPECT_EQ(info.at<int32_t>(4), c.error) << c.url;
  }
}

TEST_F(EntryPoints, OneFileIsNeverDownloadedByTwoTasksAtOnce) {
  // Held back at 2 MiB: the first task is still running when the second starts.
  server->serve("shared", 4 * 1024 * 1024, R"({"seed": 25, "hold": 2097152})");
  // Both tasks have the same URL, the default name image.gho and the same folder, so they target
  // one file.
  const int32_t first = create(server->file_url("shared"));
  const int32_t second = create(server->file_url("shared"));
  ASSERT_EQ(XL_StartTask(first), 1);
  // While the first task runs, the second is refused: status 1, error 1 (create_file_failed).
  EXPECT_EQ(XL_StartTask(second), 0);
  EXPECT_EQ(query(second).at<int32_t>(0), 1);
  EXPECT_EQ(query(second).at<int32_t>(4), 1);
  // Serves the file again without the hold, so the first task can run to its end.
  server->serve("shared", 4 * 1024 * 1024, R"({"seed": 25})");
  EXPECT_EQ(wait_end(first).at<int32_t>(0), 4);
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 25, 4 * 1024 * 1024));
}

TEST_F(EntryPoints, UnknownIdsAreReportedAsSuch) {
  // 987654 was never handed out as a task id, so the query gives status 1 with error 43
  // (invalid_task_id).
  const RawInfo info = query(987654);
  EXPECT_EQ(info.at<int32_t>(0), 1);
  EXPECT_EQ(info.at<int32_t>(4), 43);
  EXPECT_EQ(XL_StartTask(987654), 0);
  EXPECT_EQ(XL_StopTask(0), 0);  // the tray exit stops task 0 when nothing ran
  EXPECT_EQ(XL_ForceStopTask(0), 0);
  EXPECT_EQ(XL_DeleteTask(987654), 0);
}

TEST_F(EntryPoints, StopPausesForceStopCancelsAndDelTempFileClearsTheRest) {
  // Held back at 2 MiB: neither run can end before the test stops it.
  server->serve("stoppable", 8 * 1024 * 1024, R"({"seed": 23, "hold": 2097152})");
  const int32_t task = create(server->file_url("stoppable"));
  ASSERT_EQ(XL_StartTask(task), 1);
  // Waits until offset 1056 is above zero, so a partial file exists before the stop and the delete
  // attempt.
  ASSERT_TRUE(eventually([&] { return query(task).at<int64_t>(1056) > 0; }));

  // A block that names only the file and the folder is what XL_DelTempFile is given here.
  std::vector<uint8_t> block(34756);
  put_text(block, 16532, u"image.gho");
  put_text(block, 17572, folder.u16string());
  auto* params = reinterpret_cast<xl_task_params*>(block.data());
  EXPECT_EQ(XL_DelTempFile(params), 0);  // not while it downloads

  EXPECT_EQ(XL_StopTask(task), 1);
  // A plain stop ends in status 2 (paused). The .part file and its .part.state companion are kept
  // for a later resume.
  EXPECT_EQ(wait_end(task).at<int32_t>(0), 2);
  EXPECT_TRUE(std::filesystem::exists(folder / "image.gho.part"));
  EXPECT_TRUE(std::filesystem::exists(folder / "image.gho.part.state"));

  ASSERT_EQ(XL_StartTask(task), 1);
  EXPECT_EQ(XL_ForceStopTask(task), 1);
  const RawInfo cancelled = wait_end(task);
  // A forced stop ends in status 1 with code 41 (task_cancelled).
  EXPECT_EQ(cancelled.at<int32_t>(0), 1);
  EXPECT_EQ(cancelled.at<int32_t>(4), 41);

  EXPECT_EQ(XL_DelTempFile(params), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho.part"));
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho.part.state"));
  EXPECT_EQ(XL_DeleteTask(task), 1);
  // Once deleted, the id is unknown: 43 (invalid_task_id).
  EXPECT_EQ(query(task).at<int32_t>(4), 43);
}

TEST_F(EntryPoints, UnInitKeepsWhatWasDownloadedForTheNextRun) {
  // Held back at 3 MiB: still running when the engine goes down.
  server->serve("uninit", 6 * 1024 * 1024, R"({"seed": 24, "rate": 1000000, "hold": 3145728})");
  int32_t task = create(server->file_url("uninit"));
  ASSERT_EQ(XL_StartTask(task), 1);
  ASSERT_TRUE(eventually([&] { return query(task).at<int64_t>(1056) >= 1024 * 1024; }));
  // Takes the engine down while the task is still held back at 3 MiB. After that, start and query
  // on the old id both return 0.
  XL_UnInit();
  EXPECT_EQ(XL_StartTask(task), 0);  // the engine is down
  RawInfo none;
  EXPECT_EQ(XL_QueryTaskInfoEx(task, reinterpret_cast<xl_task_info*>(none.bytes.data())), 0);

  server->serve("uninit", 6 * 1024 * 1024, R"({"seed": 24})");
  ASSERT_EQ(XL_Init(), 1);
  // The restarted engine creates a new task for the same URL and name. At least the 1 MiB seen on
  // disk before XL_UnInit shows up at offset 1104.
  task = create(server->file_url("uninit"));
  ASSERT_EQ(XL_StartTask(task), 1);
  const RawInfo info = wait_end(task);
  EXPECT_EQ(info.at<int32_t>(0), 4);
  EXPECT_GE(info.at<int64_t>(1104), 1024 * 1024);  // resumed from what was on disk
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 24, 6 * 1024 * 1024));
}

TEST(ParseThunderPrivateUrl, WritesAtMostTheBytesItIsGiven) {
  const std::u16string link = u"thunder://QUFodHRwOi8vYS9iWlo=";  // http://a/b
  char16_t out[64];
  std::fill(std::begin(out), std::end(out), u'#');
  // The third argument counts bytes, not units: sizeof out is 128 bytes for 64 units.
  EXPECT_EQ(XL_ParseThunderPrivateUrl(link.c_str(), out, sizeof out), 1);
  EXPECT_EQ(std::u16string(out), u"http://a/b");

  std::fill(std::begin(out), std::end(out), u'#');
  EXPECT_EQ(XL_ParseThunderPrivateUrl(link.c_str(), out, 20), 0);  // 10 units: no room for 10 + zero
  // On refusal, the output starts with a zero unit, so it reads as an empty string.
  EXPECT_EQ(out[0], u'\0');
  EXPECT_EQ(out[10], u'#');  // nothing written beyond what was allowed
  // A link that does not use the thunder scheme is refused with 0.
  EXPECT_EQ(XL_ParseThunderPrivateUrl(u"http://a/b", out, sizeof out), 0);
}

}  // namespace
}  // namespace xldl::test
