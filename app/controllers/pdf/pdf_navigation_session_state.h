#pragma once
// The per-book session of the navigation popover: the tab shown last and the page layout. Memory
// only; one instance per book, created on first use, never destroyed.

#include "app/controllers/pdf/pdf_navigation_tab_id.h"
#include "app/models/pdf_document_type.h"
#include "app/models/pdf_page_distribution.h"
#include "base/change_notifier.h"

namespace vv {

class PdfNavigationSessionState {
 public:
  PdfNavigationSessionState() = default;
  PdfNavigationSessionState(const PdfNavigationSessionState&) = delete;
  PdfNavigationSessionState& operator=(const PdfNavigationSessionState&) = delete;

  static PdfNavigationSessionState& of(PdfDocumentType type);

  // At start-up, with the defaults read from settings.
  static void seed(PdfPageDistribution distribution, PdfNavigationTabId tab);
  // Set the value in every book's instance, overriding what each book remembered.
  static void applyDefaultTab(PdfNavigationTabId tab);
  static void applyDefaultPageDistribution(PdfPageDistribution distribution);

  PdfNavigationTabId tab() const { return tab_; }
  PdfPageDistribution pageDistribution() const { return pageDistribution_.value(); }
  // Notifies when the layout changes (the page rebuilds its viewer and re-fits).
  ValueNotifier<PdfPageDistribution>& pageDistributionNotifier() { return pageDistribution_; }

  // This book only. Remembering a tab notifies nobody; the next popover reads it.
  void rememberTab(PdfNavigationTabId tab) { tab_ = tab; }
  void rememberPageDistribution(PdfPageDistribution distribution) {
    pageDistribution_.setValue(distribution);
  }

 private:
  PdfNavigationTabId tab_ = PdfNavigationTabId::tableOfContent;
  ValueNotifier<PdfPageDistribution> pageDistribution_{PdfPageDistribution::verticalSingle};
};

}  // namespace vv
