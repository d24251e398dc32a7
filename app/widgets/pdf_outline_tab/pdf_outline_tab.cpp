/*
 * Turns the published outline into nested GTK rows and keeps them in step with it. A change of the
 * notifier's value throws away the whole tree and builds new top-level branches, while deeper
 * branches are built by their parent on its first expansion. Branches hold references into the
 * outline and plain pointers to one another, so they must not outlive the list they were built
 * from. Clicks and keys arrive at a branch, and navigation goes back through the tab, which
 * reports failures to the logger.
 */
#include "app/widgets/pdf_outline_tab/pdf_outline_tab.h"

#include <algorithm>

#include "app/navigation/pdf_zoom_preserving_navigation.h"
#include "app/platform/stack_trace.h"
#include "app/services/log/app_log_service.h"
#include "app/toolkit/accessible_traits.h"
#include "base/error_text.h"

namespace vv {
namespace {

constexpr int kIndentPerLevel = 16;
constexpr int kToggleSlotWidth = 24;
constexpr int kChevronSize = 18;
constexpr guint kExpandAnimationMs = 150;
constexpr const char* kRowClass = "outline-row";

}  // namespace

// ---- PdfOutlineTab ------------------------------------------------------------------------

PdfOutlineTab::PdfOutlineTab(PdfOutlineNotifier& outline, PdfViewerControllerHolding& holder,
                             PdfOutlineNavigationLogger log)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), outline_(outline), holder_(holder), log_(std::move(log)) {
  set_name("pdf-outline-tab");
  if (!log_) {
    log_ = [](const std::string& message, const std::string& trace) {
      AppLogService::instance().log(message, trace);
    };
  }
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  // Both the text and the scroller opt out of show_all, because rebuild() shows exactly one of
  // them and a show_all from a parent would bring up both.
  message_.set_no_show_all(true);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(scroller_, "Table of Content");
  scroller_.set_no_show_all(true);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  // The listener only hears later changes, so the direct call below picks up an outline that is
  // already there.
  connection_ = outline_.addListener([this] { rebuild(); });
  rebuild();
}

PdfOutlineTab::~PdfOutlineTab() {
  *alive_ = false;
  // The listener captures this, so it must not be called once the tab is gone.
  connection_.disconnect();
}

void PdfOutlineTab::rebuild() {
  // These pointers go first, as the branches they name are deleted just below.
  topLevel_.clear();
  if (treeBox_ != nullptr) {
    // Removing a managed child leaves it alive; deleting the viewport takes the tree with it.
    delete scroller_.get_child();
    treeBox_ = nullptr;
  }
  const PdfOutline& outline = outline_.value();
  // A null outline means nothing has been published yet, while an empty one means the document has
  // no entries; each gets its own text.
  if (!outline || outline->empty()) {
    message_.set_text(!outline ? "Table of content becomes available once the PDF loads."
                               : "This document has no table of content.");
    message_.show();
    scroller_.hide();
    return;
  }
  message_.hide();
  treeBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  treeBox_->set_name("pdf-outline-tree");
  // The published list is immutable and lives as long as the notifier holds it: the branches
  // point into it, and a new list rebuilds them.
  for (const PdfOutlineNode& node : *outline) {
    auto* branch = Gtk::make_managed<PdfOutlineBranch>(*this, node, 1, nullptr);
    treeBox_->pack_start(*branch, Gtk::PACK_SHRINK);
    topLevel_.push_back(branch);
  }
  // A box cannot scroll by itself, so the scrolled window wraps it in a viewport. That is why
  // get_child() gives the viewport here and in the deletion above, not treeBox_.
  scroller_.add(*treeBox_);
  // The scroller itself is left out of show_all (while the text shows); its viewport is not.
  scroller_.get_child()->show_all();
  scroller_.show();
}

