#pragma once
// The thumbnails of a book, grouped as the viewer lays pages out (see thumbnailPageGroups): one
// entry per group with an 8-pixel gap between entries, scrolling sideways in the horizontal
// layout (entries 160 pixels wide) and downwards otherwise. A book may have a thousand pages, so
// the list is virtual: every entry has the same extent, and only the entries in or near the view
// exist as widgets, re-bound to other groups as the list scrolls. Pages on screen are rendered
// when drawn, unless the list moves too fast for them to be seen; the entries just outside are
// asked for once scrolling rests. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/layout.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/models/pdf_page_distribution.h"
#include "pdf/api/pdf_document.h"
#include "pdf/viewer/thumbnail/pdf_page_thumbnail_view.h"
#include "pdf/viewer/thumbnail/thumbnail_renderer.h"

namespace vv {

// Called with the 1-based page of a tapped thumbnail.
using PdfThumbnailTap = std::function<void(int page)>;

// One page: a transparent surface with rounded corners that reports a tap, holding the page's
// rendering in a box 220 pixels high.
class PdfThumbnailTile : public Gtk::Button {
 public:
  PdfThumbnailTile(std::shared_ptr<PdfThumbnailRenderer> renderer, PdfThumbnailTap tap);

  // Shows `page` (1-based) of a group of `groupSize` in `distribution`.
  void bind(int page, int groupSize, PdfPageDistribution distribution);
  int page() const { return page_; }
  PdfPageThumbnailView& pageView() { return view_; }

  static constexpr int kImageBoxHeight = 220;

 protected:
  void on_clicked() override;
  void on_style_updated() override;

 private:
  PdfThumbnailTap tap_;
  PdfPageThumbnailView view_;
  int page_ = 0;
};

// A group's tiles side by side, sharing the width, with the group's label under them.
class PdfThumbnailGroupCard : public Gtk::Box {
 public:
  PdfThumbnailGroupCard(std::shared_ptr<PdfThumbnailRenderer> renderer, PdfThumbnailTap tap);

  void bind(const std::vector<int>& group, PdfPageDistribution distribution);
  const std::vector<int>& group() const { return group_; }
  const std::vector<PdfThumbnailTile*>& tiles() const { return tiles_; }
  const Gtk::Label& label() const { return label_; }
  void prefetch();

 private:
  std::shared_ptr<PdfThumbnailRenderer> renderer_;
  PdfThumbnailTap tap_;
  Gtk::Box row_;
  Gtk::Label label_;
  std::vector<PdfThumbnailTile*> tiles_;
  std::vector<int> group_;
};

class PdfThumbnailList : public Gtk::ScrolledWindow {
 public:
  PdfThumbnailList(std::shared_ptr<PdfDocument> document, PdfPageDistribution distribution,
                   PdfThumbnailTap tap, int64_t maxBytes, PdfImageCacheBudget* sharedBudget);
  ~PdfThumbnailList() override;

  const std::vector<std::vector<int>>& groups() const { return groups_; }
  bool isHorizontal() const { return horizontal_; }
  // The cards that exist now (bound to a group or waiting, hidden, to be reused).
  const std::vector<PdfThumbnailGroupCard*>& cards() const { return cards_; }
  // The card showing the group at `index`, or null when it is not built.
  PdfThumbnailGroupCard* cardFor(size_t index) const;
  // Scrolls so that the group at `index` starts at the view's leading edge.
  void scrollToGroup(size_t index);
  // The distance from one entry's start to the next (entry extent plus the gap).
  double entryPitch() const { return entryExtent_ + kGap; }
  PdfThumbnailRenderer& renderer() { return *renderer_; }

  static constexpr int kGap = 8;
  static constexpr int kHorizontalEntryWidth = 160;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_unmap() override;
  bool on_scroll_event(GdkEventScroll* event) override;

 private:
  Glib::RefPtr<Gtk::Adjustment> scrollAdjustment() const;
  void measure();
  // Builds, binds and places the cards of the entries in or near the view.
  void update();
  void scheduleUpdate();
  void scheduleRestingPrefetch();
  // Holds renders while the list moves too fast for its pages to be seen.
  void noteSpeed();

  std::shared_ptr<PdfThumbnailRenderer> renderer_;
  PdfPageDistribution distribution_;
  PdfThumbnailTap tap_;
  bool horizontal_;
  std::vector<std::vector<int>> groups_;
  Gtk::Layout layout_;
  std::vector<PdfThumbnailGroupCard*> cards_;
  struct Placement {
    int x = -1, y = -1, width = -1;
    bool operator==(const Placement&) const = default;
  };
  std::vector<int> bound_;           // the group each card shows, -1 for none
  std::vector<Placement> placed_;    // where each card was last put
  double entryExtent_ = 0;  // along the scroll direction
  double crossExtent_ = 0;  // the card's size across it
  int measuredAcross_ = 0;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  gint64 lastChangeUs_ = 0;
  double lastValue_ = 0;
  sigc::connection valueChanged_;
  sigc::connection pendingUpdate_;
  sigc::connection restTimer_;
};

}  // namespace vv
