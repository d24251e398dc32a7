#pragma once
// SearchResultTile: one search result in a result list, the snippet of the match's line with the
// match highlighted. A rounded surface (radius 8) that takes the selection colour while selected
// (fading over 200 ms), tints under the pointer and while pressed, and reports a tap (a click, or
// Enter or Space while focused). The text is inset 3 pixels on every side and laid out by the
// tile itself, so that a list can measure a tile without building it (`measureHeight`).
// Shared by the PDF and the web search tabs. UI thread only.

#include <gtkmm/drawingarea.h>
#include <pangomm/context.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include <functional>
#include <string>
#include <utility>

namespace vv {

class SearchResultTile : public Gtk::DrawingArea {
 public:
  static constexpr int kInset = 3;
  static constexpr double kCornerRadius = 8;
  static constexpr int kSelectionFadeMs = 200;

  SearchResultTile();
  ~SearchResultTile() override;

  // Pango markup of the snippet (see searchSnippetSpan), laid out in `font`.
  void setSpan(const std::string& markup, const Pango::FontDescription& font);
  void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
  // Animates to the new look unless `animate` is false (a tile re-used for another result).
  void setSelected(bool selected, bool animate = true);
  bool selected() const { return selected_; }
  const std::string& markup() const { return markup_; }

  // The height of a tile `width` wide showing `markup` in `font`.
  static double measureHeight(const Glib::RefPtr<Pango::Context>& context,
                              const std::string& markup, const Pango::FontDescription& font,
                              double width);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Glib::RefPtr<Pango::Layout> makeLayout(const Glib::RefPtr<Pango::Context>& context,
                                                const std::string& markup,
                                                const Pango::FontDescription& font, double width);
  void relayout();
  void tap();

  std::string markup_;
  Pango::FontDescription font_;
  Glib::RefPtr<Pango::Layout> layout_;
  int layoutWidth_ = -1;
  mutable std::pair<int, int> heightForWidth_{-1, 0};  // the last width asked about, its height
  std::function<void()> onTap_;
  bool selected_ = false;
  double selection_ = 0;  // 0 (none) to 1 (fully selected), animated
  double fadeFrom_ = 0;
  gint64 fadeStartUs_ = 0;
  guint fadeTick_ = 0;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace vv