// Failures come in two ways, thrown directly or delivered later through the result of the call,
// and both end in the same report function.
void PdfOutlineTab::_goToDest(const PdfDestination& destination) {
  const int page = destination.pageNumber;
  // Copied, so that report captures no tab and can still run after the tab has been destroyed.
  auto log = log_;
  auto report = [log, page](std::exception_ptr error) {
    try {
      log("PdfOutlineTab: unable to go to page " + std::to_string(page) + " (" +
              errorText(error) + ").",
          currentStackTrace(1));
    } catch (...) {
      // Nothing more to do when even the log fails.
    }
  };
  try {
    navigateToPdfDestinationKeepingZoom(holder_, destination).then(nullptr, report);
  } catch (...) {
    report(std::current_exception());
  }
}

// ---- PdfOutlineBranch ---------------------------------------------------------------------

PdfOutlineBranch::PdfOutlineBranch(PdfOutlineTab& tab, const PdfOutlineNode& node, int level,
                                   PdfOutlineBranch* parent)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      tab_(tab),
      node_(node),
      level_(level),
      parent_(parent),
      rowContent_(Gtk::ORIENTATION_HORIZONTAL, 0),
      chevron_("chevron_right", kChevronSize),
      childBox_(Gtk::ORIENTATION_VERTICAL) {
  row_.get_style_context()->add_class(kRowClass);
  row_.set_relief(Gtk::RELIEF_NONE);
  row_.set_name("outline-row-" + node_.title);
  row_.get_accessible()->set_name(node_.title);

  // Never negative, even for a level below 1.
  indent_.set_size_request(std::max(0, kIndentPerLevel * (level_ - 1)), -1);
  // Entries without children get the slot too, so their titles line up with those of siblings that
  // have a toggle.
  slot_.set_size_request(kToggleSlotWidth, -1);
  if (hasChildren()) {
    toggle_.set_name("outline-toggle-" + node_.title);
    toggle_.get_style_context()->add_class("icon");
    toggle_.get_style_context()->add_class("compact");
    toggle_.set_relief(Gtk::RELIEF_NONE);
    toggle_.set_can_focus(false);  // the row's Left and Right do this from the keyboard
    toggle_.set_valign(Gtk::ALIGN_CENTER);
    chevron_.setMirroredInRtl(true);
    toggle_.add(chevron_);
    toggle_.signal_clicked().connect([this] { toggle(); });
    toggle_.get_accessible()->set_name("Expand " + node_.title);
    // Over the row's slot: past the indent and the row's 8-pixel padding.
    toggle_.set_halign(Gtk::ALIGN_START);
    // Must follow the same sum as the indent above: at level 3 the toggle starts at 8 + 32 = 40
    // pixels.
    toggle_.set_margin_start(8 + std::max(0, kIndentPerLevel * (level_ - 1)));
    toggle_.set_size_request(kToggleSlotWidth, kToggleSlotWidth);
  }
  title_.set_text(node_.title);
  title_.set_name("outline-title-" + node_.title);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_single_line_mode(true);
  title_.set_xalign(0);
  title_.set_margin_start(4);
  if (level_ > 1) rowContent_.pack_start(indent_, Gtk::PACK_SHRINK);
  rowContent_.pack_start(slot_, Gtk::PACK_SHRINK);
  rowContent_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  row_.add(rowContent_);
  row_.signal_clicked().connect([this] { tap(); });
  // The false connects this handler ahead of the button's own, so returning true keeps the arrow
  // keys from GTK's default focus movement.
  row_.signal_key_press_event().connect(sigc::mem_fun(*this, &PdfOutlineBranch::onRowKey), false);
  rowOverlay_.add(row_);
  if (hasChildren()) rowOverlay_.add_overlay(toggle_);
  pack_start(rowOverlay_, Gtk::PACK_SHRINK);

  revealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  revealer_.set_transition_duration(kExpandAnimationMs);
  revealer_.add(childBox_);
  pack_start(revealer_, Gtk::PACK_SHRINK);
  show_all();
}

