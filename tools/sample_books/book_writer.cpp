/*
 * Writes a PDF book from top to bottom through cairo and Pango. A vertical cursor, y_, is shared
 * by all the drawing methods: each draws at it and moves it down, and most first ask
 * ensureSpace(), which closes the page with its footer and opens the next when the block does not
 * fit. Headings also leave a named destination and an outline entry that links can point to.
 * finish() must come last, since it closes the final page and reports write errors.
 */
#include "tools/sample_books/book_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

#include "tools/sample_books/line_breaker.h"

namespace vv::samples {
namespace {

Pango::FontDescription font(const char* family, double points, Pango::Weight weight,
                            Pango::Style style = Pango::STYLE_NORMAL) {
  Pango::FontDescription description;
  description.set_family(family);
  description.set_weight(weight);
  description.set_style(style);
  // Absolute sizes are in user units, which are points on a PDF surface.
  description.set_absolute_size(points * PANGO_SCALE);
  return description;
}

constexpr double kBodySize = 10.5;
constexpr double kBodyLeading = 15;
// Indexed by heading level minus one, so levels run from 1 to 3.
constexpr double kHeadingSizes[3] = {22, 15, 12};

// Cairo's attribute strings quote with single quotes; a quote inside is escaped.
std::string quoted(const std::string& text) {
  // For example, it's becomes 'it\'s', and a backslash is doubled.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

}  // namespace

BookWriter::BookWriter(const std::string& path, PageSize firstPage, const std::string& title)
    : size_(firstPage) {
  surface_ = Cairo::PdfSurface::create(path, firstPage.width, firstPage.height);
  cairo_surface_t* raw = surface_->cobj();
  // Fixed dates keep the file, and so its manifest, the same from one build to the next.
  cairo_pdf_surface_set_metadata(raw, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(raw, CAIRO_PDF_METADATA_CREATOR, "Velvarine sample books");
  cairo_pdf_surface_set_metadata(raw, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
  cairo_pdf_surface_set_metadata(raw, CAIRO_PDF_METADATA_MOD_DATE, "2026-01-01T00:00:00Z");
  cr_ = Cairo::Context::create(surface_);
  layout_ = Pango::Layout::create(cr_);
  body_ = font("DejaVu Serif", kBodySize, Pango::WEIGHT_NORMAL);
  bodyItalic_ = font("DejaVu Serif", 9, Pango::WEIGHT_NORMAL, Pango::STYLE_ITALIC);
  small_ = font("DejaVu Sans", 8.5, Pango::WEIGHT_NORMAL);
  for (int i = 0; i < 3; ++i) {
    headings_[i] = font("DejaVu Sans", kHeadingSizes[i], Pango::WEIGHT_BOLD);
  }
}

// Widths of body text are cached, because line breaking measures the same pieces repeatedly. The
// body font is recognised by its address, so an equal copy of it would bypass the cache. The
// shared layout is left with this font and text, which is why drawText() sets both again.
double BookWriter::measure(const std::string& text, const Pango::FontDescription& font) {
  const bool isBody = &font == &body_;
  if (isBody) {
    auto it = bodyWidths_.find(text);
    if (it != bodyWidths_.end()) return it->second;
  }
  layout_->set_font_description(font);
  layout_->set_text(text);
  int width = 0, height = 0;
  layout_->get_size(width, height);
  // Pango counts in 1/1024 of a unit: a width of 107520 is 105 points.
  double points = static_cast<double>(width) / PANGO_SCALE;
  if (isBody) bodyWidths_.emplace(text, points);
  return points;
}

// y is the top edge of the text, not its baseline, so callers can stack blocks by adding heights.
void BookWriter::drawText(const std::string& text, const Pango::FontDescription& font, double x,
                          double y) {
  layout_->set_font_description(font);
  layout_->set_text(text);
  cr_->move_to(x, y);
  layout_->show_in_cairo_context(cr_);
}

void BookWriter::drawFooter() {
  std::string number = std::to_string(pageNumber_);
  double width = measure(number, small_);
  cr_->set_source_rgb(0.35, 0.35, 0.35);
  drawText(number, small_, (size_.width - width) / 2, size_.height - kMargin);
  cr_->set_source_rgb(0, 0, 0);
}

// The footer needs the old page's size and number, so it is drawn before either changes. The
// surface is resized after show_page(), because a new size applies to the page that follows and
// must be set before anything is drawn on it.
void BookWriter::startPage(PageSize size) {
  drawFooter();
  cr_->show_page();
  size_ = size;
  surface_->set_size(size.width, size.height);
  y_ = kMargin;
  ++pageNumber_;
}

// Breaks at most once: a block taller than a whole page starts at the top of a new one and runs
// past its end.
void BookWriter::ensureSpace(double height) {
  if (y_ + height > bottom()) startPage();
}

// Returns the outline entry's id, which the caller passes as outlineParent for headings nested
// below this one. The destination name must be unique in the book, since links find the heading by
// it.
int BookWriter::heading(int level, const std::string& text, const std::string& destName,
                        int outlineParent) {
  const Pango::FontDescription& font = headings_[level - 1];
  double size = kHeadingSizes[level - 1];
  // A heading keeps at least two lines of text below it on its page.
  ensureSpace(size * 2 + 2 * kBodyLeading);
  // The gap above is left out at the top of a page and for level 1. A level 2 heading elsewhere
  // gets 15 * 0.8 = 12 points.
  if (level > 1 && y_ > kMargin) space(size * 0.8);

  std::string attributes =
      "name=" + quoted(destName) + " x=" + std::to_string(kMargin) + " y=" + std::to_string(y_);
  // The tag can be empty because its attributes carry the position themselves.
  cairo_tag_begin(cr_->cobj(), CAIRO_TAG_DEST, attributes.c_str());
  cairo_tag_end(cr_->cobj(), CAIRO_TAG_DEST);
  cr_->set_source_rgb(0.16, 0.20, 0.38);
  drawText(text, font, kMargin, y_);
  cr_->set_source_rgb(0, 0, 0);
  y_ += size * 1.6;

  std::string link = "dest=" + quoted(destName);
  return cairo_pdf_surface_add_outline(surface_->cobj(), outlineParent, text.c_str(), link.c_str(),
                                       static_cast<cairo_pdf_outline_flags_t>(0));
}

void BookWriter::paragraph(const std::string& markedText) {
  auto lines = breakLines(markedText, contentWidth(),
                          [this](const std::string& text) { return measure(text, body_); });
  // Space is checked line by line, so a paragraph may continue on the next page. Three lines take
  // 3 * 15 points plus a gap of 7.5, 52.5 in all.
  for (const auto& line : lines) {
    ensureSpace(kBodyLeading);
    drawText(line, body_, kMargin, y_);
    y_ += kBodyLeading;
  }
  y_ += kBodyLeading * 0.5;
}

// Sets one line without wrapping, so lead and link together must fit the content width. The target
// is appended to the tag as it stands and must already be a complete, quoted cairo attribute, such
// as a dest or uri.
void BookWriter::linkLine(const std::string& lead, const std::string& linkText,
                          const std::string& target) {
  ensureSpace(kBodyLeading);
  // The added space separates lead and link; with an empty lead the link starts at the margin.
  double leadWidth = lead.empty() ? 0 : measure(lead + " ", body_);
  double linkWidth = measure(linkText, body_);
  drawText(lead, body_, kMargin, y_);
  std::string attributes = "rect=[" + std::to_string(kMargin + leadWidth) + " " +
                           std::to_string(y_) + " " + std::to_string(linkWidth) + " " +
                           std::to_string(kBodyLeading) + "] " + target;
  cairo_tag_begin(cr_->cobj(), CAIRO_TAG_LINK, attributes.c_str());
  cr_->set_source_rgb(0.10, 0.25, 0.65);
  drawText(linkText, body_, kMargin + leadWidth, y_);
  cr_->set_source_rgb(0, 0, 0);
  cairo_tag_end(cr_->cobj(), CAIRO_TAG_LINK);
  y_ += kBodyLeading;
}

// Does not check for space or wrap, so the caller must leave room on the page. Size 30 with a gap
// of 12 moves the cursor by 54 points.
void BookWriter::display(const std::string& text, double size, double gapAfter) {
  auto description = font("DejaVu Serif", size, Pango::WEIGHT_BOLD);
  double width = measure(text, description);
  drawText(text, description, (size_.width - width) / 2, y_);
  y_ += size * 1.4 + gapAfter;
}

void BookWriter::caption(const std::string& text) {
  ensureSpace(kBodyLeading);
  double width = measure(text, bodyItalic_);
  drawText(text, bodyItalic_, (size_.width - width) / 2, y_);
  y_ += kBodyLeading * 1.5;
}

void BookWriter::figure(
    double height,
    const std::function<void(const Cairo::RefPtr<Cairo::Context>&, double, double, double)>& draw) {
  // The two extra lines, 30 points, keep room for a caption right after the figure: caption() asks
  // for 15, so it does not break the page.
  ensureSpace(height + 2 * kBodyLeading);
  cr_->save();
  // The callback gets the left edge, the top and the width. It must keep within the given height,
  // as the cursor moves by that amount whatever was drawn; save and restore undo its changes to
  // colour, line width or transform.
  draw(cr_, kMargin, y_, contentWidth());
  cr_->restore();
  y_ += height;
}

void BookWriter::finish() {
  drawFooter();
  cr_->show_page();
  // The layout and the context let go of the surface before it is finished. Nothing may be drawn
  // with this object afterwards.
  layout_.reset();
  cr_.clear();
  surface_->finish();
  // Cairo keeps errors in the surface instead of returning them, and finishing writes out the
  // remaining data, so a full disk, for example, may show only here.
  cairo_status_t status = cairo_surface_status(surface_->cobj());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo could not write the PDF: ") +
                             cairo_status_to_string(status));
  }
}

}  // namespace vv::samples
