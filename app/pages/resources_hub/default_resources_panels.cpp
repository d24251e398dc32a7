#include "app/pages/resources_hub/default_resources_panels.h"

#include "app/services/pdf_download/pdf_document_config.h"
#include "app/widgets/download_status/pdf_download_status_icon.h"
#include "app/widgets/download_status/pdf_download_status_page.h"

namespace vv {

ResourcesHubPageDependencies withDefaultResourcesPanels(ResourcesHubPageDependencies deps) {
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
      return Gtk::make_managed<PdfDownloadStatusPage>(
          PdfDocumentConfig::forType(pdf->documentType), &service);
    };
  }
  return deps;
}

ResourcesHubPageBuilder makeResourcesHubPageBuilder(ResourcesHubPageDependencies dependencies) {
  return [deps = withDefaultResourcesPanels(std::move(dependencies))](
             const ResourcesHubPageInputs& inputs) -> Gtk::Widget* {
    return Gtk::make_managed<ResourcesHubPage>(inputs, deps);
  };
}

}  // namespace vv
