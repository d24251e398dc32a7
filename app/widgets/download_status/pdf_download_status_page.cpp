/*
 * Shows a centred column that tells either that a document is being prepared or why its download
 * failed. Each service notification calls rebuild(), which reads a new snapshot, empties the
 * column and fills it with one of the two layouts. The progress bar and the retry button are
 * members used again in later layouts, while labels and the failure icon are made anew each time.
 * failureShown_ and pulseTimer_ record which layout is up and back the public accessors.
 */
#include "app/widgets/download_status/pdf_download_status_page.h"

#include <glibmm/main.h>

#include "app/services/pdf_download/pdf_download_service.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"
#include "app/widgets/download_status/pdf_download_status_texts.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

PdfDownloadStatusPage::PdfDownloadStatusPage(PdfDocumentConfig config, PdfDownloadService* service)
    : config_(std::move(config)), service_(service) {
  get_style_context()->add_class(css::kPage);
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(*this, config_.title);
  column_.set_margin_start(24);
  column_.set_margin_end(24);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  bin_.add(column_);
  bin_.set_halign(Gtk::ALIGN_FILL);
  bin_.set_valign(Gtk::ALIGN_CENTER);
  add(bin_);
  progress_.set_size_request(kProgressBarWidth, -1);
  progress_.set_halign(Gtk::ALIGN_CENTER);
  progress_.set_pulse_step(0.08);
  retry_.set_label("Retry");
  retry_.get_style_context()->add_class(css::kFilled);
  retry_.set_halign(Gtk::ALIGN_CENTER);
  // Connected once here, not in buildFailure, because the button outlives the layouts and would
  // otherwise collect one handler per failure shown.
  retry_.signal_clicked().connect([this] {
    if (service_ != nullptr) service_->refreshInBackground();
  });
  if (service_ != nullptr) {
    serviceConnection_ =
        service_->addListener(sigc::mem_fun(*this, &PdfDownloadStatusPage::rebuild));
  }
  // Fills the column at once, so the page has content before the first notification and also
  // without a service.
  rebuild();
  show_all_children();
}

PdfDownloadStatusPage::~PdfDownloadStatusPage() {
  // Both connections call back into this page, so they are cut before its members go.
  serviceConnection_.disconnect();
  pulseTimer_.disconnect();
}

void PdfDownloadStatusPage::rebuild() {
  std::optional<PdfDownloadSnapshot> snapshot;
  if (service_ != nullptr) snapshot = service_->snapshot();
  clearColumn();
  if (showsPreparingLayout(snapshot)) {
    buildPreparing(snapshot);
  } else {
    // Dereferencing is valid here: showsPreparingLayout returns true for an empty snapshot, so
    // this branch has one.
    buildFailure(*snapshot);
  }
  column_.show_all();
}

void PdfDownloadStatusPage::clearColumn() {
  // Stopped before either layout is built, so no old timer keeps pulsing beside a known fraction,
  // and isIndeterminate() is false unless buildPreparing starts a new one.
  pulseTimer_.disconnect();
  // The parts made for the previous layout are managed and go with their removal.
  for (Gtk::Widget* child : column_.get_children()) column_.remove(*child);
}

Gtk::Label& PdfDownloadStatusPage::addLabel(const std::string& text, const char* textClass,
                                            int gapAbove) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_max_width_chars(1);  // wrap at the column's width, not the text's
  label->set_margin_top(gapAbove);
  label->get_style_context()->add_class(textClass);
  column_.pack_start(*label, false, false);
  return *label;
}

void PdfDownloadStatusPage::buildPreparing(const std::optional<PdfDownloadSnapshot>& snapshot) {
  failureShown_ = false;
  const std::optional<double> fraction =
      snapshot ? snapshot->downloadProgress() : std::optional<double>();
  column_.pack_start(progress_, false, false);
  if (fraction) {
    progress_.set_fraction(*fraction);
  } else {
    // Pulses once right away to switch the bar to activity mode, then every 100 ms. Returning true
    // keeps the timer running until clearColumn or the destructor disconnects it.
    progress_.pulse();
    pulseTimer_ = Glib::signal_timeout().connect(
        [this] {
          progress_.pulse();
          return true;
        },
        100);
  }
  const bool downloading = snapshot && snapshot->isDownloading;
  addLabel(preparingHeadline(config_.title, downloading), "title-medium", 16);
  // The size line appears only when downloadSizeLine has something to say, so this layout has two
  // or three labels.
  if (snapshot) {
    if (auto sizes = downloadSizeLine(*snapshot)) {
      addLabel(*sizes, "body-small", 4).get_style_context()->add_class(css::kVariantText);
    }
  }
  addLabel(config_.title + " will become available after the first download completes.",
           "body-medium", 8);
}

void PdfDownloadStatusPage::buildFailure(const PdfDownloadSnapshot& snapshot) {
  failureShown_ = true;
  auto* icon = Gtk::make_managed<MaterialIcon>("cloud_off", 48);
  icon->get_style_context()->add_class(css::kErrorText);
  icon->set_halign(Gtk::ALIGN_CENTER);
  column_.pack_start(*icon, false, false);
  addLabel(config_.title + " could not be downloaded", "title-medium", 16);
  // A snapshot without a failure kind would get the general explanation.
  addLabel(pdfDownloadFailureExplanation(snapshot.failure.value_or(PdfDownloadFailure::unknown)),
           "body-medium", 8);
  retry_.set_margin_top(16);
  column_.pack_start(retry_, false, false);
}

std::vector<std::string> PdfDownloadStatusPage::texts() const {
  std::vector<std::string> result;
  for (const Gtk::Widget* child : column_.get_children()) {
    // The cast picks out the labels; the progress bar and the retry button are passed over.
    if (auto* label = dynamic_cast<const Gtk::Label*>(child)) result.push_back(label->get_text());
  }
  return result;
}

}  // namespace vv
