#pragma once
// Writes a paginated book into a PDF file through cairo and Pango: headings with named
// destinations and outline entries, hyphenated paragraphs, link lines and figures. The cursor
// moves down the page and a new page of the same size starts when the content does not fit.

#include <cairomm/cairomm.h>
#include <pangomm.h>

#include <functional>
#include <string>
#include <unordered_map>

namespace vv::samples {

struct PageSize {
  double width;
  double height;
};

namespace pages {
inline constexpr PageSize kA4{595.276, 841.890};
inline constexpr PageSize kA4Landscape{841.890, 595.276};
inline constexpr PageSize kA5{419.528, 595.276};
inline constexpr PageSize kA5Landscape{595.276, 419.528};
inline constexpr PageSize kLetter{612, 792};
inline constexpr PageSize kLegal{612, 1008};
}  // namespace pages

class BookWriter {
 public:
  // The outline parent of top-level entries.
  static constexpr int kOutlineRoot = 0;

  BookWriter(const std::string& path, PageSize firstPage, const std::string& title);

  // Ends the last page and writes the file. Throws std::runtime_error when cairo failed.
  void finish();

  // Ends the current page and starts one of the given size.
  void startPage(PageSize size);
  void startPage() { startPage(size_); }
  // Starts a new page when less than `height` is left on this one.
  void ensureSpace(double height);
  void space(double points) { y_ += points; }

  // A heading of level 1 to 3, a named destination `destName` at it and an outline entry under
  // `outlineParent`. Returns the outline entry's id.
  int heading(int level, const std::string& text, const std::string& destName, int outlineParent);
  // A paragraph; '~' marks where its words may be hyphenated.
  void paragraph(const std::string& markedText);
  // One line: `lead`, then `linkText` as a link with the given cairo link attributes
  // ("dest='name'" or "uri='https://...'").
  void linkLine(const std::string& lead, const std::string& linkText, const std::string& target);
  // Centred text in large type (title pages).
  void display(const std::string& text, double size, double gapAfter);
  void caption(const std::string& text);
  // Reserves `height` points and lets `draw` paint into (x, y, width, height).
  void figure(double height, const std::function<void(const Cairo::RefPtr<Cairo::Context>&,
                                                      double x, double y, double width)>& draw);

  int pageCount() const { return pageNumber_; }
  double contentWidth() const { return size_.width - 2 * kMargin; }

 private:
  static constexpr double kMargin = 64;
  static constexpr double kFooter = 40;

  double measure(const std::string& text, const Pango::FontDescription& font);
  void drawText(const std::string& text, const Pango::FontDescription& font, double x, double y);
  void drawFooter();
  double bottom() const { return size_.height - kMargin - kFooter; }

  Cairo::RefPtr<Cairo::PdfSurface> surface_;
  Cairo::RefPtr<Cairo::Context> cr_;
  Glib::RefPtr<Pango::Layout> layout_;
  Pango::FontDescription body_, bodyItalic_, small_;
  Pango::FontDescription headings_[3];
  std::unordered_map<std::string, double> bodyWidths_;
  PageSize size_;
  double y_ = kMargin;
  int pageNumber_ = 1;
};

}  // namespace vv::samples
