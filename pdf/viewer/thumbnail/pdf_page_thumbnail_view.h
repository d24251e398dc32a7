#pragma once
// One page of a document drawn small, as the thumbnails of an overview show it: fitted into the
// widget with its aspect kept, placed left, centred or right, on white with rounded corners, a
// one-pixel border and a soft shadow. The rendering is asked of a shared PdfThumbnailRenderer
// when the page is first drawn (so only pages on screen are rendered) or when `prefetch` says it
// is about to be; it is cancelled when the view leaves the screen or shows another page. Until it
// arrives a neutral placeholder of the page's size shows. UI thread only.

#include <gdkmm/rgba.h>
#include <gtkmm/drawingarea.h>

#include <memory>

#include "base/geometry.h"
#include "pdf/viewer/thumbnail/thumbnail_renderer.h"

namespace vv {

class PdfPageThumbnailView : public Gtk::DrawingArea {
 public:
  explicit PdfPageThumbnailView(std::shared_ptr<PdfThumbnailRenderer> renderer);
  ~PdfPageThumbnailView() override;

  // The page shown, 0-based; -1 for none.
  void setPage(int pageIndex);
  int page() const { return page_; }
  // 0 puts the page against the left edge, 0.5 in the middle, 1 against the right edge.
  void setHorizontalAlignment(double xalign);
  double horizontalAlignment() const { return xalign_; }
  void setBorderColor(const Gdk::RGBA& color);
  // The finest resolution the page is rendered at.
  void setMaxDpi(double dpi);

  // Asks for the rendering now, although the page is not drawn yet.
  void prefetch();

  // Where the page sits within the widget's allocation, in widget coordinates.
  Rect pageRect() const;
  // The pixel size the page is rendered at for the current allocation and scale.
  ThumbnailKey renderKey() const;
  // Whether the rendering is drawn now rather than the placeholder.
  bool showsImage();
  bool isPending() const { return ticket_ != 0; }

  // The room kept around the page for its shadow.
  static constexpr double kShadowMargin = 4;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_unmap() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void ask();
  void drop();

  std::shared_ptr<PdfThumbnailRenderer> renderer_;
  int page_ = -1;
  double xalign_ = 0.5;
  double maxDpi_ = 300;
  Gdk::RGBA border_{"rgba(0,0,0,0.2)"};
  PdfThumbnailRenderer::Ticket ticket_ = 0;
  ThumbnailKey asked_;
};

}  // namespace vv
