/*
 * Turns GDK pointer, wheel and key events into calls on the host. A press sets the drag state,
 * motion moves it on, and a release acts on the state it finds and resets it, so one press ends as
 * a link click, a plain click, a pan or a selection. Page text and links may still be loading when
 * an event arrives; a null from the host means "nothing yet", and a later event tries again.
 * Handlers return true for events they consume and false for those left to others.
 */
#include "pdf/viewer/input/viewer_input.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

bool isHorizontal(const PdfViewerParams& params) {
  return params.pageAnchor == PdfPageAnchor::left;
}

bool isShiftKey(guint keyval) {
  return keyval == GDK_KEY_Shift_L || keyval == GDK_KEY_Shift_R;
}

}  // namespace

std::optional<PdfLink> ViewerInput::linkAt(Point viewPoint) {
  auto hit = host_.pageSpaceAt(viewPoint);
  if (!hit) return std::nullopt;
  const auto* links = host_.linksOf(hit->first);
  if (!links) return std::nullopt;
  for (const auto& link : *links) {
    if (link.rect.contains(hit->second)) return link;
  }
  return std::nullopt;
}

// A link wins over text, so Shift over a link still shows the pointer hand. Until the page's text
// has arrived, Shift shows the default cursor.
void ViewerInput::updateCursor(Point viewPoint, bool shift) {
  if (!host_.inputReady()) return host_.setCursor(nullptr);
  auto hit = host_.pageSpaceAt(viewPoint);
  // The text under the pointer loads ahead, so that a double click or Shift+drag finds it.
  const PdfPageText* text = hit ? host_.textOf(hit->first) : nullptr;
  if (linkAt(viewPoint)) return host_.setCursor("pointer");
  if (shift && text && pdfTextHitsCharacter(*text, hit->second)) return host_.setCursor("text");
  host_.setCursor(nullptr);
}

bool ViewerInput::buttonPress(const GdkEventButton& event) {
  const Point p{event.x, event.y};
  const bool shift = event.state & GDK_SHIFT_MASK;
  if (event.type == GDK_2BUTTON_PRESS || event.type == GDK_3BUTTON_PRESS) {
    // These events follow an ordinary press that has already set up a drag. They are consumed even
    // when nothing gets selected, and that drag then simply goes on.
    if (event.button != 1 || shift || !host_.inputReady() || !lastReleaseWasClick_) return true;
    // The single press just before it stays a drag (or a link's click) unless text is selected.
    if (selectAround(p, event.type == GDK_3BUTTON_PRESS)) {
      // Without this the coming release would still see a pending click and clear the selection
      // just made, or report the link under the pointer.
      drag_ = Drag::none;
      pressedLink_.reset();
    }
    return true;
  }
  if (event.type != GDK_BUTTON_PRESS) return true;
  // Catching a gliding page and taking the keyboard happen for every button, even before the
  // viewer is ready.
  host_.stopFling();
  host_.focusView();
  if (!host_.inputReady()) return false;
  pressPoint_ = lastPoint_ = p;
  pressedLink_.reset();
  velocity_.reset();
  // The press is the first velocity sample, so a quick flick with few motion events still has a
  // starting point to measure from.
  velocity_.add(event.time, p);
  if (event.button == 2) {
    if (host_.inputParams().panEnabled) {
      drag_ = Drag::panning;
      host_.setCursor("grabbing");
    }
    return true;
  }
  if (event.button != 1) return false;
  if (shift) {
    startSelection(p);
    return true;
  }
  drag_ = Drag::pending;
  // The link is kept from the press, so a release a few pixels off it still reports it as long as
  // the travel stays within the threshold.
  pressedLink_ = linkAt(p);
  return true;
}

void ViewerInput::startSelection(Point viewPoint) {
  auto hit = host_.pageSpaceAt(viewPoint);
  if (!hit) {
    // A Shift+press outside every page selects nothing and does not pan either.
    drag_ = Drag::none;
    return;
  }
  drag_ = Drag::selecting;
  selectionPage_ = hit->first;
  selectionStart_ = hit->second;
  // Shift+click on the page holding a selection moves its free end, as in text editors.
  const PdfTextSelection& current = host_.selection();
  // Without an anchor, extendSelection() derives one from selectionStart_ as soon as the page's
  // text is there. A selection on another page is replaced rather than extended, since a selection
  // lies within one page.
  selectionAnchor_.reset();
  if (!current.isEmpty() && current.page == hit->first) selectionAnchor_ = current.anchor;
  host_.setCursor("text");
  extendSelection(viewPoint);
}

