/*
 * Completes the resources hub's set of builders: one the caller supplied is kept, and an empty one
 * gets a function that makes the program's own view. These functions run later, when the hub
 * builds a panel, so those that need the services capture their own copy. They return null for an
 * entry of the wrong kind, and the hub then shows its titled panel. Web and support pages go on
 * following the hub's notifiers after they are built.
 */
#include "app/pages/resources_hub/default_resources_panels.h"

#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"
#include "app/pages/support/support_page.h"
#include "app/pages/web_view/embedded_web_view_page.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/support_email/support_email_service.h"
#include "app/widgets/download_status/pdf_download_status_icon.h"
#include "app/widgets/download_status/pdf_download_status_page.h"

namespace vv {

ResourcesHubPageDependencies withDefaultResourcesPanels(ResourcesHubPageDependencies deps,
                                                        ResourcesPanelServices services) {
  if (!deps.downloadStatusIconBuilder) {
    deps.downloadStatusIconBuilder = [](Gtk::Widget& icon, PdfDownloadService& service) {
      return Gtk::make_managed<PdfDownloadStatusIcon>(icon, &service);
    };
  }
  if (!deps.downloadStatusPageBuilder) {
    deps.downloadStatusPageBuilder = [](const ResourcesSubDestination& entry,
                                        PdfDownloadService& service) -> Gtk::Widget* {
      const auto* pdf = std::get_if<ResourcesPdfContent>(&entry.content);
      if (pdf == nullptr) return nullptr;
      return Gtk::make_managed<PdfDownloadStatusPage>(PdfDocumentConfig::forType(pdf->documentType),
                                                      &service);
    };
  }
  // Without navigation settings the builder stays empty, and the hub shows a cached book as a
  // titled panel.
  if (!deps.pdfPageBuilder && services.pdfNavigationSettings != nullptr) {
    deps.pdfPageBuilder = [services](const std::string& cachedPath,
                                     const ResourcesSubDestination& entry,
                                     PdfViewerVisibilityScope& visibility) -> Gtk::Widget* {
      const auto* pdf = std::get_if<ResourcesPdfContent>(&entry.content);
      if (pdf == nullptr) return nullptr;
      PdfViewerControllerHolding* holder = pdfViewerControllerHolderIfAvailable(pdf->documentType);
      // The page takes the holder by reference, so a book without one gets no PDF page.
      if (holder == nullptr) return nullptr;
      EmbeddedPdfViewPageContext context;
      context.visibility = &visibility;
      context.navigationSettings = services.pdfNavigationSettings;
      context.theme = services.theme;
      context.services.urlLauncher = services.urlLauncher;
      context.messageHost = services.showMessage;
      return Gtk::make_managed<EmbeddedPdfViewPage>(
          cachedPath, PdfDocumentConfig::forType(pdf->documentType), *holder, context);
    };
  }
  if (!deps.webPageBuilder) {
    deps.webPageBuilder = [services](const ResourcesWebPanelInputs& inputs) -> Gtk::Widget* {
      const auto* web = std::get_if<ResourcesWebViewContent>(&inputs.entry->content);
      if (web == nullptr) return nullptr;
      EmbeddedWebViewPageConfig config;
      config.destinationId = inputs.webDestinationIndex;
      config.navigationGeneration = inputs.generation;
      config.url = web->url;
      config.title = web->unavailableTitle;
      config.description = web->unavailableMessage;
      // This is only the state at build time, with a missing notifier counting as inactive; later
      // changes arrive through the listener below.
      config.active = inputs.isActive != nullptr && inputs.isActive->value();
      config.onNavigationStateChanged = inputs.onWebViewNavigationStateChanged;
      config.destinationLabel = inputs.entry->label;
      config.onGoBack = inputs.onReturn;
      // The page gets a bare pointer to the launcher; the shared pointer in this builder's
      // captured services is what holds on to it.
      auto* page =
          Gtk::make_managed<EmbeddedWebViewPage>(std::move(config), services.urlLauncher.get());
      // The notifier's address is copied out because the hub passes `inputs` as a local that is
      // gone when the listener runs.
      if (ValueNotifier<bool>* active = inputs.isActive) {
        // The page is trackable: the connection ends with whichever goes first.
        active->addListener(
            sigc::track_obj([page, active] { page->setActive(active->value()); }, *page));
      }
      // The hub's setInputs() changes this notifier, so the page learns a new generation without
      // being built again.
      if (ValueNotifier<int>* generation = inputs.generationNotifier) {
        generation->addListener(sigc::track_obj(
            [page, generation] { page->setNavigationGeneration(generation->value()); }, *page));
      }
      return page;
    };
  }
  if (!deps.supportPageBuilder) {
    deps.supportPageBuilder = [services](ValueNotifier<bool>& isActive,
                                         std::function<bool()> focusSupportMenuButton) {
      // The fallback service is asked for when the support page is built, not when the defaults
      // are filled in.
      SupportEmailService& service = services.supportEmail != nullptr
                                         ? *services.supportEmail
                                         : SupportEmailService::instance();
      auto* page = Gtk::make_managed<SupportPage>(service, isActive.value(),
                                                  std::move(focusSupportMenuButton));
      // `isActive` is a parameter of this call, so the listener captures the address of the
      // notifier it refers to, which the hub keeps in its panel state.
      ValueNotifier<bool>* active = &isActive;
      active->addListener(
          sigc::track_obj([page, active] { page->setActive(active->value()); }, *page));
      return page;
    };
  }
  return deps;
}

}  // namespace vv
