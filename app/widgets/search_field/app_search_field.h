#pragma once
// AppSearchField: the pill-shaped search box of every search in the program. A search icon, the
// single-line text field, a match counter and small icon buttons (Previous Match, Next Match and
// Stop Search when their callbacks are given; Clear Search always), at most 660 wide and centred,
// wrapped in a TypingPanelField. The pill's border turns primary while the field has the focus.
//
// Escape in the field (unless `onKeyEvent` handled it) and a mouse press anywhere outside the pill
// take the focus away from the field. Programmatic text changes (setText, clearing) do not call
// `onChanged`; typing does. UI thread only.

#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>
#include <sigc++/sigc++.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/icon/material_icon.h"
#include "app/widgets/search_field/pill_icon_button.h"
#include "app/widgets/typing_panel/typing_panel_field.h"

namespace vv {

struct AppSearchFieldOptions {
  std::string hintText;
  // Runs first on every key press in the field; true means handled.
  std::function<bool(const GdkEventKey&)> onKeyEvent;
  std::function<void(const std::string&)> onChanged;
  // After the Clear Search button emptied the text.
  std::function<void()> onClear;
  std::function<void()> onTap;
  // Each button exists only when its callback is given.
  std::function<void()> onNext;
  std::function<void()> onPrevious;
  std::function<void()> onStop;
  bool autofocus = false;
  bool readOnly = false;
  bool enabled = true;
};

class AppSearchField : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 660;

  explicit AppSearchField(AppSearchFieldOptions options);
  ~AppSearchField() override;

  std::string text() const { return entry_.get_text(); }
  void setText(const std::string& text);

  // 0-based index of the current match; none when the search has no current match.
  void setCurrentIndex(std::optional<int> index);
  void setResultCount(std::optional<int> count);
  // Override the computed enabling of the two arrows (none: computed).
  void setNextEnabled(std::optional<bool> enabled);
  void setPreviousEnabled(std::optional<bool> enabled);

  // The placeholder (also the field's accessible name) and whether typing changes the text.
  void setHintText(const std::string& hint);
  void setReadOnly(bool readOnly);

  // Moves the keyboard focus into the text field.
  void focusField();
  bool fieldHasFocus() const { return entry_.has_focus(); }

  Gtk::Entry& entry() { return entry_; }
  Gtk::Widget& pill() { return pill_; }
  const Gtk::Label& counter() const { return counter_; }
  PillIconButton* previousButton() { return previous_.get(); }
  PillIconButton* nextButton() { return next_.get(); }
  PillIconButton* stopButton() { return stop_.get(); }
  PillIconButton& clearButton() { return *clear_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_map() override;

 private:
  void refresh();
  void clear();
  void unfocus();
  bool onFieldKeyPress(GdkEventKey* event);
  void onWindowPress(int pressCount, double x, double y);

  AppSearchFieldOptions options_;
  std::optional<int> currentIndex_;
  std::optional<int> resultCount_;
  std::optional<bool> nextEnabled_;
  std::optional<bool> previousEnabled_;
  bool settingText_ = false;
  bool autofocusDone_ = false;

  Gtk::Box pill_;
  MaterialIcon searchIcon_;
  Gtk::Entry entry_;
  Gtk::Label counter_;
  std::unique_ptr<PillIconButton> previous_;
  std::unique_ptr<PillIconButton> next_;
  std::unique_ptr<PillIconButton> stop_;
  std::unique_ptr<PillIconButton> clear_;
  TypingPanelField typingPanel_;
  // Sees every press in the window before its target does (capture phase).
  Glib::RefPtr<Gtk::GestureMultiPress> windowPress_;
  std::vector<sigc::connection> connections_;
  sigc::connection autofocus_;
};

}  // namespace vv
