// Address rules and address editing.

#include "app/platform/http/url_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/http/download_host.h"

namespace vv {
namespace {

TEST(UrlPolicyTest, LoopbackHosts) {
  struct Case {
    const char* host;
    bool loopback;
  };
  for (const Case c :
       {Case{"localhost", true}, Case{"LOCALHOST.", true}, Case{"127.0.0.1", true},
        Case{"127.255.3.4", true}, Case{"[::1]", true}, Case{"::1", true}, Case{"128.0.0.1", false},
        Case{"10.0.0.1", false}, Case{"[::2]", false}, Case{"localhost.example", false},
        Case{"127.0.0.1.example", false}, Case{"", false}}) {
    EXPECT_EQ(isLoopbackHost(c.host), c.loopback) << c.host;
  }
}

TEST(UrlPolicyTest, HttpsEverywherePlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case c : {Case{"https://downloads.velvarine.example/latest.json", true},
                       Case{"HTTPS://Downloads.Velvarine.Example/x", true},
                       Case{"http://127.0.0.1:8765/documents/user-manual.pdf", true},
                       Case{"http://localhost/x", true}, Case{"http://[::1]:9/x", true},
                       Case{"http://downloads.velvarine.example/latest.json", false},
                       Case{"http://192.168.1.10/x", false}, Case{"ftp://127.0.0.1/x", false},
                       Case{"file:///etc/passwd", false}, Case{"not an address", false}}) {
    EXPECT_EQ(!urlPolicyViolation(c.url).has_value(), c.allowed) << c.url;
  }
}

TEST(UrlPolicyTest, NamesAnAddressByItsSchemeAndHostOnly) {
  struct Case {
    const char* url;
    const char* named;
  };
  for (const Case c : {Case{"HTTP://Downloads.Velvarine.Example:8080/book.pdf?token=s3cret#page=2",
                            "http://downloads.velvarine.example"},
                       Case{"https://user:password@cdn.example/x", "https://cdn.example"},
                       Case{"http://[::1]:9/x?y=1", "http://[::1]"}, Case{"not an address", ""},
                       // An escape in the host names the host it decodes to; one that would
                       // still decode to another host on a second reading names none.
                       Case{"http://127.0.0.%31/x", "http://127.0.0.1"},
                       Case{"https://u%%441/x", ""}, Case{"https://%38/x", ""}}) {
    EXPECT_EQ(urlSchemeAndHost(c.url), c.named) << c.url;
    if (*c.named == '\0') {
      EXPECT_TRUE(urlPolicyViolation(c.url).has_value()) << c.url;
    }
  }
}

TEST(UrlPolicyTest, ResolvesRedirectReferences) {
  const std::string base = "https://host.example/documents/book.pdf?v=1";
  EXPECT_EQ(resolveUrlReference(base, "/other.pdf"), "https://host.example/other.pdf");
  EXPECT_EQ(resolveUrlReference(base, "next.pdf"), "https://host.example/documents/next.pdf");
  EXPECT_EQ(resolveUrlReference(base, "http://evil.example/x"), "http://evil.example/x");
  EXPECT_EQ(resolveUrlReference(base, "//cdn.example/y"), "https://cdn.example/y");
}

TEST(UrlPolicyTest, SetsOneQueryParameter) {
  struct Case {
    const char* url;
    const char* expected;
  };
  for (const Case c : {
           Case{"https://h.example/a.pdf", "https://h.example/a.pdf?v=abc"},
           Case{"https://h.example/a.pdf?lang=en", "https://h.example/a.pdf?lang=en&v=abc"},
           Case{"https://h.example/a.pdf?v=old&lang=en", "https://h.example/a.pdf?v=abc&lang=en"},
           Case{"https://h.example/a.pdf?v=1&x=2&v=3", "https://h.example/a.pdf?v=abc&x=2"},
           Case{"https://h.example/a.pdf?vv=1", "https://h.example/a.pdf?vv=1&v=abc"},
       }) {
    EXPECT_EQ(withQueryParameter(c.url, "v", "abc"), c.expected) << c.url;
  }
  EXPECT_THROW(withQueryParameter("::nonsense", "v", "abc"), std::invalid_argument);
}

TEST(UrlPolicyTest, AnEscapedParameterNameIsFoundInEitherCase) {
  // libcurl writes the escapes of a query it is given in lower case.
  const std::string once = withQueryParameter("https://h.example/a.pdf", "\u00e9", "1");
  EXPECT_EQ(once, "https://h.example/a.pdf?%c3%a9=1");
  EXPECT_EQ(withQueryParameter(once, "\u00e9", "2"), "https://h.example/a.pdf?%c3%a9=2");
  EXPECT_EQ(withQueryParameter("https://h.example/a.pdf?%C3%A9=1&x=2", "\u00e9", "2"),
            "https://h.example/a.pdf?%c3%a9=2&x=2");
}

TEST(DownloadHostTest, TheEnvironmentOverridesTheBuildSetting) {
  const char* saved = std::getenv("VELVARINE_DOWNLOAD_HOST");
  std::string previous = saved ? saved : "";

  unsetenv("VELVARINE_DOWNLOAD_HOST");
  const std::string built = downloadHostBaseUrl();
  EXPECT_FALSE(built.empty());
  EXPECT_NE(built.back(), '/');

  setenv("VELVARINE_DOWNLOAD_HOST", "http://127.0.0.1:8765/", 1);
  EXPECT_EQ(downloadHostBaseUrl(), "http://127.0.0.1:8765");
  setenv("VELVARINE_DOWNLOAD_HOST", "", 1);
  EXPECT_EQ(downloadHostBaseUrl(), built);

  if (saved)
    setenv("VELVARINE_DOWNLOAD_HOST", previous.c_str(), 1);
  else
    unsetenv("VELVARINE_DOWNLOAD_HOST");
}

}  // namespace
}  // namespace vv
