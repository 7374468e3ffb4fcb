// The HTTP client through WinINet against the demo server: methods, bodies,
// default headers, cookies and redirects as a real HTTP stack carries them.
#include <windows.h>

#include <gtest/gtest.h>

#include "catalog/http_client.h"
#include "catalog/text_ops.h"
#include "catalog_server.h"
#include "platform/win32/text_codec_win32.h"
#include "platform/win32/wininet_http_transport.h"

namespace korvane::win32 {
namespace {

using catalog::contains;
using catalog::HttpRequest;

// SetUp skips every test when the demo server's address is not in the environment; a skip in SetUp
// also skips the test body.
class CatalogHttp : public testing::Test {
 protected:
  void SetUp() override {
    base = testing_support::demo_server_base();
    if (base.empty()) GTEST_SKIP() << "KORVANE_DEMO_SERVER is not set (tests/wine/scenario-catalog sets it)";
  }
  // The request is passed by reference because http_request fills its returned headers, returned
  // cookies and the merged cookies to send.
  std::string send(HttpRequest& request) { return catalog::http_request(transport, request); }

  std::string base;
  WinInetHttpTransport transport;
};

TEST_F(CatalogHttp, GetFetchesTheGbkCatalogueByteForByte) {
  // The doubled slash after the base must still reach config.txt; the body arrives as raw bytes
  // and is converted from GBK before matching.
  HttpRequest request{.url = base + "//config.txt"};
  const std::string body = send(request);
  std::string text;
  EXPECT_TRUE(Win32TextCodec().gbk_to_utf8(body, text));
  EXPECT_TRUE(contains(text, "list=win7_x64|win10_x64|win11_x64|winxp_sp3"));
  EXPECT_TRUE(contains(text, "name=Windows 7 旗舰版 64位"));
  EXPECT_TRUE(contains(text, "http=" + base + "/images/win7_x64.gho")) << "image addresses name this server";
  EXPECT_TRUE(request.returned_headers.starts_with("HTTP/1.1 200 OK\r\n")) << request.returned_headers;
}

TEST_F(CatalogHttp, DefaultHeadersReachTheServer) {
  // No headers are set here, so every header the echo reports is a default; the referer defaults
  // to the request's own URL.
  HttpRequest request{.url = base + "/_test/echo"};
  const std::string echo = send(request);
  EXPECT_TRUE(contains(echo, "method: GET"));
  EXPECT_TRUE(contains(echo, "user-agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)")) << echo;
  EXPECT_TRUE(contains(echo, "accept: */*")) << echo;
  EXPECT_TRUE(contains(echo, "referer: " + base + "/_test/echo")) << echo;
  EXPECT_TRUE(contains(echo, "accept-language: zh-cn")) << echo;
  EXPECT_TRUE(contains(echo, "content-type: application/x-www-form-urlencoded")) << echo;
}

TEST_F(CatalogHttp, PostAndHeadCarryTheTextAsBody) {
  HttpRequest post{.url = base + "/_test/echo", .method = 1, .post_text = "a=1&b=中"};
  const std::string echo = send(post);
  EXPECT_TRUE(contains(echo, "method: POST")) << echo;
  EXPECT_TRUE(contains(echo, "body: a=1&b=中")) << echo;

  // Method 2 is HEAD; the server still receives the 12-byte text as a body, reported in a header
  // since the answer has none.
  HttpRequest head{.url = base + "/_test/echo", .method = 2, .post_text = "twelve bytes"};
  EXPECT_EQ(send(head), "") << "a HEAD answer has no body";
  EXPECT_TRUE(contains(head.returned_headers, "X-Echo-Method: HEAD")) << head.returned_headers;
  EXPECT_TRUE(contains(head.returned_headers, "X-Echo-Body: 12")) << head.returned_headers;
}

TEST_F(CatalogHttp, CookiesSetByTheServerAreMergedWithTheOnesSent) {
  // The server sets a=1 and b=2 while the caller sends b=0 and c=3; afterwards send_cookies holds
  // the merge, in which the server's b=2 replaces b=0.
  HttpRequest request{.url = base + "/_test/cookies?a=1&b=2", .send_cookies = "b=0; c=3"};
  const std::string echo = send(request);
  EXPECT_EQ(echo, "cookie: b=0; c=3") << "only the caller's cookies are sent";
  EXPECT_EQ(request.returned_cookies, "a=1;b=2");
  EXPECT_EQ(*request.send_cookies, "a=1; b=2; c=3");

  // Sent back on the next request, the merged set is all the server sees.
  HttpRequest next{.url = base + "/_test/echo", .send_cookies = *request.send_cookies};
  EXPECT_TRUE(contains(send(next), "cookie: a=1; b=2; c=3"));
}

TEST_F(CatalogHttp, RedirectsAreFollowedUnlessSwitchedOff) {
  HttpRequest followed{.url = base + "/_test/redirect?to=/guide.html"};
  EXPECT_TRUE(contains(send(followed), "<title>使用帮助</title>"));

  // With no_redirect the 302 answer's own body and status line are returned instead of the target
  // page.
  HttpRequest stopped{.url = base + "/_test/redirect?to=/guide.html", .no_redirect = true};
  EXPECT_EQ(send(stopped), "moved");
  EXPECT_TRUE(stopped.returned_headers.starts_with("HTTP/1.1 302")) << stopped.returned_headers;
}

TEST_F(CatalogHttp, ErrorPagesComeBackLikeAnyBody) {
  HttpRequest request{.url = base + "/missing.txt"};
  EXPECT_TRUE(contains(send(request), "404 Not Found"));
  EXPECT_TRUE(request.returned_headers.starts_with("HTTP/1.1 404")) << request.returned_headers;
}

TEST_F(CatalogHttp, NothingListeningGivesAnEmptyBody) {
  // Nothing listens on port 9, so the connection fails and the body is empty.
  HttpRequest request{.url = "http://127.0.0.1:9/config.txt"};
  EXPECT_EQ(send(request), "");
}

}  // namespace
}  // namespace korvane::win32