void ViewerInput::extendSelection(Point viewPoint) {
  const auto* text = host_.textOf(selectionPage_);
  if (!text) return;  // it is on its way; the next motion selects
  // The anchor comes from the press position, not from the current one, so text that loads in
  // mid-drag still gives a selection from where the drag began. Once set, it stays for the whole
  // drag.
  if (!selectionAnchor_) selectionAnchor_ = pdfTextCaretAt(*text, selectionStart_);
  int focus = 0;
  auto hit = host_.pageSpaceAt(viewPoint);
  if (hit && hit->first == selectionPage_) {
    focus = pdfTextCaretAt(*text, hit->second);
  } else {
    // Outside the page the selection runs to the page's start or end.
    const bool before = isHorizontal(host_.inputParams()) ? viewPoint.x < pressPoint_.x
                                                          : viewPoint.y < pressPoint_.y;
    // Before and after are judged against the press point. On a page of 500 characters, leaving it
    // below the press gives focus 500, leaving it above gives 0.
    focus = before ? 0 : static_cast<int>(text->text.size());
  }
  host_.setSelection({selectionPage_, *selectionAnchor_, focus});
}

bool ViewerInput::selectAround(Point viewPoint, bool wholeLine) {
  auto hit = host_.pageSpaceAt(viewPoint);
  if (!hit) return false;
  const auto* text = host_.textOf(hit->first);
  // The text was asked for by this call; returning false leaves the press as it was, and the user
  // can double-click again.
  if (!text) return false;
  const int index = pdfTextCharacterAt(*text, hit->second);
  if (index < 0) return false;
  const auto [first, last] =
      wholeLine ? pdfTextLineAround(*text, index) : pdfTextWordAround(*text, index);
  host_.setSelection({hit->first, first, last});
  return true;
}

bool ViewerInput::motion(const GdkEventMotion& event) {
  const Point p{event.x, event.y};
  hoverPoint_ = p;
  if (drag_ == Drag::pending &&
      std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) > kDragThreshold) {
    // From here on the press is no click, so the release must not report the link.
    pressedLink_.reset();
    if (host_.inputParams().panEnabled) {
      drag_ = Drag::panning;
      host_.setCursor("grabbing");
    } else {
      drag_ = Drag::none;
    }
  }
  switch (drag_) {
    case Drag::panning:
      // Last minus current makes the content follow the pointer: moving 10 to the right scrolls by
      // -10.
      host_.scrollView(lastPoint_.x - p.x, lastPoint_.y - p.y);
      velocity_.add(event.time, p);
      break;
    case Drag::selecting:
      extendSelection(p);
      break;
    case Drag::pending:
      // The travel below the threshold counts once the pan starts: the page stays under the
      // pointer from the press on.
      return true;
    case Drag::none:
      updateCursor(p, event.state & GDK_SHIFT_MASK);
      break;
  }
  lastPoint_ = p;
  return true;
}

void ViewerInput::endPan(uint32_t time) {
  const Point v = velocity_.velocity(time);
  const double speed = std::hypot(v.x, v.y);
  // Written as a negation so that a NaN speed is turned away too.
  if (!(speed >= kMinFlingSpeed)) return;
  // Both axes shrink by the same factor, which keeps the direction: a release at 16000 is scaled
  // by 0.5 to 8000.
  const double scale = std::min(1.0, kMaxFlingSpeed / speed);
  host_.startFling({v.x * scale, v.y * scale});
}

bool ViewerInput::buttonRelease(const GdkEventButton& event) {
  const Point p{event.x, event.y};
  const Drag drag = drag_;
  // The state is reset before the link hook or the host is called, so input that arrives from
  // within them starts afresh.
  drag_ = Drag::none;
  // Drag::none counts as a click because a double click that selected a word leaves that state;
  // otherwise the triple press after it would be ignored.
  if (event.button == 1) lastReleaseWasClick_ = drag == Drag::pending || drag == Drag::none;
  if (drag == Drag::pending && event.button == 1) {
    if (pressedLink_) {
      // The copy outlives the reset, so the hook gets a link that no longer depends on the member.
      // Returning here keeps the selection.
      const auto link = *pressedLink_;
      pressedLink_.reset();
      if (const auto& tap = host_.inputParams().onLinkTap) tap(link);
      return true;
    }
    // A plain click lets go of the selection.
    host_.setSelection({});
  } else if (drag == Drag::panning) {
    endPan(event.time);
  }
  updateCursor(p, event.state & GDK_SHIFT_MASK);
  return true;
}

void ViewerInput::leave() {
  hoverPoint_.reset();
  // In a drag the cursor stays, as the pointer may leave the view and come back with the button
  // held.
  if (drag_ == Drag::none) host_.setCursor(nullptr);
}

