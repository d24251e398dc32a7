/*
 * Builds the fixed table behind the resources menu and finds the viewer holder for its PDF
 * entries. Two helpers turn each row into an entry, using the label as the title too, and the
 * content variant tells whether the entry shows a web page, a book or the support page, or runs an
 * action. The table is built on first use and shared by reference from then on.
 */
#include "app/navigation/resources_sub_destination.h"

#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "velvarine/build_config.h"

namespace vv {
namespace {

// The assistant service addresses its help page by the assistant's identifier.
constexpr const char* kAssistantIdentifier = "velvarine-theory";

// `index` is the place in the menu and `webIndex` the web destination, and the two are numbered
// independently: menu entry 0 has web destination 103, entry 1 has 100.
ResourcesSubDestination web(int index, std::string label, ResourcesIcon icon,
                            ResourcesIcon selectedIcon, int webIndex, std::string url,
                            std::string unavailableTitle, std::string unavailableMessage,
                            AppAction::Value action) {
  return {index,
          label,
          label,
          std::move(icon),
          std::move(selectedIcon),
          ResourcesWebViewContent{webIndex, std::move(url), std::move(unavailableTitle),
                                  std::move(unavailableMessage)},
          action};
}

// Without `filledWhenSelected` the selected icon equals the plain one; of the entries made here
// only the handbook asks for a filled one.
ResourcesSubDestination other(int index, std::string label, IconGlyph icon, bool filledWhenSelected,
                              ResourcesContent content, AppAction::Value action) {
  IconGlyph selected = filledWhenSelected ? icon.asFilled() : icon;
  return {index, label, label, icon, selected, std::move(content), action};
}

IconGlyph glyph(char32_t codePoint, bool mirrored = false) {
  return {codePoint, mirrored, false};
}

}  // namespace

// Looked up again on each call, so the content stays a plain copyable value that holds no
// reference to a viewer.
SharedPdfViewerControllerHolder& ResourcesPdfContent::controllerHolder() const {
  return pdfViewerControllerHolderFor(documentType);
}

const std::vector<ResourcesSubDestination>& resourcesSubDestinations() {
  // A function-local static: the first call builds the list, and the reference handed out stays
  // valid until the program's statics are destroyed. Rows are pushed in index order, so the entry
  // with index 6 is also at position 6; a new row in the middle shifts the numbers after it,
  // including the index constants in the header.
  static const std::vector<ResourcesSubDestination> entries = [] {
    // The paths below bring their own leading slash, so the host values must not end in one.
    const std::string community = VELVARINE_COMMUNITY_HOST;
    const std::string course = VELVARINE_COURSE_HOST;
    const std::string assistant = VELVARINE_ASSISTANT_HOST;
    const ImageIcon quillon{"assets/images/quillon.png"};
    const ImageIcon dravelin{"assets/images/dravelin_course.png"};
    std::vector<ResourcesSubDestination> list;
    // An image gets no filled variant here, so the same picture serves as plain and selected icon.
    list.push_back(web(0, "The Quillon", quillon, quillon, 103, community + "/quillon",
                       "The Quillon is unavailable",
                       "Velvarine couldn't load The Quillon right now.", AppAction::quillon));
    list.push_back(web(1, "Quillon's Classroom", glyph(0xF233), glyph(0xF233).asFilled(), 100,
                       community + "/quillon/classroom", "Quillon's Classroom is unavailable",
                       "Velvarine couldn't load Quillon's Classroom right now.",
                       AppAction::quillonClassroom));
    list.push_back(web(2, "The Brenmoor", dravelin, dravelin, 104, course + "/dashboard",
                       "The Brenmoor is unavailable",
                       "Velvarine couldn't load The Brenmoor right now.", AppAction::brenmoor));
    list.push_back(
        web(3, "Dravelin Course", glyph(0xE80C), glyph(0xE80C).asFilled(), 101,
            course + "/interval/dravelin_course_index.html", "Dravelin Course is unavailable",
            "Velvarine couldn't load the Dravelin Course right now.", AppAction::dravelinCourse));
    list.push_back(web(4, "Pennochar Concepts", glyph(0xE92C), glyph(0xE92C).asFilled(), 105,
                       course + "/courses/pennochar/", "Pennochar Concepts is unavailable",
                       "Velvarine couldn't load Pennochar Concepts right now.",
                       AppAction::pennocharConcepts));
    // The address is put together from three parts and ends in "/velvarine-theory/help".
    list.push_back(
        web(5, "AI Assistant", glyph(0xF06C), glyph(0xF06C).asFilled(), 102,
            assistant + "/" + kAssistantIdentifier + "/help", "AI Assistant is unavailable",
            "Velvarine couldn't load the AI Assistant right now.", AppAction::aiAssistant));
    // The indices 6 to 9 from here on must agree with the `kResources...Index` constants.
    list.push_back(other(6, "The Orvalis Handbook", glyph(0xEA19, true), true,
                         ResourcesPdfContent{PdfDocumentType::handbook}, AppAction::handbook));
    list.push_back(other(7, "User's Manual", glyph(0xF539), false,
                         ResourcesPdfContent{PdfDocumentType::userManual}, AppAction::userManual));
    // The content is empty because the action alone says what selecting the entry does.
    list.push_back(other(8, "Open Logs Folder", glyph(0xEEEF), false, ResourcesActionContent{},
                         AppAction::openLogsFolder));
    list.push_back(
        other(9, "Support", glyph(0xF0E2), false, ResourcesSupportContent{}, AppAction::support));
    return list;
  }();
  return entries;
}

}  // namespace vv
