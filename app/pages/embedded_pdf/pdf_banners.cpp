#include "app/pages/embedded_pdf/pdf_banners.h"

#include <gtkmm/spinner.h>

#include <cstdio>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

void centre(Gtk::Box& box) {
  box.set_halign(Gtk::ALIGN_CENTER);
  box.set_valign(Gtk::ALIGN_CENTER);
  box.set_border_width(24);
}

void styleLabel(Gtk::Label& label, TextRole role) {
  label.set_justify(Gtk::JUSTIFY_CENTER);
  label.set_line_wrap(true);
  label.set_max_width_chars(60);
  label.get_style_context()->add_class(std::string(textRoleCssClass(role)));
}

}  // namespace

std::string _formatMegabytes(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

std::string pdfLoadingProgressText(int64_t bytesLoaded, std::optional<int64_t> totalBytes) {
  if (!totalBytes || *totalBytes < 1) return _formatMegabytes(bytesLoaded) + " MB loaded";
  return _formatMegabytes(bytesLoaded) + " / " + _formatMegabytes(*totalBytes) + " MB";
}

PdfLoadingBanner::PdfLoadingBanner(const PdfDocumentConfig& config, int64_t bytesLoaded,
                                   std::optional<int64_t> totalBytes)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      text_(config.loadingText),
      progress_(pdfLoadingProgressText(bytesLoaded, totalBytes)) {
  centre(*this);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(36, 36);
  spinner->start();
  pack_start(*spinner, Gtk::PACK_SHRINK);
  styleLabel(text_, TextRole::bodyLarge);
  styleLabel(progress_, TextRole::bodySmall);
  progress_.get_style_context()->add_class(css::kVariantText);
  pack_start(text_, Gtk::PACK_SHRINK);
  pack_start(progress_, Gtk::PACK_SHRINK);
  show_all();
}

PdfErrorBanner::PdfErrorBanner(const std::string& filePath, const PdfDocumentConfig& config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      title_(config.unavailableTitle),
      message_(config.loadFailedMessage),
      path_(filePath) {
  centre(*this);
  auto* icon = Gtk::make_managed<MaterialIcon>("picture_as_pdf", 48);
  icon->get_style_context()->add_class(css::kVariantText);
  pack_start(*icon, Gtk::PACK_SHRINK);
  styleLabel(title_, TextRole::titleMedium);
  styleLabel(message_, TextRole::bodyMedium);
  styleLabel(path_, TextRole::bodySmall);
  path_.get_style_context()->add_class(css::kVariantText);
  path_.set_selectable(true);
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(message_, Gtk::PACK_SHRINK);
  pack_start(path_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vv