// Entries without children are turned away here, so expanded_ is never true for them. Collapsing
// only hides the child branches: they keep their own expanded state and show it again on the next
// expansion.
void PdfOutlineBranch::setExpanded(bool expanded) {
  if (!hasChildren() || expanded == expanded_) return;
  expanded_ = expanded;
  // Built before the reveal below, so that the revealer has content to slide open.
  if (expanded_) buildChildren();
  chevron_.setIcon(expanded_ ? "expand_more" : "chevron_right");
  toggle_.setExpanded(expanded_);
  toggle_.get_accessible()->set_name((expanded_ ? "Collapse " : "Expand ") + node_.title);
  revealer_.set_reveal_child(expanded_);
}

// Builds one level only; the grandchildren wait until a child is expanded. The check on children_
// keeps a second expansion from adding the same rows again.
void PdfOutlineBranch::buildChildren() {
  if (!children_.empty()) return;
  for (const PdfOutlineNode& child : node_.children) {
    // The child box owns the branch, and children_ only points to it. Passing this as the parent
    // lets Left move the focus back up.
    auto* branch = Gtk::make_managed<PdfOutlineBranch>(tab_, child, level_ + 1, this);
    childBox_.pack_start(*branch, Gtk::PACK_SHRINK);
    children_.push_back(branch);
  }
  childBox_.show();
}

void PdfOutlineBranch::tap() {
  // Does nothing for an entry without children, and an entry without a destination only toggles,
  // so a tap is valid on either kind.
  toggle();
  if (node_.destination) tab_._goToDest(*node_.destination);
}

bool PdfOutlineBranch::onRowKey(GdkEventKey* event) {
  const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
  guint key = event->keyval;
  // In a right-to-left layout the two keys trade places, so the cases below can read Right as "go
  // deeper" and Left as "go back".
  if (rtl && (key == GDK_KEY_Left || key == GDK_KEY_Right)) {
    key = key == GDK_KEY_Left ? GDK_KEY_Right : GDK_KEY_Left;
  }
  switch (key) {
    case GDK_KEY_Right:
      // The first press expands and a second one moves to the first child. On an entry without
      // children nothing happens, but the key still counts as handled.
      if (hasChildren() && !expanded_) {
        setExpanded(true);
      } else if (expanded_ && !children_.empty()) {
        children_.front()->row().grab_focus();
      }
      return true;
    case GDK_KEY_Left:
      // An open entry closes first; the focus moves to the parent only from a closed one. A closed
      // top-level entry has no parent and stays put.
      if (expanded_) {
        setExpanded(false);
      } else if (parent_ != nullptr) {
        parent_->row().grab_focus();
      }
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_Down: {
      // The rows in reading order, as far as they are shown.
      std::vector<PdfOutlineBranch*> rows;
      // A std::function rather than a plain lambda, because it has to call itself by name.
      std::function<void(const std::vector<PdfOutlineBranch*>&)> collect =
          [&](const std::vector<PdfOutlineBranch*>& branches) {
            for (PdfOutlineBranch* branch : branches) {
              rows.push_back(branch);
              // Child branches stay in children_ after a collapse, so expanded_ decides whether
              // they count. With A open over A1 and A2, followed by B, the order is A, A1, A2, B,
              // and Down on A2 goes to B.
              if (branch->expanded_) collect(branch->children_);
            }
          };
      collect(tab_.topLevel());
      const auto it = std::find(rows.begin(), rows.end(), this);
      // This row may lie under an ancestor that has been collapsed; the key is then left to GTK.
      if (it == rows.end()) return false;
      if (key == GDK_KEY_Up && it != rows.begin()) (*std::prev(it))->row().grab_focus();
      if (key == GDK_KEY_Down && std::next(it) != rows.end()) (*std::next(it))->row().grab_focus();
      // Handled even on the first or last row, where no focus moves, so the arrow does not carry
      // the focus out of the tree.
      return true;
    }
    // Return and Space pass through to the button, whose clicked signal leads to tap().
    default:
      return false;
  }
}

}  // namespace vv