bool ViewerInput::scroll(const GdkEventScroll& event) {
  if (!host_.inputReady()) return false;
  host_.stopFling();
  double dx = 0, dy = 0;
  switch (event.direction) {
    case GDK_SCROLL_UP:
      dy = -1;
      break;
    case GDK_SCROLL_DOWN:
      dy = 1;
      break;
    case GDK_SCROLL_LEFT:
      dx = -1;
      break;
    case GDK_SCROLL_RIGHT:
      dx = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      dx = event.delta_x, dy = event.delta_y;
      break;
  }
  const auto& params = host_.inputParams();
  if (event.state & GDK_CONTROL_MASK) {
    // Ctrl+wheel is consumed even when zooming is off or the turn is purely sideways, so it never
    // scrolls instead.
    if (!params.scaleEnabled || dy == 0) return true;
    // A notch up (dy -1) multiplies the zoom by 1.2, a notch down divides it by 1.2, and the
    // fractional deltas of smooth scrolling give the matching part of a step. std::clamp needs the
    // minimum zoom to be no greater than kMaxScale.
    const double zoom = std::clamp(host_.inputZoom() * std::pow(kWheelZoomFactor, -dy),
                                   host_.inputMinZoom(), PdfViewerController::kMaxScale);
    host_.zoomAtViewPoint({event.x, event.y}, zoom);
    return true;
  }
  // The plain wheel turns along the layout: sideways only in horizontal layouts (or with Shift).
  const bool sideways = params.scrollHorizontallyByMouseWheel || (event.state & GDK_SHIFT_MASK);
  // Only a purely vertical turn is redirected; a touchpad's own sideways movement keeps its axes.
  if (sideways && dx == 0) std::swap(dx, dy);
  const Size view = host_.inputViewSize();
  // A notch covers a share of the view along its axis: with scrollByMouseWheel at 0.1 and a view
  // 800 high, it scrolls 80.
  host_.scrollView(dx * params.scrollByMouseWheel * view.width,
                   dy * params.scrollByMouseWheel * view.height);
  return true;
}

bool ViewerInput::keyPress(const GdkEventKey& event) {
  if (isShiftKey(event.keyval)) {
    // Shift is passed explicitly because the state of a key event describes the modifiers from
    // before that event.
    if (hoverPoint_ && drag_ == Drag::none) updateCursor(*hoverPoint_, true);
    return false;
  }
  const auto& params = host_.inputParams();
  // The hook runs ahead of the navigation and readiness checks, so it sees keys even when those
  // are off. An empty or false answer lets the built-in handling go on.
  if (params.onKey) {
    if (auto claimed = params.onKey(event); claimed && *claimed) {
      host_.stopFling();
      return true;
    }
  }
  const bool ctrl = event.state & GDK_CONTROL_MASK;
  const bool alt = event.state & GDK_MOD1_MASK;
  // Copy and select-all work with keyboard navigation switched off. Other Ctrl keys go back
  // unhandled, so Ctrl with an arrow does not scroll.
  if (ctrl && !alt) {
    switch (event.keyval) {
      case GDK_KEY_a:
      case GDK_KEY_A:
        host_.selectAllOfCurrentPage();
        return true;
      case GDK_KEY_c:
      case GDK_KEY_C:
      case GDK_KEY_Insert:
        host_.copySelection();
        return true;
      default:
        return false;
    }
  }
  if (!params.enableKeyboardNavigation || !host_.inputReady() || alt) return false;
  const double step = params.scrollByArrowKey;
  const Size view = host_.inputViewSize();
  const bool horizontal = isHorizontal(params);
  // A page turn keeps one arrow step of overlap: a view of 800 with a step of 50 moves 750. In a
  // view of 60 the difference is only 10, so the step of 50 is used.
  const double pageStep = std::max(step, (horizontal ? view.width : view.height) - step);
  const bool shift = event.state & GDK_SHIFT_MASK;
  auto scroll = [&](double dx, double dy) {
    host_.stopFling();
    host_.scrollView(dx, dy);
  };
  auto page = [&](double direction) {
    horizontal ? scroll(direction * pageStep, 0) : scroll(0, direction * pageStep);
  };
  switch (event.keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      scroll(0, -step);
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      scroll(0, step);
      return true;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      scroll(-step, 0);
      return true;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      scroll(step, 0);
      return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      page(-1);
      return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      page(1);
      return true;
    case GDK_KEY_space:
      page(shift ? -1 : 1);
      return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      host_.stopFling();
      host_.scrollToEdge(false);
      return true;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      host_.stopFling();
      host_.scrollToEdge(true);
      return true;
    default:
      return false;
  }
}

bool ViewerInput::keyRelease(const GdkEventKey& event) {
  if (isShiftKey(event.keyval) && hoverPoint_ && drag_ == Drag::none) {
    updateCursor(*hoverPoint_, false);
  }
  return false;
}

void ViewerInput::pinchBegin() {
  host_.stopFling();
  // Gesture scales are relative to the start, so each one multiplies this stored zoom; using the
  // current zoom would compound them. Starting at 1.5, a scale of 2 gives 3 however many events
  // came between.
  pinchStartZoom_ = host_.inputZoom();
}

void ViewerInput::pinchScale(double scale, Point centre) {
  if (!host_.inputReady() || !host_.inputParams().scaleEnabled || !(scale > 0)) return;
  host_.zoomAtViewPoint(centre, std::clamp(pinchStartZoom_ * scale, host_.inputMinZoom(),
                                           PdfViewerController::kMaxScale));
}

}  // namespace vv
