#include "helpers/networkQuality/HttpsAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace tidewell::test {
namespace {

TEST(HttpsAddress, NamesItsHostAndPort) {
  EXPECT_EQ(httpsHost("https://a.example"), "a.example");
  EXPECT_EQ(httpsHost("https://a.example/path?x=1:2"), "a.example");
  EXPECT_EQ(httpsHost("https://A.Example:8443/"), "a.example:8443");
  EXPECT_EQ(httpsHost("https://192.0.2.1?x"), "192.0.2.1");
  EXPECT_EQ(httpsHost("https://[2001:db8::1]/x"), "[2001:db8::1]");
  EXPECT_EQ(httpsHost("https://[2001:db8::1]:44/x"), "[2001:db8::1]:44");
}

TEST(HttpsAddress, NeedNotNameTheUsualPort) {
  EXPECT_EQ(httpsHost("https://a.example:443/"), "a.example");
}

TEST(HttpsAddress, IsNothingElse) {
  for (const char* text : {"",
                           "https://",
                           "https:///path",
                           "http://a.example/",
                           "file:///etc/passwd",
                           "HTTPS://a",
                           "a.example",
                           "https://user@a.example/",
                           "https://user:word@a.example/",
                           "https://a.example:/",
                           "https://a.example:0/",
                           "https://a.example:65536/",
                           "https://a.example:+5/",
                           "https://a.example:5x/",
                           "https://a.exa mple/",
                           "https://a.example/\n",
                           "https://a.example/\x7f",
                           "https://a.example/\xc3\xa4",
                           "https://-a.example/",
                           "https://[/",
                           "https://[]/",
                           "https://[::1",
                           "https://]/",
                           "https://a\\b",
                           "https://a%2eb/",
                           "-v"}) {
    EXPECT_EQ(httpsHost(text), std::nullopt) << text;
  }
}

TEST(HttpsAddress, IsNotEndless) {
  const std::string start = "https://a.example/";
  EXPECT_TRUE(httpsHost(start + std::string(2000 - start.size(), 'x')));
  EXPECT_FALSE(httpsHost(start + std::string(2001 - start.size(), 'x')));
}

} // namespace
} // namespace tidewell::test
