#pragma once
// Following a tapped PDF link: a place in the document is shown keeping the zoom (serialised with
// the book's other moves); an http, https or mailto address opens in the desktop's application;
// every other scheme is refused. Failures are logged; for addresses, `onFailure` then tells the
// user. UI thread only.

#include <functional>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/pages/embedded_pdf/pdf_page_services.h"
#include "base/future.h"
#include "pdf/api/pdf_link.h"

namespace vv {

// The address's scheme in lower case ("" when it has none).
std::string pdfLinkScheme(const std::string& uri);
bool isOpenablePdfLinkScheme(const std::string& scheme);
// A document's "mailto:" link with only its recipients, subject and body: other fields (such as
// "attach=/etc/passwd", which some mail programs honour) and a fragment are dropped.
std::string pdfMailtoLinkForMailProgram(const std::string& uri);

// Opens `url` in the external application; false when nothing opened it. Fails when the launcher
// fails or there is none.
Future<bool> _launchExternalUrl(const std::string& url, UrlLauncher* launcher);

// Completes when the link has been handled (never fails).
Future<Unit> followPdfLink(const PdfLink& link, PdfViewerControllerHolding& holder,
                           std::function<void()> onFailure, const PdfPageServices& services);

}  // namespace vv
