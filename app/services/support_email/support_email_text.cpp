/*
 * Builds the plain texts of a support request and gathers the system details they quote. The
 * metadata travels as a string map: readSupportMetadata fills it and buildSupportBody looks the
 * keys up again, so a key renamed on one side alone would read "Unknown". The subject and body are
 * made unencoded; buildMailtoUri encodes them when a link is wanted.
 */
#include "app/services/support_email/support_email_text.h"

#include <sys/utsname.h>

#include <fstream>

#include "app/platform/package_info.h"

namespace vv {

namespace {
// Spelled out rather than calling std::isspace, which depends on the locale and is undefined for
// negative char values such as UTF-8 bytes.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A key that is present is returned as stored, even if empty; readSupportMetadata therefore puts
// "Unknown" in place of empty values itself.
std::string valueOr(const SupportMetadata* metadata, const char* key) {
  if (!metadata) return "Unknown";
  auto it = metadata->find(key);
  return it == metadata->end() ? "Unknown" : it->second;
}

// Percent-encodes all but the unreserved characters; with `spaceAsPlus` a blank becomes "+".
std::string percentEncode(const std::string& text, bool spaceAsPlus, const std::string& keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte and unsigned, so that bytes from 0x80 up give valid indexes into `hex`: "é"
  // is 0xC3 0xA9 in UTF-8 and becomes "%C3%A9".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || keep.find(static_cast<char>(c)) != std::string::npos;
    if (unreserved) {
      out += static_cast<char>(c);
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string prettyOsName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    // Drops the quotes around the value: PRETTY_NAME="Debian 12" gives Debian 12. The size check
    // leaves a lone quote character as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}
}  // namespace

std::string trimmedText(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string buildSupportSubject(SupportRequestType type, const std::string& trimmedSummary) {
  return std::string("[") + supportRequestTypeLabel(type) + "] " + trimmedSummary;
}

std::string buildSupportBody(SupportRequestType type, const std::string& supportAddress,
                             const std::string& trimmedSummary,
                             const std::string& trimmedDescription, bool includeLogs,
                             const SupportMetadata* metadata) {
  std::string body;
  auto line = [&body](const std::string& text) { body += text + "\n"; };
  line(std::string("Support Type: ") + supportRequestTypeLabel(type));
  line("Support Address: " + supportAddress);
  line("");
  line("Summary: " + trimmedSummary);
  line("");
  line("Description:");
  line(trimmedDescription);
  line("");
  line("Environment:");
  line("App: " + valueOr(metadata, "app"));
  line("Version: " + valueOr(metadata, "version"));
  line("Build: " + valueOr(metadata, "build"));
  line("Platform: " + valueOr(metadata, "platform"));
  line("OS: " + valueOr(metadata, "os"));
  // States what the user asked for, not whether an archive was made; the body is built before any
  // packing starts.
  line(std::string("Include Log Files: ") + (includeLogs ? "Yes" : "No"));
  return body;
}

// Subject and body keep no reserved characters, so an "&" in the text cannot start a new
// parameter: "[Bug Report] A&B" becomes "%5BBug+Report%5D+A%26B".
std::string buildMailtoUri(const std::string& address, const std::string& subject,
                           const std::string& body) {
  return "mailto:" + percentEncode(address, false, "@!$&'()*+,;=:") +
         "?subject=" + percentEncode(subject, true, "") + "&body=" + percentEncode(body, true, "");
}

SupportMetadata readSupportMetadata() {
  const PackageInfo package = PackageInfo::current();
  std::string os;
  utsname system{};
  const bool haveUname = ::uname(&system) == 0;
  const std::string pretty = prettyOsName();
  if (!pretty.empty()) os = pretty;
  // With both sources the result reads like "Debian 12 (Linux 6.1.0)"; with one, that one stands
  // alone, and with neither "os" becomes "Unknown".
  if (haveUname) {
    const std::string kernel = std::string(system.sysname) + " " + system.release;
    os = os.empty() ? kernel : os + " (" + kernel + ")";
  }
  return SupportMetadata{
      {"app", package.appName.empty() ? "Unknown" : package.appName},
      {"version", package.version.empty() ? "Unknown" : package.version},
      {"build", package.buildNumber.empty() ? "Unknown" : package.buildNumber},
      {"platform", "linux"},
      {"os", os.empty() ? "Unknown" : os},
  };
}

}  // namespace vv
