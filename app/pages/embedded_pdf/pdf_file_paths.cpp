/*
 * Answers, from the characters of a path alone and without touching the disk, whether it is
 * absolute and which folder holds it. Both free functions try POSIX rules before Windows rules, so
 * a path starting with "/" is split as POSIX, where a backslash is an ordinary character. A
 * relative path falls to the Windows rules, which split at either separator.
 */
#include "app/pages/embedded_pdf/pdf_file_paths.h"

#include <cctype>

namespace vv {
namespace {

bool isSeparator(char c, PdfPathContext::Style style) {
  return c == '/' || (style == PdfPathContext::Style::windows && c == '\\');
}

bool isDriveRoot(std::string_view path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
         path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// "\\server\share" with at least a server name.
bool isUncRoot(std::string_view path) {
  return path.size() > 2 && (path[0] == '\\' || path[0] == '/') && path[0] == path[1] &&
         path[2] != '\\' && path[2] != '/';
}

}  // namespace

bool PdfPathContext::isAbsolute(std::string_view path) const {
  if (path.empty()) return false;
  if (style == Style::posix) return path[0] == '/';
  return isDriveRoot(path) || isUncRoot(path) || isSeparator(path[0], style);
}

std::string PdfPathContext::dirname(std::string_view path) const {
  // Three cuts from the right: trailing separators, the last name, then the separators before it.
  // POSIX "/a/b/" goes from end 4 to cut 3 to keep 2, giving "/a".
  size_t end = path.size();
  while (end > 1 && isSeparator(path[end - 1], style)) --end;
  size_t cut = end;
  while (cut > 0 && !isSeparator(path[cut - 1], style)) --cut;
  if (cut == 0) return ".";
  size_t keep = cut;
  while (keep > 1 && isSeparator(path[keep - 1], style)) --keep;
  // Keep the root ("/", "C:\") whole.
  if (style == Style::windows && isDriveRoot(path) && keep <= 3) return std::string(path.substr(0, 3));
  return std::string(path.substr(0, keep));
}

PdfPathContext _posixPathContext() { return {PdfPathContext::Style::posix}; }
PdfPathContext _windowsPathContext() { return {PdfPathContext::Style::windows}; }

bool isAbsolutePdfFilePath(std::string_view path) {
  return _posixPathContext().isAbsolute(path) || _windowsPathContext().isAbsolute(path);
}

std::string pdfFileDirectory(std::string_view path) {
  const auto posix = _posixPathContext();
  return (posix.isAbsolute(path) ? posix : _windowsPathContext()).dirname(path);
}

}  // namespace vv
