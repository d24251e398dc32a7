#pragma once
// Which addresses the program may fetch from. Everything travels over HTTPS; plain HTTP is allowed
// only to the machine itself (127.0.0.0/8, ::1, localhost), where the demo host and the tests run.
// The rule holds for the first request and for every redirect target: a redirect to plain HTTP
// would let anyone on the path replace both a manifest and the book it vouches for.

#include <optional>
#include <string>

namespace vv {

// The host names a loopback address: "localhost" (any case, optional trailing dot), an IPv4
// address in 127.0.0.0/8, or ::1 (with or without brackets).
bool isLoopbackHost(const std::string& host);

// Lower-case scheme and host of an absolute http(s) address, or none when it does not parse.
struct UrlParts {
  std::string scheme;
  std::string host;
};
std::optional<UrlParts> parseUrlParts(const std::string& url);

// "scheme://host" of an absolute address, without port, path, query or fragment: how an address
// is named where what it carries must not be kept. Empty when it does not parse.
std::string urlSchemeAndHost(const std::string& url);

// Why `url` may not be fetched, or none when it may: https anywhere, http only to loopback hosts.
std::optional<std::string> urlPolicyViolation(const std::string& url);

// `reference` (a Location header value) resolved against `base`; none when it does not resolve.
std::optional<std::string> resolveUrlReference(const std::string& base,
                                               const std::string& reference);

// `url` with the query parameter `name` set to `value`: an existing one is replaced where it
// stands (later duplicates dropped), otherwise it is appended. Other parameters stay as written.
// `value` is percent-encoded where needed. Throws std::invalid_argument for an unusable address.
std::string withQueryParameter(const std::string& url, const std::string& name,
                               const std::string& value);

}  // namespace vv
