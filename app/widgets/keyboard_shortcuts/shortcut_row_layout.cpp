/*
 * Measures and places the children of two containers whose height depends on their width. WrapBox
 * uses a single layout pass for both measuring and allocating, so the height it reports fits the
 * lines it then places. ShortcutRowLayout derives its columns from the row width through
 * columnWidth, again in both phases. GTK asks for the preferred sizes first and then calls
 * on_size_allocate, and it reaches the children through forall_vfunc. Both keep plain child
 * pointers, so on_remove has to drop a pointer when its child leaves.
 */
#include "app/widgets/keyboard_shortcuts/shortcut_row_layout.h"

#include <algorithm>

namespace vv {

WrapBox::WrapBox(int spacing) : spacing_(spacing) {
  // Without a window of its own, the box places children in its parent window's coordinates, hence
  // the origin that on_size_allocate passes to layout.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

WrapBox::~WrapBox() {
  // Unparenting drops the container's reference: managed children die with it.
  for (Gtk::Widget* child : children_) child->unparent();
  children_.clear();
}

void WrapBox::append(Gtk::Widget& child) { add(child); }

void WrapBox::on_add(Gtk::Widget* child) {
  // The order of adding is the order in which layout places the children.
  children_.push_back(child);
  child->set_parent(*this);
}

void WrapBox::on_remove(Gtk::Widget* child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Read before unparent, which may destroy the child. Removing a hidden child changes no line, so
  // it needs no resize.
  const bool visible = child->get_visible();
  child->unparent();
  children_.erase(it);
  if (visible) queue_resize();
}

GType WrapBox::child_type_vfunc() const { return Gtk::Widget::get_type(); }

void WrapBox::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // Copy: the callback may remove the child.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) callback(child->gobj(), data);
}

Gtk::SizeRequestMode WrapBox::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// The minimum is the widest child minimum, as each child can stand on a line alone. The natural
// width puts all visible children on one line: widths 40, 50 and 30 with spacing 6 give 40 + 56 +
// 36 = 132.
void WrapBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  bool first = true;
  for (Gtk::Widget* child : children_) {
    if (!child->get_visible()) continue;
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    minimum = std::max(minimum, childMinimum);
    natural += childNatural + (first ? 0 : spacing_);
    first = false;
  }
}

// Fills lines from the left and, with allocate set, also places the children. With width 100,
// spacing 6 and children 40, 50 and 30 wide and 20 high, the second starts at 46 and ends at 96;
// the third would end at 132, so it starts a new line at y 26, and the height returned is 46.
int WrapBox::layout(int width, bool allocate, int originX, int originY) const {
  int x = 0, y = 0, lineHeight = 0;
  bool lineEmpty = true;
  for (Gtk::Widget* child : children_) {
    if (!child->get_visible()) continue;
    int minimumWidth = 0, naturalWidth = 0;
    child->get_preferred_width(minimumWidth, naturalWidth);
    // The natural width, narrowed to the line but not below the child's minimum. Natural 150 and
    // minimum 60 give 100 in a width of 100, but 60 in a width of 50, where the child sticks out.
    const int childWidth = std::min(naturalWidth, std::max(width, minimumWidth));
    // The first child of a line stays even when it is too wide; otherwise it would leave an empty
    // line above it.
    if (!lineEmpty && x + spacing_ + childWidth > width) {
      y += lineHeight + spacing_;
      x = 0;
      lineHeight = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) x += spacing_;
    int minimumHeight = 0, naturalHeight = 0;
    child->get_preferred_height_for_width(childWidth, minimumHeight, naturalHeight);
    if (allocate) {
      Gtk::Allocation box(originX + x, originY + y, childWidth, naturalHeight);
      child->size_allocate(box);
    }
    x += childWidth;
    lineHeight = std::max(lineHeight, naturalHeight);
    lineEmpty = false;
  }
  // Spacing is added only when a new line starts, so none trails the last one; with no visible
  // child the height is 0.
  return lineEmpty && y == 0 ? 0 : y + lineHeight;
}

void WrapBox::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = layout(width, false);
}

void WrapBox::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // With no width given, the height is that of the narrowest width the box asks for.
  minimum = natural = layout(minimumWidth, false);
}

void WrapBox::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WrapBox::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  layout(allocation.get_width(), true, allocation.get_x(), allocation.get_y());
}

