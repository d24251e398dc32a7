#pragma once
// The text searcher of one open document, as views and the holder see it. The search controller
// implements it and adds its search members; the holder needs only to end a replaced searcher.

namespace vv {

class PdfTextSearcherHandle {
 public:
  virtual ~PdfTextSearcherHandle() = default;
  // Ends the searcher: it stops searching and notifies nobody afterwards.
  virtual void dispose() = 0;
};

}  // namespace vv
