#pragma once
// Which of the two books. Declaration order matters: other parts index per-book state by it.

namespace vv {

enum class PdfDocumentType { handbook, userManual };

}  // namespace vv
