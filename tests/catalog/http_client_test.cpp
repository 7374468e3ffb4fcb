// The HTTP client against a recording transport: what is sent, in which
// order, and what is made of the answer.
#include <gtest/gtest.h>

#include "catalog/http_client.h"
#include "catalog/url.h"
#include "fakes/recording_http_transport.h"

namespace korvane::catalog {
namespace {

namespace flags = platform::http_flags;
using fakes::RecordingHttpTransport;

// The agent sent whenever the caller's headers give no User-Agent.
constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

class HttpClientTest : public testing::Test {
 protected:
  // Sends through the recording transport. Each exchange keeps what reached the transport: agent,
  // host, port, verb, path, flags, headers, body and read calls.
  std::string send(HttpRequest& request) { return http_request(transport, request); }
  const RecordingHttpTransport::Exchange& exchange() { return transport.exchanges.at(0); }

  RecordingHttpTransport transport;
};

// The host is lower-cased for the connection, while Referer keeps the URL exactly as given.
// Handles are numbered 1 to 3 in the order opened and closed in reverse, so none stays open.
TEST_F(HttpClientTest, BareGetSendsTheFourDefaultHeadersAndClosesEverything) {
  transport.responses["/config.txt"] = {.body = std::string(3000, 'x')};
  HttpRequest request{.url = "http://Images.Example.com:8808/config.txt"};
  EXPECT_EQ(send(request), std::string(3000, 'x')) << "the body is read in full, chunk by chunk";

  const auto& e = exchange();
  EXPECT_EQ(e.agent, kDefaultAgent);
  EXPECT_EQ(e.access, platform::HttpAccess::direct);
  EXPECT_EQ(e.host, "images.example.com");
  EXPECT_EQ(e.port, 8808);
  EXPECT_EQ(e.verb, "GET");
  EXPECT_EQ(e.path, "/config.txt");
  EXPECT_EQ(e.flags, flags::reload | flags::need_file | flags::ignore_redirect_to_https);
  EXPECT_EQ(e.headers,
            "Accept: */*\r\n"
            "Referer: http://Images.Example.com:8808/config.txt\r\n"
            "Accept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(request.extra_headers, e.headers) << "the defaults are appended to the caller's variable";
  EXPECT_EQ(e.body, "");
  EXPECT_EQ(e.reads, 4);
  EXPECT_EQ(transport.steps, (std::vector<std::string>{"session 1", "connect 2", "request 3", "send 3", "close 3",
                                                        "close 2", "close 1"}));
  // The transport's default response headers are copied back, and with no Set-Cookie line the
  // returned cookies are empty.
  EXPECT_EQ(request.returned_headers, "HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(request.returned_cookies, "");
}

// A default header is left out only when its exact-case name with colon occurs somewhere in the
// caller's block. Otherwise it is appended in the order Accept, Referer, Accept-Language,
// Content-Type, each preceded by CR LF.
TEST_F(HttpClientTest, CallerHeadersAreSearchedExactlyAnywhere) {
  const struct {
    const char* given;
    const char* sent;
  } cases[] = {
      // A lower-case name is not found, so Accept is sent twice.
      {"accept: text/html", "accept: text/html\r\nAccept: */*\r\nReferer: http://h/\r\nAccept-Language: zh-cn\r\n"
                            "Content-Type: application/x-www-form-urlencoded"},
      // A longer name that ends in "Referer:" counts as present.
      {"X-Referer: a", "X-Referer: a\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n"
                       "Content-Type: application/x-www-form-urlencoded"},
      {"Content-Type: text/plain\r\nAccept: x/y", "Content-Type: text/plain\r\nAccept: x/y\r\nReferer: http://h/\r\n"
                                                  "Accept-Language: zh-cn"},
  };
  for (const auto& c : cases) {
    transport.exchanges.clear();
    HttpRequest request{.url = "http://h/", .extra_headers = c.given};
    send(request);
    EXPECT_EQ(exchange().headers, c.sent) << c.given;
  }
}

// The Cookie header goes after the defaults, and setting `send_cookies` at all turns on
// no_cookies, so the transport's cookie store is not used.
TEST_F(HttpClientTest, CookiesGivenAreSentLastAndSwitchTheCookieStoreOff) {
  HttpRequest request{.url = "http://h/", .send_cookies = "a=1; b=2"};
  send(request);
  EXPECT_TRUE(exchange().headers.ends_with("\r\nCookie: a=1; b=2"));
  EXPECT_TRUE(exchange().flags & flags::no_cookies);

  transport.exchanges.clear();
  HttpRequest empty_cookies{.url = "http://h/", .send_cookies = ""};
  send(empty_cookies);
  EXPECT_TRUE(exchange().flags & flags::no_cookies) << "an empty set given still counts";
  EXPECT_EQ(exchange().headers.find("Cookie:"), std::string::npos);
}

// A User-Agent is detected in any letter case, but its value is cut out by exact-case search. When
// that finds no CR LF after it, or nothing at all, header_value of the whole block is used. Spaces
// are trimmed but CR and LF are not.
TEST_F(HttpClientTest, UserAgentRule) {
  const struct {
    const char* headers;
    const char* agent;
  } cases[] = {
      {"", kDefaultAgent},
      {"User-Agent:  Korvane/1 \r\nAccept: x", "Korvane/1"},
      // Last line, no CR LF after it: the value after the first colon of the whole block.
      {"Accept: x\r\nUser-Agent: Bot", "x\r\nUser-Agent: Bot"},
      // Found regardless of case, but the exact-case extraction finds nothing.
      {"user-agent: low\r\n", "low\r\n"},
  };
  for (const auto& c : cases) {
    transport.exchanges.clear();
    HttpRequest request{.url = "http://h/", .extra_headers = c.headers};
    send(request);
    EXPECT_EQ(exchange().agent, c.agent) << c.headers;
    if (*c.headers) {
      EXPECT_TRUE(request.extra_headers.starts_with(c.headers)) << "the header stays and is sent";
    }
  }
}

// Method 1 is POST and 2 is HEAD; any other value is GET and sends no body. A non-empty
// `post_bytes` wins over `post_text`. HEAD still sends the text as a body.
TEST_F(HttpClientTest, MethodsAndBodies) {
  const struct {
    int method;
    const char* post_text;
    const char* post_bytes;
    const char* verb;
    const char* body;
  } cases[] = {
      {7, "ignored", "", "GET", ""},
      {-1, "ignored", "", "GET", ""},
      {1, "a=1&b=2", "", "POST", "a=1&b=2"},
      {1, "text", "bytes", "POST", "bytes"},
      {1, "", "", "POST", ""},
      {2, "sent with HEAD", "", "HEAD", "sent with HEAD"},
  };
  for (const auto& c : cases) {
    transport.exchanges.clear();
    HttpRequest request{.url = "http://h/p", .method = c.method, .post_text = c.post_text, .post_bytes = c.post_bytes};
    send(request);
    EXPECT_EQ(exchange().verb, c.verb) << c.method;
    EXPECT_EQ(exchange().body, c.body) << c.method;
    // When no bytes were given, the text is copied into `post_bytes`, and that copy is what is
    // sent.
    if (c.method == 1 || c.method == 2) {
      EXPECT_EQ(request.post_bytes, c.body) << "post_bytes takes the text's bytes";
    }
  }
}

// no_redirect adds no_auto_redirect. An https URL, matched in any case, uses secure in place of
// ignore_redirect_to_https and defaults to port 443.
TEST_F(HttpClientTest, FlagsForRedirectsAndSecureMode) {
  HttpRequest no_redirect{.url = "http://h/", .no_redirect = true};
  send(no_redirect);
  EXPECT_EQ(exchange().flags,
            flags::reload | flags::need_file | flags::no_auto_redirect | flags::ignore_redirect_to_https);

  transport.exchanges.clear();
  HttpRequest secure{.url = "HTTPS://h/"};
  send(secure);
  EXPECT_EQ(exchange().flags, flags::reload | flags::need_file | flags::secure);
  EXPECT_EQ(exchange().port, 443);
}

// For an http URL the proxy is given as "http=host:port". For https the address is passed bare.
TEST_F(HttpClientTest, ProxyForm) {
  HttpRequest plain{.url = "http://h/", .proxy = "10.0.0.1:3128"};
  send(plain);
  EXPECT_EQ(exchange().access, platform::HttpAccess::proxy);
  EXPECT_EQ(exchange().proxy, "http=10.0.0.1:3128");

  transport.exchanges.clear();
  HttpRequest secure{.url = "https://h/", .proxy = "10.0.0.1:3128"};
  send(secure);
  EXPECT_EQ(exchange().proxy, "10.0.0.1:3128");
}

// No failed step adds the defaults to extra_headers or touches the returned headers and cookies.
// Each failure closes only the handles opened before it, newest first.
TEST_F(HttpClientTest, FailedOpeningsCloseWhatWasOpenedAndKeepTheOutputs) {
  const auto fresh_request = [] {
    return HttpRequest{.url = "http://h/", .returned_cookies = "keep", .extra_headers = "X: 1",
                       .returned_headers = "keep"};
  };
  transport.fail_session = true;
  HttpRequest a = fresh_request();
  EXPECT_EQ(send(a), "");
  EXPECT_TRUE(transport.steps.empty());

  // Resets the transport, so the steps recorded and the failure switches start over for the next
  // failure.
  transport = {};
  transport.fail_connect = true;
  HttpRequest b = fresh_request();
  EXPECT_EQ(send(b), "");
  EXPECT_EQ(transport.steps, (std::vector<std::string>{"session 1", "close 1"}));

  transport = {};
  transport.fail_request = true;
  HttpRequest c = fresh_request();
  EXPECT_EQ(send(c), "");
  EXPECT_EQ(transport.steps, (std::vector<std::string>{"session 1", "connect 2", "close 2", "close 1"}));
  for (const HttpRequest* r : {&a, &b, &c}) {
    EXPECT_EQ(r->extra_headers, "X: 1");
    EXPECT_EQ(r->returned_headers, "keep");
    EXPECT_EQ(r->returned_cookies, "keep");
  }
}

// Set-Cookie lines are found in any case and rewritten as "Set-Cookie" in the returned headers.
// Only the name=value part of each is collected, so "path=/" is dropped. Merging into given
// cookies lets the response's b=2 replace b=0 and keeps c=3 after it.
TEST_F(HttpClientTest, ResponseCookiesAreCollectedAndMerged) {
  transport.responses["/"] = {.body = "ok",
                              .raw_headers = "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nContent-Length: 2\r\n"
                                             "SET-COOKIE: b=2\r\n\r\n"};
  HttpRequest request{.url = "http://h/"};
  send(request);
  EXPECT_EQ(request.returned_cookies, "a=1; b=2");
  EXPECT_NE(request.returned_headers.find("Set-Cookie: a=1; path=/"), std::string::npos);
  EXPECT_NE(request.returned_headers.find("Set-Cookie: b=2"), std::string::npos);

  transport.exchanges.clear();
  HttpRequest with_cookies{.url = "http://h/", .send_cookies = "b=0; c=3"};
  send(with_cookies);
  EXPECT_EQ(*with_cookies.send_cookies, "a=1; b=2; c=3");
  EXPECT_EQ(with_cookies.returned_cookies, "a=1;b=2") << "spaces removed by the merge";
}

// When the raw headers are too large, the returned headers come back as spaces only and no cookies
// are parsed, even though a Set-Cookie line was sent. The body is still read.
TEST_F(HttpClientTest, HeadersThatDoNotFitLeaveSpacesAndNoCookies) {
  std::string big = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-Big: " + std::string(5000, 'y') + "\r\n\r\n";
  transport.responses["/"] = {.body = "b", .raw_headers = big};
  HttpRequest request{.url = "http://h/"};
  EXPECT_EQ(send(request), "b");
  EXPECT_EQ(request.returned_headers, std::string(5000, ' '));
  EXPECT_EQ(request.returned_cookies, "");
}

// A body longer than max_body_bytes gives the empty text and still closes every handle. With no
// limit set, all 5000 bytes come back.
TEST_F(HttpClientTest, BodyOverTheLimitIsDropped) {
  transport.responses["/big"] = {.body = std::string(5000, 'z')};
  HttpRequest limited{.url = "http://h/big", .max_body_bytes = 4096};
  EXPECT_EQ(send(limited), "");
  EXPECT_TRUE(transport.open_handles().empty());
  HttpRequest unlimited{.url = "http://h/big"};
  EXPECT_EQ(send(unlimited).size(), 5000u);
}

// The host is lower-cased, the port defaults to 80 or 443 by scheme, and the path keeps its case,
// its query and a doubled leading slash, defaulting to "/".
TEST(UrlRoutines, HostPortAndPath) {
  const struct {
    const char* url;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"example.com", "example.com", 80, "/"},
      {"example.com/a/B", "example.com", 80, "/a/B"},
      {"http://Example.COM:8080/Path/File?q=A", "example.com", 8080, "/Path/File?q=A"},
      {"https://secure.example.com/x", "secure.example.com", 443, "/x"},
      {"HTTPS://A.B", "a.b", 443, "/"},
      {"http://127.0.0.1:8808//config.txt", "127.0.0.1", 8808, "//config.txt"},
      // A host whose letters also occur in the scheme is still found after it.
      {"http://h/x", "h", 80, "/x"},
      {"http://tp:81/Y", "tp", 81, "/Y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(url_host(c.url), c.host) << c.url;
    EXPECT_EQ(url_port(c.url), c.port) << c.url;
    EXPECT_EQ(url_path(c.url), c.path) << c.url;
  }
}

TEST(UrlRoutines, HostOptionsAndLevels) {
  EXPECT_EQ(url_host("http://www.sub.example.com/x", true), "example.com");
  EXPECT_EQ(url_host("http://Host:8080/x", false, true), "host:8080");
  EXPECT_EQ(url_host("http://a.b.example.com:81/x", false, false, 0), "example.com");
  EXPECT_EQ(url_host("http://a.b.example.com:81/x", true, false, 0), "com");
  EXPECT_EQ(url_host("http://a.b.example.com:81/x", false, true, 1), "b.example.com:81");
  EXPECT_EQ(url_host("https://single/x", false, false, 0), "single");
}

// Takes the text after the first colon and trims ASCII and full-width spaces at both ends, but not
// CR or LF. Text with no colon gives the empty text.
TEST(UrlRoutines, HeaderValue) {
  EXPECT_EQ(header_value("Name:  value \r\n"), "value \r\n") << "CR and LF are not trimmed";
  EXPECT_EQ(header_value("A: 　值　"), "值");
  EXPECT_EQ(header_value("a:b:c"), "b:c");
  EXPECT_EQ(header_value("no colon"), "");
}

}  // namespace
}  // namespace korvane::catalog
