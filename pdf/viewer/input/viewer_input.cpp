#include "pdf/viewer/input/viewer_input.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

bool isHorizontal(const PdfViewerParams& params) { return params.pageAnchor == PdfPageAnchor::left; }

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

bool ViewerInput::overText(Point viewPoint) {
  auto hit = host_.pageSpaceAt(viewPoint);
  if (!hit) return false;
  const auto* text = host_.textOf(hit->first);
  return text && pdfTextHitsCharacter(*text, hit->second);
}

void ViewerInput::updateCursor(Point viewPoint) {
  if (!host_.inputReady()) return host_.setCursor(nullptr);
  if (linkAt(viewPoint)) return host_.setCursor("pointer");
  if (overText(viewPoint)) return host_.setCursor("text");
  host_.setCursor(nullptr);
}

bool ViewerInput::buttonPress(const GdkEventButton& event) {
  if (event.type != GDK_BUTTON_PRESS) return true;  // double and triple clicks add nothing
  host_.focusView();
  if (!host_.inputReady()) return false;
  const Point p{event.x, event.y};
  pressPoint_ = lastPoint_ = p;
  pressedLink_.reset();
  pressOnText_ = false;
  if (event.button == 2) {
    if (host_.inputParams().panEnabled) {
      drag_ = Drag::panning;
      host_.setCursor("grabbing");
    }
    return true;
  }
  if (event.button != 1) return false;
  drag_ = Drag::pending;
  pressedLink_ = linkAt(p);
  pressOnText_ = !pressedLink_ && overText(p);
  if (pressOnText_) {
    auto hit = host_.pageSpaceAt(p);
    const int caret = pdfTextCaretAt(*host_.textOf(hit->first), hit->second);
    host_.setSelection({hit->first, caret, caret});
  } else if (!pressedLink_) {
    host_.setSelection({});
  }
  return true;
}

bool ViewerInput::motion(const GdkEventMotion& event) {
  const Point p{event.x, event.y};
  if (drag_ == Drag::pending &&
      std::hypot(p.x - pressPoint_.x, p.y - pressPoint_.y) > kDragThreshold) {
    pressedLink_.reset();
    if (pressOnText_) {
      drag_ = Drag::selecting;
    } else if (host_.inputParams().panEnabled) {
      drag_ = Drag::panning;
      host_.setCursor("grabbing");
    } else {
      drag_ = Drag::none;
    }
  }
  switch (drag_) {
    case Drag::panning:
      host_.scrollView(lastPoint_.x - p.x, lastPoint_.y - p.y);
      break;
    case Drag::selecting:
      extendSelection(p);
      break;
    case Drag::pending:
      break;
    case Drag::none:
      updateCursor(p);
      break;
  }
  lastPoint_ = p;
  return true;
}

void ViewerInput::extendSelection(Point viewPoint) {
  PdfTextSelection selection = host_.selection();
  if (selection.page < 0) return;
  const auto* text = host_.textOf(selection.page);
  if (!text) return;
  auto hit = host_.pageSpaceAt(viewPoint);
  if (hit && hit->first == selection.page) {
    selection.focus = pdfTextCaretAt(*text, hit->second);
  } else {
    // Outside the page the selection runs to the page's start or end.
    const bool before = viewPoint.y < pressPoint_.y ||
                        (isHorizontal(host_.inputParams()) && viewPoint.x < pressPoint_.x);
    selection.focus = before ? 0 : static_cast<int>(text->text.size());
  }
  host_.setSelection(selection);
}

bool ViewerInput::buttonRelease(const GdkEventButton& event) {
  const Point p{event.x, event.y};
  if (drag_ == Drag::pending && pressedLink_) {
    const auto link = *pressedLink_;
    pressedLink_.reset();
    drag_ = Drag::none;
    if (const auto& tap = host_.inputParams().onLinkTap) tap(link);
    return true;
  }
  drag_ = Drag::none;
  updateCursor(p);
  return true;
}

void ViewerInput::leave() {
  if (drag_ == Drag::none) host_.setCursor(nullptr);
}

bool ViewerInput::scroll(const GdkEventScroll& event) {
  if (!host_.inputReady()) return false;
  double dx = 0, dy = 0;
  switch (event.direction) {
    case GDK_SCROLL_UP: dy = -1; break;
    case GDK_SCROLL_DOWN: dy = 1; break;
    case GDK_SCROLL_LEFT: dx = -1; break;
    case GDK_SCROLL_RIGHT: dx = 1; break;
    case GDK_SCROLL_SMOOTH: dx = event.delta_x, dy = event.delta_y; break;
  }
  const auto& params = host_.inputParams();
  if (event.state & GDK_CONTROL_MASK) {
    if (!params.scaleEnabled || dy == 0) return true;
    const double zoom = std::clamp(host_.inputZoom() * std::pow(kWheelZoomFactor, -dy),
                                   host_.inputMinZoom(), PdfViewerController::kMaxScale);
    host_.zoomAtViewPoint({event.x, event.y}, zoom);
    return true;
  }
  const bool sideways = params.scrollHorizontallyByMouseWheel || (event.state & GDK_SHIFT_MASK);
  if (sideways && dx == 0) std::swap(dx, dy);
  const Size view = host_.inputViewSize();
  host_.scrollView(dx * params.scrollByMouseWheel * view.width,
                   dy * params.scrollByMouseWheel * view.height);
  return true;
}

bool ViewerInput::keyPress(const GdkEventKey& event) {
  const auto& params = host_.inputParams();
  if (params.onKey) {
    if (auto claimed = params.onKey(event); claimed && *claimed) return true;
  }
  const bool ctrl = event.state & GDK_CONTROL_MASK;
  const bool alt = event.state & GDK_MOD1_MASK;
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
  const double pageStep = std::max(step, (horizontal ? view.width : view.height) - step);
  const bool shift = event.state & GDK_SHIFT_MASK;
  auto page = [&](double direction) {
    horizontal ? host_.scrollView(direction * pageStep, 0)
               : host_.scrollView(0, direction * pageStep);
  };
  switch (event.keyval) {
    case GDK_KEY_Up: case GDK_KEY_KP_Up: host_.scrollView(0, -step); return true;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: host_.scrollView(0, step); return true;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: host_.scrollView(-step, 0); return true;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: host_.scrollView(step, 0); return true;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: page(-1); return true;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: page(1); return true;
    case GDK_KEY_space: page(shift ? -1 : 1); return true;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: host_.scrollToEdge(false); return true;
    case GDK_KEY_End: case GDK_KEY_KP_End: host_.scrollToEdge(true); return true;
    default: return false;
  }
}

void ViewerInput::pinchBegin() { pinchStartZoom_ = host_.inputZoom(); }

void ViewerInput::pinchScale(double scale, Point centre) {
  if (!host_.inputReady() || !host_.inputParams().scaleEnabled || !(scale > 0)) return;
  host_.zoomAtViewPoint(centre, std::clamp(pinchStartZoom_ * scale, host_.inputMinZoom(),
                                           PdfViewerController::kMaxScale));
}

}  // namespace vv
