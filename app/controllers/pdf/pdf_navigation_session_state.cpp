/*
 * Keeps one session object per book in a fixed array, indexed by the document type's numeric
 * value, and writes defaults into all of them.
 */
#include "app/controllers/pdf/pdf_navigation_session_state.h"

#include <array>

namespace vv {
namespace {

std::array<PdfNavigationSessionState, kPdfDocumentTypes.size()>& instances() {
  static auto* all = new std::array<PdfNavigationSessionState, kPdfDocumentTypes.size()>();
  return *all;
}

}  // namespace

PdfNavigationSessionState& PdfNavigationSessionState::of(PdfDocumentType type) {
  // at() throws std::out_of_range for a value beyond the array, so the types must be numbered from
  // 0 without gaps.
  return instances().at(static_cast<size_t>(type));
}

void PdfNavigationSessionState::seed(PdfPageDistribution distribution, PdfNavigationTabId tab) {
  applyDefaultTab(tab);
  applyDefaultPageDistribution(distribution);
}

void PdfNavigationSessionState::applyDefaultTab(PdfNavigationTabId tab) {
  for (auto& state : instances()) state.rememberTab(tab);
}

void PdfNavigationSessionState::applyDefaultPageDistribution(PdfPageDistribution distribution) {
  for (auto& state : instances()) state.rememberPageDistribution(distribution);
}

}  // namespace vv
