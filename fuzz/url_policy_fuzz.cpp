// The URL policy: which addresses may be fetched, how a redirect's Location is resolved (the
// result must meet the same policy before it is followed) and how a query parameter is set.
// Input: address, Location reference, parameter name and value, separated by line feeds.

#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/platform/http/url_policy.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkAddress(const std::string& url) {
  const auto parts = vv::parseUrlParts(url);
  const auto violation = vv::urlPolicyViolation(url);
  const std::string named = vv::urlSchemeAndHost(url);
  VV_FUZZ_CHECK(named.empty() == !parts.has_value());
  if (!parts) {
    VV_FUZZ_CHECK(violation.has_value());
    return;
  }
  for (char c : parts->scheme + parts->host) VV_FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
  VV_FUZZ_CHECK(named == parts->scheme + "://" + parts->host);
  // Allowed: HTTPS anywhere, HTTP only to this machine.
  const bool allowed =
      parts->scheme == "https" || (parts->scheme == "http" && vv::isLoopbackHost(parts->host));
  VV_FUZZ_CHECK(violation.has_value() == !allowed);
  // The name without port, path, query or fragment names the same scheme and host.
  const auto renamed = vv::parseUrlParts(named);
  VV_FUZZ_CHECK(renamed.has_value());
  VV_FUZZ_CHECK(renamed->scheme == parts->scheme && renamed->host == parts->host);
}

// Splits a query on "&" as `withQueryParameter` does.
std::vector<std::string> parametersOf(const std::string& url) {
  const size_t mark = url.find('?');
  if (mark == std::string::npos) return {};
  std::string query = url.substr(mark + 1);
  query = query.substr(0, query.find('#'));
  std::vector<std::string> parameters;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    if (end > start) parameters.push_back(query.substr(start, end - start));
    start = end + 1;
  }
  return parameters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = vv::fuzz::split(vv::fuzz::asText(data, size), '\n', 4);
  const std::string url(parts[0]), reference(parts[1]), name(parts[2]), value(parts[3]);

  checkAddress(url);

  // A Location resolves only against an address, and the policy then judges the host it names:
  // an absolute one its own, a path the base's.
  if (const auto resolved = vv::resolveUrlReference(url, reference)) {
    const auto base = vv::parseUrlParts(url);
    VV_FUZZ_CHECK(base.has_value());
    checkAddress(*resolved);
    const auto target = vv::parseUrlParts(*resolved);
    if (const auto absolute = vv::parseUrlParts(reference)) {
      VV_FUZZ_CHECK(target && target->scheme == absolute->scheme && target->host == absolute->host);
    } else if (!reference.empty() && reference[0] == '/' && reference.rfind("//", 0) != 0 &&
               target) {
      VV_FUZZ_CHECK(target->scheme == base->scheme && target->host == base->host);
    }
  }

  // Setting a parameter keeps the scheme and host and leaves exactly one entry for the name.
  std::string updated;
  try {
    updated = vv::withQueryParameter(url, name, value);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  const auto before = vv::parseUrlParts(url);
  const auto after = vv::parseUrlParts(updated);
  VV_FUZZ_CHECK(before.has_value() && after.has_value());
  VV_FUZZ_CHECK(before->scheme == after->scheme && before->host == after->host);
  VV_FUZZ_CHECK(vv::urlPolicyViolation(url).has_value() ==
                vv::urlPolicyViolation(updated).has_value());
  // The encoded name: unreserved characters stay, everything else is %XX.
  std::string encodedName;
  for (unsigned char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      encodedName += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      encodedName += '%';
      encodedName += hex[c >> 4];
      encodedName += hex[c & 15];
    }
  }
  // libcurl writes escapes in lower case.
  const auto lowerCaseEscapes = [](std::string text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
      if (text[i] != '%') continue;
      text[i + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
      text[i + 2] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
      i += 2;
    }
    return text;
  };
  int entries = 0;
  for (const auto& parameter : parametersOf(updated)) {
    if (lowerCaseEscapes(parameter.substr(0, parameter.find('='))) == lowerCaseEscapes(encodedName))
      ++entries;
  }
  VV_FUZZ_CHECK(entries == 1);
  // Setting it again changes nothing.
  VV_FUZZ_CHECK(vv::withQueryParameter(updated, name, value) == updated);
  return 0;
}
