// The engine's parts that decide correctness on their own: address checks,
// response heads, the state file, the split of work, the speed meter,
// private addresses.
#include <gtest/gtest.h>

#include <cstdio>

#include "byte_ranges.h"
#include "http_head.h"
#include "private_url.h"
#include "resume_state.h"
#include "segment_plan.h"
#include "speed_meter.h"
#include "url.h"

namespace xldl {
namespace {

// Accepted forms come back with scheme and host lowercased, the fragment dropped, "/" added for an
// empty path, and spaces and non-ASCII bytes percent-encoded. Other schemes, no host, port 0 or
// above 65535, a space in the host, CR/LF and a missing scheme are refused.
TEST(NormalizeHttpUrl, KeepsHttpAndHttpsOnlyAndEncodesWhatMustBe) {
  const struct {
    const char* in;
    const char* out;  // nullptr: refused
  } cases[] = {
      {"http://example.com/a.gho", "http://example.com/a.gho"},
      {"HTTPS://Example.COM:8443/a b.gho?x=1#frag", "https://example.com:8443/a%20b.gho?x=1"},
      {"http://example.com", "http://example.com/"},
      {"http://example.com?q", "http://example.com/?q"},
      {"http://[::1]:8080/x", "http://[::1]:8080/x"},
      {"http://127.0.0.1/\xE7\xB3\xBB.gho", "http://127.0.0.1/%E7%B3%BB.gho"},
      {"ftp://example.com/a", nullptr},
      {"file:///etc/passwd", nullptr},
      {"http:///nohost", nullptr},
      {"http://example.com:0/", nullptr},
      {"http://example.com:99999/", nullptr},
      {"http://exa mple.com/", nullptr},
      {"http://example.com/a\r\nHost: evil", nullptr},
      {"example.com/a.gho", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = normalize_http_url(c.in);
    // Comparing optionals checks presence and text together. For a refusal, the message shows what
    // was returned instead.
    if (c.out) EXPECT_EQ(got, std::optional<std::string>(c.out)) << c.in;
    else EXPECT_FALSE(got) << c.in << " gave " << got.value_or("");
  }
}

// 4294967296 is 2^32, so offsets past the 32-bit range must survive parsing.
TEST(ParseContentRange, ReadsSixtyFourBitOffsetsAndRejectsNonsense) {
  const auto big = parse_content_range("bytes 4294967296-6442450943/6442450944");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->first, 4294967296);
  EXPECT_EQ(big->last, 6442450943);
  EXPECT_EQ(big->total, 6442450944);
  // The unsatisfied form carries only a total, with no first byte.
  const auto unsatisfied = parse_content_range("bytes */1000");
  ASSERT_TRUE(unsatisfied);
  EXPECT_FALSE(unsatisfied->first);
  EXPECT_EQ(unsatisfied->total, 1000);
  // Refused in order: last before first, last equal to total, no total, another unit, a negative
  // first, an unknown total, and a non-numeric total.
  for (const char* bad : {"bytes 10-5/100", "bytes 0-100/100", "bytes 0-9", "items 0-9/10", "bytes -1-9/10",
                          "bytes */*", "bytes 0-9/ten"})
    EXPECT_FALSE(parse_content_range(bad)) << bad;
}

TEST(ParseResponseHead, TakesLengthsAsTextAndIgnoresALengthBesideChunking) {
  // Header names are matched without regard to case, a length beyond 32 bits is kept whole, and
  // the ETag keeps its quotes.
  const auto head = parse_response_head(
      "HTTP/1.1 206 Partial Content\r\ncontent-length: 5368709120\r\nETag: \"v1\"\r\n"
      "Last-Modified: Tue, 14 Nov 2023 22:13:20 GMT\r\nContent-Range: bytes 0-5368709119/5368709120\r\n\r\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 206);
  EXPECT_EQ(head->content_length, 5368709120);
  EXPECT_EQ(head->etag, "\"v1\"");
  EXPECT_EQ(head->last_modified, "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(head->content_range->total, 5368709120);

  // Bare LF line ends and an HTTP/2 status line are accepted. Content-Length must be dropped when
  // chunked encoding is present.
  const auto chunked = parse_response_head("HTTP/2 200\nContent-Length: 10\nTransfer-Encoding: chunked\n\n");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 200);
  EXPECT_FALSE(chunked->content_length);
  EXPECT_EQ(parse_response_head("HTTP/1.1 302 Found\r\nlocation: /b.gho\r\n\r\n")->location, "/b.gho");
  // A first line that is not a status line rejects the whole head.
  EXPECT_FALSE(parse_response_head("garbage\r\n\r\n"));
}

// Ranges are half-open [start, end), so runs that share an endpoint merge.
TEST(ByteRanges, MergesTouchingRunsAndListsGaps) {
  ByteRanges r;
  r.add(10, 20);
  r.add(30, 40);
  r.add(20, 30);  // bridges both
  r.add(50, 55);
  r.add(0, 2);
  EXPECT_EQ(r.runs(), (std::vector<ByteRange>{{0, 2}, {10, 40}, {50, 55}}));
  // 37 bytes in all: 2 + 30 + 5.
  EXPECT_EQ(r.total(), 2 + 30 + 5);
  EXPECT_TRUE(r.covers(12, 40));
  // 40 is an end and is not covered, so a range reaching 41 fails.
  EXPECT_FALSE(r.covers(39, 41));
  // Gaps run up to the given size, including the tail after the last run.
  EXPECT_EQ(r.gaps(60), (std::vector<ByteRange>{{2, 10}, {40, 50}, {55, 60}}));
}

TEST(SegmentPlan, HandsOutHolesFirstThenSplitsTheLargestShare) {
  SegmentPlan plan;
  ByteRanges done;
  done.add(0, 100);
  plan.reset(1000, done);
  // The hole after the 100 done bytes, 100 to 1000, is the first share handed out.
  const int a = *plan.claim_next(10);
  EXPECT_EQ(plan.claim(a).cursor, 100);
  EXPECT_EQ(plan.claim(a).end, 1000);
  // a's remaining 100..1000 is split at 100 + 900 / 2 = 550, and b takes the upper half.
  const int b = *plan.claim_next(10);  // no hole left: takes the far half of a
  EXPECT_EQ(plan.claim(a).end, 550);
  EXPECT_EQ(plan.claim(b).cursor, 550);
  // The cursor is clamped at the share's end of 550.
  plan.advance(a, 1000);  // never past its end
  EXPECT_EQ(plan.claim(a).cursor, 550);
  plan.release(a);
  plan.advance(b, 440);
  // b's cursor is now 990, with 10 bytes left, and a minimum of 10 gives no split.
  EXPECT_FALSE(plan.claim_next(10));  // 10 bytes left in b: too small to split
  plan.advance(b, 10);
  EXPECT_TRUE(plan.complete());
}

TEST(SegmentPlan, AReleasedShareComesBackAsAHole) {
  SegmentPlan plan;
  plan.reset(100, {});
  // A hole is handed out even though 1000 exceeds the 100-byte file.
  const int a = *plan.claim_next(1000);
  plan.advance(a, 30);
  plan.release(a);
  const int b = *plan.claim_next(1000);
  // The unfetched rest of a, 30 to 100, becomes the new hole.
  EXPECT_EQ(plan.claim(b).cursor, 30);
  EXPECT_EQ(plan.claim(b).end, 100);
}

// A 6 GiB remote whose done runs cross the 32-bit boundary, so offsets must round-trip at full
// width.
ResumeState sample_state() {
  ResumeState s;
  s.url = "http://127.0.0.1/a.gho";
  s.remote = {6442450944, "\"abc\"", "Tue, 14 Nov 2023 22:13:20 GMT"};
  s.done.add(0, 4294967296);
  s.done.add(5000000000, 5000001000);
  return s;
}

// Seals a body with its checksum line, as the state file's writer does, so
// that a damaged form reaches the parser past the checksum.
std::string sealed(const std::string& body) {
  // Bitwise reflected CRC-32 with an all-ones start. The inversion comes at the snprintf.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : body) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial is XORed in
    // without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  char line[32];
  std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(~crc));
  return body + line;
}

TEST(ResumeStateFile, RoundTripsAndRejectsEveryDamagedForm) {
  const std::string text = serialize_resume_state(sample_state());
  // The body is everything before the last checksum line.
  const std::string body = text.substr(0, text.rfind("crc32 "));
  // Proves this sealing matches the writer, so the re-sealed forms below fail on content alone.
  ASSERT_EQ(sealed(body), text);
  const auto back = parse_resume_state(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->url, sample_state().url);
  EXPECT_EQ(back->remote, sample_state().remote);
  EXPECT_EQ(back->done.runs(), sample_state().done.runs());

  EXPECT_FALSE(parse_resume_state(text.substr(0, text.size() - 3)));  // cut short
  std::string flipped = text;
  // Turns the first digit of 4294967296 into 5 while keeping the old checksum.
  flipped[text.find("4294967296")] = '5';  // a changed number fails the checksum
  EXPECT_FALSE(parse_resume_state(flipped));
  EXPECT_FALSE(parse_resume_state(""));
  // A header alone, with no checksum, is refused.
  EXPECT_FALSE(parse_resume_state("xldl-resume 2\n"));
  // Dropping the body's last char, its newline, puts "crc32" at the end of the previous line.
  EXPECT_FALSE(parse_resume_state(sealed(body.substr(0, body.size() - 1))));  // checksum not on a line of its own
  EXPECT_FALSE(parse_resume_state(sealed("")));
}

TEST(ResumeStateFile, ResumesOnlyTheSameRemoteVersion) {
  const ResumeState saved = sample_state();
  const std::string url = saved.url;
  EXPECT_TRUE(may_resume(saved, url, saved.remote));
  // Matching size, ETag and Last-Modified allow a resume even from another address.
  EXPECT_TRUE(may_resume(saved, "http://mirror/a.gho", saved.remote));  // validators vouch for it
  // A change in size, ETag or date, or a missing ETag, each refuse on its own.
  EXPECT_FALSE(may_resume(saved, url, {6442450945, "\"abc\"", saved.remote.last_modified}));
  EXPECT_FALSE(may_resume(saved, url, {6442450944, "\"abd\"", saved.remote.last_modified}));
  EXPECT_FALSE(may_resume(saved, url, {6442450944, "", saved.remote.last_modified}));  // ETag vanished
  EXPECT_FALSE(may_resume(saved, url, {6442450944, "\"abc\"", "Wed, 15 Nov 2023 00:00:00 GMT"}));

  ResumeState bare = saved;
  bare.remote.etag.clear();
  bare.remote.last_modified.clear();
  // Without validators, only the same address allows a resume.
  EXPECT_TRUE(may_resume(bare, url, bare.remote));
  EXPECT_FALSE(may_resume(bare, "http://mirror/a.gho", bare.remote));  // nothing but the address vouches
  // A strong ETag is preferred. A weak "W/" one falls back to the date.
  EXPECT_EQ(if_range_validator(saved.remote), "\"abc\"");
  EXPECT_EQ(if_range_validator({1, "W/\"weak\"", "date"}), "date");
}

TEST(SpeedMeter, FollowsTheLastSecondsAndIgnoresBriefBursts) {
  using namespace std::chrono_literals;
  // The default time point serves as zero; only differences between samples matter.
  const SpeedMeter::Clock::time_point t0{};
  SpeedMeter meter;  // five-second window
  int64_t total = 0;
  // Samples are cumulative totals, not per-tick amounts.
  auto tick = [&](std::chrono::milliseconds at, int64_t bytes) {
    total += bytes;
    meter.sample(t0 + at, total);
  };

  tick(0ms, 0);
  tick(250ms, 250'000);
  EXPECT_EQ(meter.bytes_per_second(), 0) << "under half a second is not yet a speed";
  for (int ms = 500; ms <= 6000; ms += 250) tick(std::chrono::milliseconds(ms), 250'000);
  // 250000 bytes every 250 ms is 1000000 bytes per second.
  EXPECT_EQ(meter.bytes_per_second(), 1'000'000);

  tick(6250ms, 1'000'000);  // one burst moves the figure a little, not fourfold
  EXPECT_GT(meter.bytes_per_second(), 1'000'000);
  EXPECT_LT(meter.bytes_per_second(), 1'300'000);

  // Six seconds of zeros outlast the five-second window.
  for (int ms = 6500; ms <= 12500; ms += 250) tick(std::chrono::milliseconds(ms), 0);
  EXPECT_EQ(meter.bytes_per_second(), 0) << "a stall brings the speed down to nothing";

  meter.reset();
  EXPECT_EQ(meter.bytes_per_second(), 0);
}

TEST(DecodePrivateUrl, UnwrapsTheBase64FormOnly) {
  // base64("AAhttp://example.com/a.gho ZZ") with a space inside the address
  EXPECT_EQ(decode_private_url("thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS5naG8gWlo="),
            std::optional<std::string>("http://example.com/a.gho "));
  // A capitalised scheme and a trailing '/' after the payload are accepted.
  EXPECT_EQ(decode_private_url("Thunder://QUFodHRwOi8vYS9iWlo=/"), std::optional<std::string>("http://a/b"));
  // GBK bytes (not UTF-8) are percent-encoded: base64("AAhttp://a/\xD6\xD0ZZ")
  EXPECT_EQ(decode_private_url("thunder://QUFodHRwOi8vYS/W0Fpa"), std::optional<std::string>("http://a/%D6%D0"));
  // Refused: another scheme, an empty payload, a payload without the closing marker, other
  // malformed payloads, and a character outside base64.
  for (const char* bad : {"http://example.com/", "thunder://", "thunder://QUFodHRwOi8vYS9i",  // no ZZ
                          "thunder://aHR0cDovL2EvYlpa", "thunder://QUF!"})
    EXPECT_FALSE(decode_private_url(bad)) << bad;
}

}  // namespace
}  // namespace xldl
