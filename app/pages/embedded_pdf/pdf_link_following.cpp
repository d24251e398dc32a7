/*
 * Turns a tapped link into either a move inside the document or a launch of an outside program. A
 * destination wins over an address, and an address goes through the mailto filter, then the scheme
 * check, then the launcher. Both branches complete the returned future with a plain value whatever
 * the outcome, so errors surface in the log and, for addresses, in onFailure.
 */
#include "app/pages/embedded_pdf/pdf_link_following.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/navigation/pdf_zoom_preserving_navigation.h"
#include "app/platform/stack_trace.h"
#include "base/error_text.h"

namespace vv {
namespace {

std::string prefixed(const std::string& text) { return kEmbeddedPdfViewPageLogPrefix + text; }

}  // namespace

std::string pdfLinkScheme(const std::string& uri) {
  const auto colon = uri.find(':');
  // A scheme needs at least one character before the colon, the first of them a letter, so ":x"
  // and "1a:x" both yield an empty string, which the openable check then refuses.
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = uri[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  std::string scheme = uri.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

bool isOpenablePdfLinkScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string pdfMailtoLinkForMailProgram(const std::string& uri) {
  std::string rest = uri.substr(uri.find(':') + 1);
  // The fragment goes first, so that a "?" inside it is not mistaken for the start of the fields.
  if (const auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash);
  const auto question = rest.find('?');
  std::string link = uri.substr(0, uri.find(':') + 1) + rest.substr(0, question);
  if (question == std::string::npos) return link;
  // The first field kept is joined with "?" and later ones with "&", wherever they stood:
  // "?attach=/x&subject=Hi&cc=ann" becomes "?subject=Hi&cc=ann".
  char separator = '?';
  size_t start = question + 1;
  while (start <= rest.size()) {
    size_t end = rest.find('&', start);
    if (end == std::string::npos) end = rest.size();
    const std::string field = rest.substr(start, end - start);
    std::string name = field.substr(0, field.find('='));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "to" || name == "cc" || name == "bcc" || name == "subject" || name == "body") {
      link += separator + field;
      separator = '&';
    }
    start = end + 1;
  }
  return link;
}

Future<bool> _launchExternalUrl(const std::string& url, UrlLauncher* launcher) {
  if (!launcher) {
    return Future<bool>::failed(
        std::make_exception_ptr(std::runtime_error("No URL launcher is available.")));
  }
  // A launcher that throws instead of returning a failed future is turned into one, so callers
  // have a single failure path.
  try {
    return launcher->launch(url);
  } catch (...) {
    return Future<bool>::failed(std::current_exception());
  }
}

Future<Unit> followPdfLink(const PdfLink& link, PdfViewerControllerHolding& holder,
                           std::function<void()> onFailure, const PdfPageServices& services) {
  Promise<Unit> done;
  if (link.destination) {
    const int page = link.destination->pageNumber;
    Future<bool> moved;
    try {
      moved = navigateToPdfDestinationKeepingZoom(holder, *link.destination);
    } catch (...) {
      moved = Future<bool>::failed(std::current_exception());
    }
    // The captures are copies because the move may finish after this function returns. A move that
    // ends in false without an error leaves no log line.
    moved.whenDone([done, services, page](const Future<bool>& result) {
      if (result.hasError()) {
        services.logLine(prefixed("unable to follow PDF link to page " + std::to_string(page) +
                                  " (" + errorText(result.error()) + ")."),
                         currentStackTrace());
      }
      done.resolve(Unit{});
    });
    return done.future();
  }
  if (!link.uri) return readyUnit();

  const std::string uri = pdfLinkScheme(*link.uri) == "mailto"
                              ? pdfMailtoLinkForMailProgram(*link.uri)
                              : *link.uri;
  auto fail = [onFailure] {
    if (onFailure) onFailure();
  };
  // Checked on the address that would really be launched, after the mailto filter has rebuilt it.
  if (!isOpenablePdfLinkScheme(pdfLinkScheme(uri))) {
    services.logLine(prefixed("refused PDF link " + uri + " (unsupported scheme)."));
    fail();
    return readyUnit();
  }
  _launchExternalUrl(uri, services.urlLauncher.get())
      .whenDone([done, services, uri, fail](const Future<bool>& launched) {
        if (launched.hasError()) {
          services.logLine(
              prefixed("unable to open PDF link " + uri + " (" + errorText(launched.error()) + ")."),
              currentStackTrace());
          fail();
        } else if (!launched.get()) {
          services.logLine(prefixed("unable to open PDF link " + uri + " (no application opened it)."));
          fail();
        }
        done.resolve(Unit{});
      });
  return done.future();
}

}  // namespace vv