ShortcutRowLayout::ShortcutRowLayout(Gtk::Widget& label, Gtk::Widget& chips,
                                     Gtk::Widget& buttons)
    : label_(&label), chips_(&chips), buttons_(&buttons) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  // set_parent takes over the floating reference of a managed widget, so the row keeps its
  // children until they are unparented.
  for (Gtk::Widget* child : {label_, chips_, buttons_}) child->set_parent(*this);
}

ShortcutRowLayout::~ShortcutRowLayout() {
  for (Gtk::Widget* child : {label_, chips_, buttons_}) {
    if (child != nullptr) child->unparent();
  }
}

void ShortcutRowLayout::on_remove(Gtk::Widget* child) {
  // Walks the addresses of the members, so that the matching one itself becomes null; the other
  // methods test for that.
  for (Gtk::Widget** slot : {&label_, &chips_, &buttons_}) {
    if (*slot == child) {
      child->unparent();
      *slot = nullptr;
    }
  }
}

// Tells GTK that no further child can be added: the three are fixed at construction.
GType ShortcutRowLayout::child_type_vfunc() const { return G_TYPE_NONE; }

void ShortcutRowLayout::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  for (Gtk::Widget* child : {label_, chips_, buttons_}) {
    if (child != nullptr) callback(child->gobj(), data);
  }
}

Gtk::SizeRequestMode ShortcutRowLayout::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// A row of 492 gives (492 - 12 - 80) / 2 = 200 for each column. At 493 the division still gives
// 200 and the spare pixel falls before the buttons. Rows narrower than 92 give 0, not a negative
// width.
int ShortcutRowLayout::columnWidth(int width) const {
  return std::max(0, (width - kGap - kButtonsWidth) / 2);
}

void ShortcutRowLayout::get_preferred_width_vfunc(int& minimum, int& natural) const {
  int labelMinimum = 0, labelNatural = 0, chipsMinimum = 0, chipsNatural = 0;
  if (label_) label_->get_preferred_width(labelMinimum, labelNatural);
  if (chips_) chips_->get_preferred_width(chipsMinimum, chipsNatural);
  // The reverse of columnWidth: the columns are equal, so the wider need counts twice. Needs of 70
  // and 120 ask for 240 + 92 = 332, which columnWidth turns back into 120.
  minimum = 2 * std::max(labelMinimum, chipsMinimum) + kGap + kButtonsWidth;
  natural = 2 * std::max(labelNatural, chipsNatural) + kGap + kButtonsWidth;
}

void ShortcutRowLayout::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                             int& natural) const {
  const int column = columnWidth(width);
  minimum = natural = 0;
  for (Gtk::Widget* child : {label_, chips_}) {
    if (child == nullptr || !child->get_visible()) continue;
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_height_for_width(column, childMinimum, childNatural);
    // The row is as high as its tallest visible child, each measured at the width it will really
    // get.
    natural = std::max(natural, childNatural);
  }
  if (buttons_ != nullptr && buttons_->get_visible()) {
    int childMinimum = 0, childNatural = 0;
    buttons_->get_preferred_height_for_width(kButtonsWidth, childMinimum, childNatural);
    natural = std::max(natural, childNatural);
  }
  minimum = natural;
}

void ShortcutRowLayout::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // Measured at the natural width, where each column has the full natural width of its content.
  get_preferred_height_for_width_vfunc(naturalWidth, minimum, natural);
}

void ShortcutRowLayout::get_preferred_width_for_height_vfunc(int, int& minimum,
                                                             int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void ShortcutRowLayout::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const int column = columnWidth(allocation.get_width());
  const int x = allocation.get_x();
  const int y = allocation.get_y();
  const int height = allocation.get_height();
  const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
  auto place = [&](Gtk::Widget* child, int start, int width) {
    if (child == nullptr || !child->get_visible()) return;
    int minimum = 0, natural = 0;
    child->get_preferred_height_for_width(width, minimum, natural);
    // Vertically centred in the row.
    const int childHeight = std::min(natural, height);
    // Mirrors the columns for right-to-left text: in a row of 492 the label moves from 0 to 292
    // and the buttons from 412 to 0.
    const int left = rtl ? allocation.get_width() - start - width : start;
    Gtk::Allocation box(x + left, y + (height - childHeight) / 2, width, childHeight);
    child->size_allocate(box);
  };
  place(label_, 0, column);
  place(chips_, column + kGap, column);
  place(buttons_, allocation.get_width() - kButtonsWidth, kButtonsWidth);
}

}  // namespace vv
