/*
 * Joins a book's holder, settings and theme into one live viewer with overlays. Changes of layout,
 * theme or visibility all take the same path: the parameters are built afresh from the current
 * state and handed to the existing viewer, which is not recreated. Search changes only cause a
 * repaint. A refused path ends construction early, with a banner and no viewer, indicator or
 * subscriptions.
 */
#include "app/pages/embedded_pdf/embedded_pdf_viewer_part.h"

#include <stdexcept>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/navigation/argument_error.h"
#include "app/pages/embedded_pdf/handbook_pdf_viewer_params.h"
#include "app/pages/embedded_pdf/pdf_banners.h"
#include "app/pages/embedded_pdf/pdf_file_paths.h"
#include "app/pages/embedded_pdf/pdf_link_following.h"
#include "app/pages/embedded_pdf/pdf_page_reading.h"
#include "app/platform/stack_trace.h"
#include "app/theme/app_theme.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/widgets/page_indicator/handbook_page_indicator_overlay.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"

namespace vv {
namespace {

// Without a theme provider the light scheme is built anew at each call.
ColorScheme colorSchemeOf(ThemeCssProvider* theme) {
  return theme ? theme->theme().colorScheme : buildAppTheme(Brightness::light).colorScheme;
}

}  // namespace

EmbeddedPdfViewerPart::EmbeddedPdfViewerPart(const EmbeddedPdfViewPageContext& context,
                                             std::string filePath, PdfDocumentConfig config,
                                             PdfViewerControllerHolding& holder)
    : context_(context),
      filePath_(std::move(filePath)),
      config_(std::move(config)),
      holder_(holder) {
  // This check precedes the settings check, so a refused path shows the banner even when the
  // navigation settings are missing.
  if (!isAbsolutePdfFilePath(filePath_)) {
    context_.services.report(
        std::make_exception_ptr(
            ArgumentError("EmbeddedPdfViewPage requires an absolute filesystem path.", "filePath")),
        currentStackTrace(), "while preparing PDF file " + filePath_);
    errorBanner_ = std::make_unique<PdfErrorBanner>(filePath_, config_);
    add(*errorBanner_);
    return;
  }
  if (!context_.navigationSettings) {
    throw std::logic_error("EmbeddedPdfViewerPart needs the PDF navigation settings.");
  }
  isVisible_ = PdfViewerVisibilityScope::isVisibleOf(
      context_.visibility,
      [this] {
        const bool visible = PdfViewerVisibilityScope::isVisibleNowOf(context_.visibility);
        if (visible == isVisible_) return;
        // The new value is stored before the rebuild because currentParams() reads it to decide
        // whether rendering is active.
        isVisible_ = visible;
        rebuildViewer();
      },
      &visibilityConnection_);

  // The holder exposes a general controller, while the viewer takes the GTK one. The pointer form
  // of the cast yields null for another kind instead of throwing.
  auto* controller = dynamic_cast<GtkPdfViewerController*>(&holder_.controller());
  viewer_ = std::make_unique<PdfViewer>(filePath_, currentParams(), controller);
  letScreenReadersReadPages(*viewer_, config_.title);
  add(*viewer_);
  viewer_->show();

  indicator_ = std::make_unique<HandbookPageIndicatorOverlay>(
      *context_.navigationSettings, holder_.controller(), holder_.pageSettled());
  add_overlay(*indicator_);
  set_overlay_pass_through(*indicator_, true);
  indicator_->show();
  add_overlay(message_);
  // The message is only read: clicks and the wheel go on to the viewer beneath it.
  set_overlay_pass_through(message_, true);

  distributionConnection_ =
      PdfNavigationSessionState::of(config_.type).pageDistributionNotifier().addListener([this] {
        rebuildViewer();
      });
  if (context_.theme) {
    themeConnection_ =
        context_.theme->signalThemeChanged().connect([this](const AppTheme&) { rebuildViewer(); });
  }
  searcherConnection_ = holder_.textSearcherListenable().addListener([this] { followSearcher(); });
  // The subscription reports later changes only, so a searcher that already exists is picked up by
  // this direct call.
  followSearcher();
}

// The flag is cleared first, so a link failure reported from here on returns before it touches the
// message label. The connections follow because their slots capture `this`.
EmbeddedPdfViewerPart::~EmbeddedPdfViewerPart() {
  *alive_ = false;
  distributionConnection_.disconnect();
  visibilityConnection_.disconnect();
  themeConnection_.disconnect();
  searcherConnection_.disconnect();
  matchesConnection_.disconnect();
}

// Reads visibility, theme and page layout at the moment of the call, so whoever changes one of
// them only has to call rebuildViewer(). The link handler may capture `this` because the part owns
// the viewer that keeps it.
PdfViewerParams EmbeddedPdfViewerPart::currentParams() {
  PdfImageCacheBudget& budget =
      context_.sharedImageBudget ? *context_.sharedImageBudget : sharedPdfImageCacheBudget();
  const ColorScheme scheme = colorSchemeOf(context_.theme);
  PdfViewerParams params = handbookPdfViewerParams(
      holder_, config_, filePath_, budget, isVisible_, pdfLinkColor(scheme),
      context_.imageCacheBytes, [this](const PdfLink& link) { linkTapped(link); },
      PdfNavigationSessionState::of(config_.type).pageDistribution(), context_.services);
  params.focusColor = pdfFocusColor(scheme);
  return params;
}

void EmbeddedPdfViewerPart::rebuildViewer() {
  if (viewer_) viewer_->setParams(currentParams());
}

void EmbeddedPdfViewerPart::followSearcher() {
  // The match listener belongs to one particular searcher, so it is dropped before the holder is
  // asked for the current one.
  matchesConnection_.disconnect();
  if (auto searcher = holder_.textSearcher()) {
    matchesConnection_ = searcher->addListener([this] {
      if (viewer_) viewer_->repaint();
    });
  }
  // Repaints even when there is no searcher now, so that highlights of the previous one disappear.
  if (viewer_) viewer_->repaint();
}

void EmbeddedPdfViewerPart::linkTapped(const PdfLink& link) {
  // The host is taken now: the message goes where the tap happened.
  PdfPageMessageHost host = context_.messageHost;
  // A link may fail after the part is gone. The callback therefore holds a weak reference: locking
  // it fails once the part is destroyed, and the flag reads false while it is being destroyed.
  std::weak_ptr<bool> alive = alive_;
  PdfViewerVisibilityScope* visibility = context_.visibility;
  followPdfLink(
      link, holder_,
      [this, alive, host, visibility] {
        auto live = alive.lock();
        // Visibility is read when the failure arrives, not at the tap, so a user who has left the
        // page in the meantime gets no message. The lifetime test has to come first, since
        // `message_` below belongs to the part.
        if (!live || !*live || !PdfViewerVisibilityScope::isVisibleNowOf(visibility)) return;
        if (host) {
          host(kPdfLinkFailedMessage, kPdfLinkFailedMessageDuration);
        } else {
          message_.show(kPdfLinkFailedMessage, kPdfLinkFailedMessageDuration);
        }
      },
      context_.services);
}

}  // namespace vv
