#pragma once
// The texts of a support e-mail: subject, body and the "mailto:" link.

#include <string>

#include "app/services/support_email/support_request.h"

namespace vv {

// Leading and trailing white space removed.
std::string trimmedText(const std::string& text);

// "[<type label>] <summary>" (the summary given trimmed).
std::string buildSupportSubject(SupportRequestType type, const std::string& trimmedSummary);

// The message body; any missing metadata value (or no metadata at all) reads "Unknown".
std::string buildSupportBody(SupportRequestType type, const std::string& supportAddress,
                             const std::string& trimmedSummary,
                             const std::string& trimmedDescription, bool includeLogs,
                             const SupportMetadata* metadata);

// "mailto:<address>?subject=…&body=…" with the parameters form-encoded (a blank becomes "+").
std::string buildMailtoUri(const std::string& address, const std::string& subject,
                           const std::string& body);

// Blocking: the running program's metadata ("os" from /etc/os-release and uname).
SupportMetadata readSupportMetadata();

}  // namespace vv
