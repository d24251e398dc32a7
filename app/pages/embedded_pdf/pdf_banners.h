#pragma once
// The PDF page's banners: loading (a spinner, the book's loading text, the amount read) and
// failure (a PDF symbol, the book's unavailable title and load-failed message, the file path).
// Both are centred with 24 pixels of padding on the page's surface colour, which they fill (the
// viewer's grey would leave the theme's text colours unreadable). UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/services/pdf_download/pdf_document_config.h"
#include "pdf/viewer/pdf_viewer_params.h"

namespace vv {

// Bytes in mebibytes with one decimal ("1.5").
std::string _formatMegabytes(int64_t bytes);
// "<loaded> MB loaded" while the total is unknown or below 1 byte, else "<loaded> / <total> MB".
std::string pdfLoadingProgressText(int64_t bytesLoaded, std::optional<int64_t> totalBytes);

class PdfLoadingBanner : public Gtk::Box, public PdfLoadingProgressView {
 public:
  PdfLoadingBanner(const PdfDocumentConfig& config, int64_t bytesLoaded,
                   std::optional<int64_t> totalBytes);
  const Gtk::Label& progressLabel() const { return progress_; }
  // The viewer tells it of every new amount read while the book opens.
  void setLoadingProgress(int64_t bytesLoaded, std::optional<int64_t> totalBytes) override;

 private:
  Gtk::Box column_;
  Gtk::Label text_;
  Gtk::Label progress_;
};

class PdfErrorBanner : public Gtk::Box {
 public:
  PdfErrorBanner(const std::string& filePath, const PdfDocumentConfig& config);
  const Gtk::Label& titleLabel() const { return title_; }
  const Gtk::Label& messageLabel() const { return message_; }
  const Gtk::Label& pathLabel() const { return path_; }

 private:
  Gtk::Box column_;
  Gtk::Label title_;
  Gtk::Label message_;
  Gtk::Label path_;
};

}  // namespace vv
