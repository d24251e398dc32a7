/*
 * Builds the two placeholders shown in place of a document: one with a spinner and byte counts,
 * one with an icon, an explanation and the file path. Both share the same centred column and label
 * style. Texts are set at construction, and afterwards only the progress line can be changed.
 */
#include "app/pages/embedded_pdf/pdf_banners.h"

#include <gtkmm/spinner.h>

#include <cstdio>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

// The banner fills its place with the page surface; its column sits in the middle.
void layOut(Gtk::Box& banner, Gtk::Box& column) {
  banner.get_style_context()->add_class(css::kPage);
  banner.set_hexpand(true);
  banner.set_vexpand(true);
  column.set_orientation(Gtk::ORIENTATION_VERTICAL);
  column.set_spacing(12);
  column.set_halign(Gtk::ALIGN_CENTER);
  column.set_valign(Gtk::ALIGN_CENTER);
  column.set_hexpand(true);
  column.set_border_width(24);
  // The column is given all the space of the banner, and its centre alignment then keeps it at its
  // natural size in the middle.
  banner.pack_start(column, Gtk::PACK_EXPAND_WIDGET);
}

void styleLabel(Gtk::Label& label, TextRole role) {
  label.set_justify(Gtk::JUSTIFY_CENTER);
  label.set_line_wrap(true);
  // The cap limits the label's natural width; without it a long text would ask for one wide line
  // instead of wrapping.
  label.set_max_width_chars(60);
  label.get_style_context()->add_class(std::string(textRoleCssClass(role)));
}

}  // namespace

std::string _formatMegabytes(int64_t bytes) {
  // Large enough for any 64-bit count: the longest result, for the most negative value, has 16
  // characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

std::string pdfLoadingProgressText(int64_t bytesLoaded, std::optional<int64_t> totalBytes) {
  // A total that is absent, zero or negative cannot serve as a goal, so only the loaded amount is
  // shown. With 1572864 of 10485760 bytes the text is "1.5 / 10.0 MB"; without a total it is "1.5
  // MB loaded".
  if (!totalBytes || *totalBytes < 1) return _formatMegabytes(bytesLoaded) + " MB loaded";
  return _formatMegabytes(bytesLoaded) + " / " + _formatMegabytes(*totalBytes) + " MB";
}

PdfLoadingBanner::PdfLoadingBanner(const PdfDocumentConfig& config, int64_t bytesLoaded,
                                   std::optional<int64_t> totalBytes)
    : text_(config.loadingText), progress_(pdfLoadingProgressText(bytesLoaded, totalBytes)) {
  layOut(*this, column_);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(36, 36);
  spinner->start();
  column_.pack_start(*spinner, Gtk::PACK_SHRINK);
  styleLabel(text_, TextRole::bodyLarge);
  styleLabel(progress_, TextRole::bodySmall);
  progress_.get_style_context()->add_class(css::kVariantText);
  column_.pack_start(text_, Gtk::PACK_SHRINK);
  column_.pack_start(progress_, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so this comes after the last child is packed.
  show_all();
}

void PdfLoadingBanner::setLoadingProgress(int64_t bytesLoaded, std::optional<int64_t> totalBytes) {
  // Changes the text in place, so the spinner keeps turning and no widget is rebuilt.
  progress_.set_text(pdfLoadingProgressText(bytesLoaded, totalBytes));
}

PdfErrorBanner::PdfErrorBanner(const std::string& filePath, const PdfDocumentConfig& config)
    : title_(config.unavailableTitle), message_(config.loadFailedMessage), path_(filePath) {
  layOut(*this, column_);
  auto* icon = Gtk::make_managed<MaterialIcon>("picture_as_pdf", 48);
  icon->get_style_context()->add_class(css::kVariantText);
  column_.pack_start(*icon, Gtk::PACK_SHRINK);
  styleLabel(title_, TextRole::titleMedium);
  styleLabel(message_, TextRole::bodyMedium);
  styleLabel(path_, TextRole::bodySmall);
  path_.get_style_context()->add_class(css::kVariantText);
  // Lets the user select the path and copy it.
  path_.set_selectable(true);
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  column_.pack_start(message_, Gtk::PACK_SHRINK);
  column_.pack_start(path_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vv
