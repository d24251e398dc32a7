#pragma once
// Which PDF book. Declaration order matters: registries list the books in this order. Shared by
// the download services, the per-book viewer holders and the popover session state.

#include <array>

namespace vv {

enum class PdfDocumentType { handbook, userManual };

inline constexpr std::array<PdfDocumentType, 2> kPdfDocumentTypes = {PdfDocumentType::handbook,
                                                                     PdfDocumentType::userManual};

}  // namespace vv
