#pragma once
// The diagnostic print function every module uses for debug output ("[PdfDownload] …",
// "[UpdateCheck] …"). By default it writes the message and a line break to standard error; the
// log service wraps it so that each message also lands in the log file.

#include <functional>
#include <optional>
#include <string>

namespace vv {

using DebugPrintFunction =
    std::function<void(const std::string& message, std::optional<int> wrapWidth)>;

// Any thread.
void debugPrint(const std::string& message, std::optional<int> wrapWidth = std::nullopt);
DebugPrintFunction currentDebugPrint();
// Replaces the print function (any thread); an empty function restores the default.
void setDebugPrint(DebugPrintFunction function);

}  // namespace vv
