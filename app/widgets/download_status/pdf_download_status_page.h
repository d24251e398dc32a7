#pragma once
// PdfDownloadStatusPage: shown by the resources hub in place of a book that has no verified local
// copy yet. While the book is being prepared: a progress bar, "Preparing …" or "Downloading …"
// with the sizes, and a note that the book comes after the first download. After a failure: what
// went wrong and a "Retry" button that starts the service's refresh.
//
// Rebuilt on every notification of the service; holds no state of its own. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/sigc++.h>

#include <optional>

#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_snapshot.h"
#include "app/widgets/download_status/max_width_bin.h"

namespace vv {

class PdfDownloadService;

class PdfDownloadStatusPage : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxColumnWidth = 420;
  static constexpr int kProgressBarWidth = 320;

  // `service` may be null (the preparing layout without a snapshot); it must outlive the page.
  PdfDownloadStatusPage(PdfDocumentConfig config, PdfDownloadService* service);
  ~PdfDownloadStatusPage() override;

  bool showsFailure() const { return failureShown_; }
  // The lines of the layout shown now, top to bottom (labels only, for tests and accessibility).
  std::vector<std::string> texts() const;
  Gtk::ProgressBar* progressBar() { return failureShown_ ? nullptr : &progress_; }
  // Null unless the failure layout is shown.
  Gtk::Button* retryButton() { return failureShown_ ? &retry_ : nullptr; }
  // The progress bar is pulsing (no known fraction).
  bool isIndeterminate() const { return pulseTimer_.connected(); }

 private:
  void rebuild();
  void buildPreparing(const std::optional<PdfDownloadSnapshot>& snapshot);
  void buildFailure(const PdfDownloadSnapshot& snapshot);
  void clearColumn();
  Gtk::Label& addLabel(const std::string& text, const char* textClass, int gapAbove);

  PdfDocumentConfig config_;
  PdfDownloadService* service_;
  MaxWidthBin bin_{kMaxColumnWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ProgressBar progress_;
  Gtk::Button retry_;
  bool failureShown_ = false;
  sigc::connection serviceConnection_;
  sigc::connection pulseTimer_;
};

}  // namespace vv
