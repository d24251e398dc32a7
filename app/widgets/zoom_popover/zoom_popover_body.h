#pragma once
// The zoom popover: a percentage field, a logarithmic slider and, when the target offers them, fit
// buttons, in one row inside a speech bubble above the zoom control, drawn in the theme opposite
// the window's so that it stands out from the page. What the controls do is ZoomPopoverModel's;
// this view turns input into its calls and shows its state. UI thread only.
//
//   auto route = showPdfZoomPopover(zoomButton, controller, distributionNotifier);

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <sigc++/sigc++.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/pdf_page_distribution.h"
#include "app/navigation/zoom_target.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/toolkit/route.h"
#include "app/widgets/typing_panel/typing_panel_field.h"
#include "app/widgets/zoom_popover/zoom_popover_model.h"
#include "base/change_notifier.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

inline constexpr const char* kZoomFieldName = "pdf-zoom-field";
inline constexpr const char* kZoomSliderName = "pdf-zoom-slider";

// The zoom slider, a type of its own so that its value reads as the zoom ("150%") to screen
// readers.
class ZoomSlider : public Gtk::Scale {
 public:
  explicit ZoomSlider(const Glib::RefPtr<Gtk::Adjustment>& adjustment);
};

class ZoomPopoverBody : public Gtk::Box {
 public:
  // `target` must outlive the body.
  explicit ZoomPopoverBody(ZoomTarget& target);
  // The body keeps `target` for its own lifetime.
  explicit ZoomPopoverBody(std::unique_ptr<ZoomTarget> target);
  ~ZoomPopoverBody() override;

  const ZoomPopoverModel& model() const { return model_; }
  Gtk::Entry& field() { return entry_; }
  Gtk::Scale& slider() { return slider_; }
  // Takes the pointer over the slider: 240 x 48.
  Gtk::EventBox& sliderArea() { return sliderArea_; }
  // In the order of the target's fits; empty without fits.
  std::vector<Gtk::Button*> fitButtons() const;
  const AutoDismissTooltip* fitTooltip(size_t index) const;
  Gtk::Label& fitCaption() { return fitCaption_; }
  // The slider's accessible value: the percent it stands for.
  std::string sliderAccessibleValue();

 private:
  struct FitButton {
    std::unique_ptr<Gtk::Button> button;
    std::unique_ptr<AutoDismissTooltip> tooltip;  // destroyed before its button
  };

  void buildField();
  void buildSlider();
  // Updates what the shown state changed.
  void rebuild();
  void rebuildFits();
  void showFieldText();
  void onDragBegin(double x, double y);
  void onDragUpdate(double dx, double dy);
  void onDragEnd();
  void watchToplevel();
  void scheduleRebuildAfterFrame();

  std::unique_ptr<ZoomTarget> ownedTarget_;  // before the model, which listens to it
  ZoomPopoverModel model_;

  // Three columns, each with a caption line above it while there are fits. Boxes, so that Tab
  // goes through them in their order even before they are laid out.
  Gtk::Box row_;
  Gtk::Box fieldColumn_;
  Gtk::Box sliderColumn_;
  Gtk::Box fitColumn_;
  Gtk::Label fieldCaption_;
  Gtk::Label sliderCaption_;
  Gtk::Label fitCaption_;
  // The field: an outlined frame holding the digits and the "%" after them.
  Gtk::Box fieldFrame_;
  Gtk::Entry entry_;
  Gtk::Label suffix_;
  TypingPanelField fieldPanel_;
  bool settingFieldText_ = false;

  // The slider shows the value; the area above it takes the pointer.
  Gtk::EventBox sliderArea_;
  ZoomSlider slider_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  double dragStartX_ = 0;
  double dragStartY_ = 0;
  double lastDragDx_ = 0;
  bool tapPending_ = false;
  bool dragging_ = false;

  Gtk::Box fitRow_;
  std::vector<FitButton> fits_;
  std::vector<std::unique_ptr<Gtk::Button>> retired_;
  sigc::connection pendingRetire_;
  // (label, tooltip) of the buttons built.
  std::vector<std::pair<std::string, std::string>> builtFits_;

  int builtWindowWidth_ = -1;
  int builtWindowHeight_ = -1;
  sigc::connection toplevelConnection_;
  sigc::connection pendingRebuild_;
  std::vector<sigc::connection> connections_;
};

// Opens the popover for `target` above `anchor` in the theme opposite the one shown at the anchor.
// `target` must outlive the popover. Null when `anchor` is not inside a root overlay.
std::shared_ptr<Route> showZoomPopover(Gtk::Widget& anchor, ZoomTarget& target);

// The same for a PDF viewer: the popover owns its PdfZoomTarget. The controller and the notifier
// must outlive it.
std::shared_ptr<Route> showPdfZoomPopover(Gtk::Widget& anchor, PdfViewerController& controller,
                                          ValueNotifier<PdfPageDistribution>& distributionNotifier);

}  // namespace vv
