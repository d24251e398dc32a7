#pragma once
// File paths of the PDF page, read under POSIX and Windows rules alike, whatever the running
// platform (a cached path may come from either). GTK-free.

#include <string>
#include <string_view>

namespace vv {

// One set of path rules.
struct PdfPathContext {
  enum class Style { posix, windows };
  Style style;

  bool isAbsolute(std::string_view path) const;
  // The folder holding `path` ("." for a bare name).
  std::string dirname(std::string_view path) const;
};

PdfPathContext _posixPathContext();
PdfPathContext _windowsPathContext();

// Absolute under POSIX rules (a leading "/") or Windows rules (a drive letter, a colon and a
// separator; a UNC share root; a leading separator).
bool isAbsolutePdfFilePath(std::string_view path);

// The folder of a PDF file for log lines, under the rules that make the path absolute.
std::string pdfFileDirectory(std::string_view path);

}  // namespace vv
