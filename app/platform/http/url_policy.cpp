/*
 * Takes addresses apart with libcurl's URL parser, decides which may be fetched, and builds new
 * ones from a redirect target or a query parameter. The functions that are given a whole address
 * check it through parseUrlParts, so one whose host does not read back unchanged is turned away by
 * each of them. No state outlives a call. resolveUrlReference does not apply the policy to its
 * result, so that address needs its own urlPolicyViolation call.
 */
#include "app/platform/http/url_policy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vv {

namespace {
struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::string lower(std::string text) {
  // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
  // values, which it does not accept.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Copies the part out because libcurl hands over an allocated buffer that must go back through
// curl_free. A part the address lacks, such as a missing query, gives none.
std::optional<std::string> getPart(CURLU* handle, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string result(value);
  curl_free(value);
  return result;
}

// With flags 0 the address must be absolute and its scheme one libcurl supports; otherwise the
// handle comes back empty, which callers test before use.
UrlHandle parse(const std::string& url) {
  UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  return handle;
}

// Works byte by byte, high half first: a space (0x20) becomes "%20", and the two UTF-8 bytes of
// "é" become "%C3%A9".
std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The hex digits of every escape in lower case, as libcurl writes a query it is given.
std::string lowerCaseEscapes(std::string text) {
  // The bound guarantees two characters after a '%', so a cut-off escape at the end, as in "a%4",
  // stays as it is.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] != '%') continue;
    for (size_t j = i + 1; j <= i + 2; ++j)
      text[j] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
    i += 2;
  }
  return text;
}
}  // namespace

bool isLoopbackHost(const std::string& host) {
  std::string h = lower(host);
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h == "localhost") return true;
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::optional<UrlParts> parseUrlParts(const std::string& url) {
  auto handle = parse(url);
  if (!handle) return std::nullopt;
  auto scheme = getPart(handle.get(), CURLUPART_SCHEME);
  auto host = getPart(handle.get(), CURLUPART_HOST);
  if (!scheme || !host) return std::nullopt;
  // libcurl decodes escapes in the host after it has normalised it, so an escaped host may name
  // another host when read again ("%38" gives "8", which reads as 0.0.0.8; "u%%441" gives
  // "u%D1"). Only a host that reads back as itself is an address.
  auto again = parse(*scheme + "://" + *host);
  if (!again) return std::nullopt;
  const auto reread = getPart(again.get(), CURLUPART_HOST);
  if (!reread || *reread != *host) return std::nullopt;
  return UrlParts{lower(*scheme), lower(*host)};
}

std::string urlSchemeAndHost(const std::string& url) {
  auto parts = parseUrlParts(url);
  return parts ? parts->scheme + "://" + parts->host : std::string();
}

std::optional<std::string> urlPolicyViolation(const std::string& url) {
  auto parts = parseUrlParts(url);
  if (!parts) return "Not a valid address: " + url;
  if (parts->scheme == "https") return std::nullopt;
  if (parts->scheme == "http" && isLoopbackHost(parts->host)) return std::nullopt;
  if (parts->scheme == "http")
    return "Refused plain HTTP to a host other than this machine: " + url;
  return "Refused unsupported scheme: " + url;
}

std::optional<std::string> resolveUrlReference(const std::string& base,
                                               const std::string& reference) {
  if (!parseUrlParts(base)) return std::nullopt;
  auto handle = parse(base);
  if (!handle) return std::nullopt;
  if (curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(),
                   CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK) {
    return std::nullopt;
  }
  return getPart(handle.get(), CURLUPART_URL);
}

std::string withQueryParameter(const std::string& url, const std::string& name,
                               const std::string& value) {
  auto handle = parse(url);
  if (!handle || !parseUrlParts(url)) throw std::invalid_argument("Not a valid address: " + url);
  const std::string entry = percentEncode(name) + "=" + percentEncode(value);

  std::vector<std::string> parameters;
  if (auto query = getPart(handle.get(), CURLUPART_QUERY)) {
    size_t start = 0;
    while (start <= query->size()) {
      size_t end = query->find('&', start);
      if (end == std::string::npos) end = query->size();
      // Drops the empty pieces that "a=1&&b=2" or a trailing '&' would give.
      if (end > start) parameters.push_back(query->substr(start, end - start));
      start = end + 1;
    }
  }
  // Escapes in either case name the same parameter.
  const std::string key = lowerCaseEscapes(percentEncode(name));
  bool replaced = false;
  std::vector<std::string> kept;
  // With name "k" and value "x y", "a=1&k=2&b=3&k=4" becomes "a=1&k=x%20y&b=3". A parameter
  // without '=' is compared whole, since find then returns npos and substr takes everything.
  for (auto& parameter : parameters) {
    if (lowerCaseEscapes(parameter.substr(0, parameter.find('='))) != key) {
      kept.push_back(parameter);
    } else if (!replaced) {
      kept.push_back(entry);
      replaced = true;
    }
  }
  if (!replaced) kept.push_back(entry);

  std::string query;
  for (size_t i = 0; i < kept.size(); ++i) query += (i ? "&" : "") + kept[i];
  if (curl_url_set(handle.get(), CURLUPART_QUERY, query.c_str(), 0) != CURLUE_OK) {
    throw std::invalid_argument("Cannot set the query of " + url);
  }
  auto result = getPart(handle.get(), CURLUPART_URL);
  if (!result) throw std::invalid_argument("Cannot rebuild " + url);
  return *result;
}

}  // namespace vv
