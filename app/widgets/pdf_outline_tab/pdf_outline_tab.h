#pragma once
// The Table of Content tab of the PDF navigation popover: the book's outline as a collapsible
// tree. Before the outline arrives, and for a book without one, it says so. Top-level entries
// show at first and deeper levels start collapsed; a tap toggles an entry and then moves the
// viewer to its destination keeping the zoom (the popover stays open). With the keyboard, Right
// and Left expand and collapse, Up and Down move, Return and Space act as a tap. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/toolkit/accessible_traits.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class PdfOutlineBranch;

// Where a failed move is reported: the message and its stack trace (the log service by default).
using PdfOutlineNavigationLogger =
    std::function<void(const std::string& message, const std::string& stackTrace)>;

class PdfOutlineTab : public Gtk::Box {
 public:
  PdfOutlineTab(PdfOutlineNotifier& outline, PdfViewerControllerHolding& holder,
                PdfOutlineNavigationLogger log = {});
  ~PdfOutlineTab() override;

  const Gtk::Label& message() const { return message_; }
  // The branches of the top-level entries (none while the text shows).
  const std::vector<PdfOutlineBranch*>& topLevel() const { return topLevel_; }

  // Moves the viewer to `destination` keeping the zoom; a failure is logged, not thrown.
  void _goToDest(const PdfDestination& destination);

 private:
  void rebuild();

  PdfOutlineNotifier& outline_;
  PdfViewerControllerHolding& holder_;
  PdfOutlineNavigationLogger log_;
  Gtk::Label message_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box* treeBox_ = nullptr;
  std::vector<PdfOutlineBranch*> topLevel_;
  sigc::connection connection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One entry and, below it, its children (built when first expanded).
class PdfOutlineBranch : public Gtk::Box {
 public:
  // `level` counts from 1 for top-level entries.
  PdfOutlineBranch(PdfOutlineTab& tab, const PdfOutlineNode& node, int level,
                   PdfOutlineBranch* parent);

  const PdfOutlineNode& node() const { return node_; }
  int level() const { return level_; }
  bool hasChildren() const { return !node_.children.empty(); }
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  void toggle() { setExpanded(!expanded_); }
  // The children's branches, once built.
  const std::vector<PdfOutlineBranch*>& children() const { return children_; }

  Gtk::Button& row() { return row_; }
  // The toggle, for entries with children.
  Gtk::Button* toggleButton() { return hasChildren() ? &toggle_ : nullptr; }
  const Gtk::Label& title() const { return title_; }
  // Whether the children show (true only once the expansion has slid fully open).
  bool childrenShown() const { return revealer_.get_child_revealed(); }

 private:
  void tap();
  bool onRowKey(GdkEventKey* event);
  void buildChildren();

  PdfOutlineTab& tab_;
  const PdfOutlineNode& node_;  // owned by the published outline, which the tab keeps
  int level_;
  PdfOutlineBranch* parent_;
  bool expanded_ = false;
  // The toggle lies over the row, so that its clicks never reach the row.
  Gtk::Overlay rowOverlay_;
  Gtk::Button row_;
  Gtk::Box rowContent_;
  Gtk::Box indent_;
  Gtk::Box slot_;
  ExpanderButton toggle_;
  MaterialIcon chevron_;
  Gtk::Label title_;
  Gtk::Revealer revealer_;
  Gtk::Box childBox_;
  std::vector<PdfOutlineBranch*> children_;
};

}  // namespace vv
