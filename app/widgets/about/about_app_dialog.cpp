/*
 * Builds the about dialog and opens it as a route above the page, one at a time. The dialog asks
 * for the legal texts while it is constructed, but makes the libraries tab, which loads its own
 * licenses, only when that tab is first shown. Results arrive through futures, and their callbacks
 * check a weak copy of alive_ before they touch the widgets. The search shortcut goes through
 * searchRequest_: the dialog raises the request, and the tab consumes it once it has packages to
 * list.
 */
#include "app/widgets/about/about_app_dialog.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stylecontext.h>

#include "app/constants/app_assets.h"
#include "app/controllers/search/gtk/highlighted_text.h"
#include "app/controllers/search/list_text_filter.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/platform/package_info.h"
#include "app/services/log/debug_print.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "app/toolkit/route_placement.h"
#include "app/widgets/about/about_assets.h"
#include "app/widgets/icon/icon_button.h"
#include "app/widgets/icon/material_icon.h"
#include "app/widgets/update_notice/update_available_insert.h"
#include "base/error_text.h"
#include "plugins/api/url_launcher.h"
#include "velvarine/build_config.h"

namespace vv {
namespace {

constexpr char32_t kInfoIcon = 0xE88E;
constexpr char32_t kCloseIcon = 0xE5CD;
constexpr char32_t kHistoryIcon = 0xE889;
constexpr char32_t kChevronIcon = 0xE5CC;
constexpr char32_t kBackIcon = 0xE5C4;

constexpr const char* kDeveloperLine = "Made by the Velvarine team for the students of the course.";
constexpr const char* kCopyrightLine = "© 2026 the Velvarine authors. Free software under the GNU AGPL.";

// One flag for the whole process, read and written without a lock. It is set before the dialog is
// built and cleared when its route closes or the dialog is destroyed.
bool showing = false;

void addClass(Gtk::Widget& widget, const std::string& name) {
  widget.get_style_context()->add_class(name);
}

// A managed label, so the container it is packed into owns it. GTK centres label text by default,
// hence the alignment of 0. Breaking inside words when needed keeps one long word, such as a web
// address, from forcing the dialog wider.
Gtk::Label* label(const std::string& text, TextRole role, bool wrap = true) {
  auto* result = Gtk::make_managed<Gtk::Label>(text);
  result->set_xalign(0);
  if (wrap) {
    result->set_line_wrap(true);
    result->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  addClass(*result, std::string(textRoleCssClass(role)));
  return result;
}

std::string spansMarkup(const std::vector<LegalSpan>& spans) {
  std::string markup;
  for (const LegalSpan& span : spans) {
    // Escaped before the tags go round it: an ampersand or angle bracket in the text would
    // otherwise be read as markup, and Pango would reject the line. A span that is both italic and
    // bold gets the italic tag inside the bold one.
    std::string text = Glib::Markup::escape_text(span.text);
    if (span.italic) text = "<i>" + text + "</i>";
    if (span.bold) text = "<b>" + text + "</b>";
    markup += text;
  }
  return markup;
}

// Styles a label the caller owns and hands it back, so that it can be added in the same expression
// and its text replaced later.
Gtk::Widget* centredMessage(Gtk::Label& message, const std::string& text) {
  message.set_text(text);
  message.set_line_wrap(true);
  message.set_justify(Gtk::JUSTIFY_CENTER);
  message.set_valign(Gtk::ALIGN_CENTER);
  message.set_halign(Gtk::ALIGN_CENTER);
  addClass(message, std::string(textRoleCssClass(TextRole::bodyLarge)));
  addClass(message, css::kVariantText);
  return &message;
}

Gtk::Widget* spinner() {
  auto* spin = Gtk::make_managed<Gtk::Spinner>();
  spin->set_size_request(32, 32);
  spin->set_halign(Gtk::ALIGN_CENTER);
  spin->set_valign(Gtk::ALIGN_CENTER);
  spin->start();
  return spin;
}

}  // namespace

// ---- Legal text ------------------------------------------------------------------------------

LegalText::LegalText(const std::string& text) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  for (const LegalBlock& block : parseLegalText(text)) {
    Gtk::Label* line = nullptr;
    switch (block.kind) {
      case LegalBlock::Kind::title:
        line = label("", TextRole::titleMedium);
        line->set_margin_bottom(12);
        break;
      case LegalBlock::Kind::subtitle:
        line = label("", TextRole::titleSmall);
        line->set_margin_top(8);
        line->set_margin_bottom(6);
        break;
      // The dot and the text are separate labels in a row, so wrapped lines start under the text
      // and not under the dot. The dot is aligned to the top to stay beside the first line.
      case LegalBlock::Kind::bullet: {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
        row->set_margin_start(8);
        row->set_margin_bottom(4);
        auto* dot = label("•  ", TextRole::bodyMedium, false);
        dot->set_valign(Gtk::ALIGN_START);
        row->pack_start(*dot, false, false);
        line = label("", TextRole::bodyMedium);
        line->set_markup(spansMarkup(block.spans));
        line->set_selectable(true);
        row->pack_start(*line, true, true);
        pack_start(*row, false, false);
        // The row is already packed; going on would pack its text label a second time. A kind that
        // does not skip ahead like this must set line, which is used right after the switch.
        continue;
      }
      case LegalBlock::Kind::paragraph:
        line = label("", TextRole::bodyMedium);
        line->set_margin_bottom(10);
        break;
    }
    line->set_markup(spansMarkup(block.spans));
    line->set_selectable(true);
    pack_start(*line, false, false);
  }
  show_all();
}

// ---- Libraries tab --------------------------------------------------------------------------

AboutLibrariesTab::AboutLibrariesTab(std::function<Future<std::vector<LicenseEntry>>()> load,
                                     FocusRequest& focusRequest)
    : focusRequest_(focusRequest),
      listPage_(Gtk::ORIENTATION_VERTICAL, 0),
      list_(Gtk::ORIENTATION_VERTICAL, 0),
      packagePage_(Gtk::ORIENTATION_VERTICAL, 0) {
  add(*spinner(), "loading");
  add(*centredMessage(message_, ""), "message");

  AppSearchFieldOptions options;
  options.hintText = "Search libraries";
  // Typing and clearing both rebuild the rows from packages_. Before the licenses have loaded this
  // finds nothing, but the list page is not on screen then, and loaded() builds the rows again.
  options.onChanged = [this](const std::string&) { rebuildList(); };
  options.onClear = [this] { rebuildList(); };
  searchField_ = std::make_unique<AppSearchField>(std::move(options));
  searchField_->set_halign(Gtk::ALIGN_FILL);
  searchField_->set_margin_start(16);
  searchField_->set_margin_end(16);
  searchField_->set_margin_top(16);
  searchField_->set_margin_bottom(8);
  listPage_.pack_start(*searchField_, false, false);
  listScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(listScroller_, "Libraries");
  listScroller_.set_vexpand(true);
  // Scrolls the list as the keyboard focus moves along the rows, keeping the focused one in view.
  list_.set_focus_vadjustment(listScroller_.get_vadjustment());
  listScroller_.add(list_);
  listPage_.pack_start(listScroller_, true, true);
  listPage_.pack_start(*centredMessage(noMatch_, "No library matches your search."), true, true);
  // Keeps the show_all() calls from revealing the message beside the list; rebuildList() alone
  // decides when it shows.
  noMatch_.set_no_show_all(true);
  add(listPage_, "list");

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_margin_start(8);
  bar->set_margin_top(8);
  back_ = makeIconButton(kBackIcon, "Back to Libraries", tooltips_);
  back_->signal_clicked().connect([this] { selectPackage(std::nullopt); });
  bar->pack_start(*back_, false, false);
  packageTitle_.set_xalign(0);
  packageTitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  addClass(packageTitle_, std::string(textRoleCssClass(TextRole::titleMedium)));
  bar->pack_start(packageTitle_, true, true);
  packagePage_.pack_start(*bar, false, false);
  packageScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(packageScroller_, "Licenses");
  packageScroller_.set_vexpand(true);
  packagePage_.pack_start(packageScroller_, true, true);
  add(packagePage_, "package");

  show_all();
  set_visible_child("loading");
  focusConnection_ = focusRequest_.addListener([this] { handleSearchFocusRequest(); });

  // The tab can be destroyed while the licenses are still loading, and the weak pointer then stops
  // the callback from using it. Loading starts last, so that even an answer given at once finds
  // every page built.
  std::weak_ptr<bool> alive = alive_;
  load().whenDone([this, alive](const Future<std::vector<LicenseEntry>>& result) {
    if (!alive.expired()) loaded(result);
  });
}

AboutLibrariesTab::~AboutLibrariesTab() {
  *alive_ = false;
  // The request object belongs to the dialog, not to this tab, so the listener must not stay
  // behind in it. The tooltips go while the button they are attached to still exists.
  focusConnection_.disconnect();
  tooltips_.clear();
}

void AboutLibrariesTab::loaded(const Future<std::vector<LicenseEntry>>& result) {
  // An empty result is shown to the user like a failure, but only a failure is logged. packages_
  // stays empty in both cases, so a later search request is not consumed.
  if (result.hasError() || result.get().empty()) {
    if (result.hasError()) debugPrint("[About] library licenses not loaded: " + errorText(result.error()));
    message_.set_text("The library licenses could not be loaded.");
    set_visible_child("message");
    return;
  }
  packages_ = groupLicensesByPackage(result.get());
  rebuildList();
  set_visible_child(selected_ ? "package" : "list");
  // A focus request that came while loading.
  handleSearchFocusRequest();
}

void AboutLibrariesTab::rebuildList() {
  const std::string query = searchField_->text();
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);
    delete child;
  }
  // These are plain pointers to the rows just deleted.
  rows_.clear();
  int matches = 0;
  const SearchHighlightColors colors = searchHighlightColorsOf(*this);
  for (const auto& [package, entries] : packages_) {
    if (!searchTextMatches(package, query)) continue;
    ++matches;
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_relief(Gtk::RELIEF_NONE);
    addClass(*row, "about-library-row");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* name = Gtk::make_managed<HighlightedText>(package, query, colors);
    name->set_xalign(0);
    addClass(*name, std::string(textRoleCssClass(TextRole::bodyLarge)));
    texts->pack_start(*name, false, false);
    auto* count = label(licenseCountText(entries.size()), TextRole::bodyMedium);
    addClass(*count, css::kVariantText);
    texts->pack_start(*count, false, false);
    content->pack_start(*texts, true, true);
    content->pack_start(*Gtk::make_managed<MaterialIcon>(kChevronIcon, 24), false, false);
    row->add(*content);
    // The button holds boxes and not a plain label, so its spoken name is put together here from
    // the package and its license count.
    row->get_accessible()->set_name(package + ", " + licenseCountText(entries.size()));
    // The click handler needs a name of its own, since package is only a reference into packages_.
    const std::string selected = package;
    row->signal_clicked().connect([this, selected] { selectPackage(selected); });
    list_.pack_start(*row, false, false);
    rows_.emplace_back(package, row);
  }
  list_.show_all();
  searchField_->setResultCount(matches);
  // Exactly one of the two shows: the rows, or the message that nothing matches.
  listScroller_.set_visible(matches > 0);
  noMatch_.set_visible(matches == 0);
}

std::vector<std::string> AboutLibrariesTab::shownPackages() const {
  std::vector<std::string> names;
  for (const auto& [name, row] : rows_) names.push_back(name);
  return names;
}

// Null when the current search leaves the package out. The pointer holds only until the next
// rebuildList(), which deletes the rows.
Gtk::Widget* AboutLibrariesTab::rowFor(const std::string& package) const {
  for (const auto& [name, row] : rows_) {
    if (name == package) return row;
  }
  return nullptr;
}

void AboutLibrariesTab::selectPackage(const std::optional<std::string>& package) {
  selected_ = package;
  if (packages_.empty()) return;
  if (selected_) {
    buildPackage();
    set_visible_child("package");
    // The row that was clicked is now on a hidden page; this gives the keyboard a place on the new
    // one.
    back_->grab_focus();
  } else {
    // The rows are not rebuilt, so the search text and its matches are as they were.
    set_visible_child("list");
  }
}

// Needs selected_ to be set, since it is dereferenced without a check.
void AboutLibrariesTab::buildPackage() {
  // A scrolled window takes a single child, so the column of the previous package has to leave
  // first.
  if (paragraphs_ != nullptr) {
    packageScroller_.remove();
    paragraphs_ = nullptr;
  }
  packageTitle_.set_text(*selected_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(8);
  column->set_margin_bottom(24);
  for (const auto& [name, entries] : packages_) {
    if (name != *selected_) continue;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Dividers stand only between licenses: three entries get two.
      if (i > 0) {
        auto* divider = Gtk::make_managed<Gtk::Separator>();
        divider->set_margin_top(16);
        divider->set_margin_bottom(16);
        column->pack_start(*divider, false, false);
      }
      for (const LicenseParagraph& paragraph : licenseParagraphs(entries[i].text)) {
        auto* text = label(paragraph.text, TextRole::bodyMedium);
        text->set_selectable(true);
        text->set_margin_bottom(8);
        if (paragraph.centered) {
          text->set_xalign(0.5);
          text->set_justify(Gtk::JUSTIFY_CENTER);
          addClass(*text, css::kStrong);
        } else {
          // Each indent level adds 16 pixels, so level 2 starts at 32.
          text->set_margin_start(16 * paragraph.indent);
        }
        column->pack_start(*text, false, false);
      }
    }
  }
  packageScroller_.add(*column);
  // A box cannot scroll by itself, so GTK puts a viewport between it and the scroller. Keeping the
  // column here lets shownParagraphs() read its labels directly.
  paragraphs_ = column;
  // The scroller is reused and would otherwise open this package at the position reached in the
  // last one.
  packageScroller_.get_vadjustment()->set_value(0);
  packageScroller_.show_all();
}

std::vector<std::string> AboutLibrariesTab::shownParagraphs() const {
  std::vector<std::string> texts;
  if (paragraphs_ == nullptr) return texts;
  for (Gtk::Widget* child : paragraphs_->get_children()) {
    if (auto* text = dynamic_cast<Gtk::Label*>(child)) texts.push_back(text->get_text());
  }
  return texts;
}

void AboutLibrariesTab::handleSearchFocusRequest() {
  // The order of the two tests matters. While no packages are loaded the request is not consumed
  // and stays pending, and loaded() calls here again to pick it up.
  if (packages_.empty() || !focusRequest_.consume()) return;
  // The search field is on the list page, so an open package is left first.
  if (selected_) selectPackage(std::nullopt);
  std::weak_ptr<bool> alive = alive_;
  // After the frame that shows the list.
  Glib::signal_idle().connect_once([this, alive] {
    if (!alive.expired()) searchField_->focusField();
  });
}

// ---- Dialog ----------------------------------------------------------------------------------

AboutAppDialog::AboutAppDialog(AboutAppDialogContext context, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      context_(std::move(context)),
      closeDialog_(std::move(close)),
      header_(Gtk::ORIENTATION_HORIZONTAL, 20),
      tabBar_(Gtk::ORIENTATION_HORIZONTAL, 0),
      licenseTab_("License"),
      librariesTab_("Libraries") {
  set_name(kAboutAppDialogName);
  addClass(*this, css::kDialog);
  addClass(*this, "about-dialog");
  get_accessible()->set_name("About Velvarine");
  // A caller may supply its own loaders; these stand in only where the context has none.
  if (!context_.loadLegalTexts) context_.loadLegalTexts = [] { return loadLegalTexts(); };
  if (!context_.loadLicenses) context_.loadLicenses = [] { return loadAppLicenses(); };

  buildHeader();

  addClass(tabBar_, "popover-tab-bar");
  for (Gtk::Button* tab : {&licenseTab_, &librariesTab_}) {
    addClass(*tab, "popover-tab");
    tab->set_hexpand(true);
    tabBar_.pack_start(*tab, true, true);
  }
  licenseTab_.signal_clicked().connect([this] { showTab("license"); });
  librariesTab_.signal_clicked().connect([this] { showTab("libraries"); });
  pack_start(tabBar_, false, false);

  // The spinner is the first visible child and so the one the stack shows. The page with the texts
  // is added only once they have loaded.
  licensePage_.add(*spinner(), "loading");
  licensePage_.add(*centredMessage(licenseMessage_, "The license could not be loaded."),
                   "message");
  // Shown now: a stack only switches to a child that is visible, and the texts may be ready at once.
  licensePage_.show_all();
  tabs_.add(licensePage_, "license");
  tabs_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
  tabs_.set_transition_duration(200);
  tabs_.set_vexpand(true);
  pack_start(tabs_, true, true);

  std::weak_ptr<bool> alive = alive_;
  // The texts may arrive after the dialog is gone, hence the check before any member is used. The
  // first of the pair goes above the divider and the second below it; on an error the message page
  // takes the place of both.
  context_.loadLegalTexts().whenDone(
      [this, alive](const Future<std::pair<std::string, std::string>>& texts) {
        if (alive.expired()) return;
        if (texts.hasError()) {
          debugPrint("[About] legal texts not loaded: " + errorText(texts.error()));
          licensePage_.set_visible_child("message");
          return;
        }
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        nameScrollArea(*scroller, "License");
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        column->set_margin_start(24);
        column->set_margin_end(24);
        column->set_margin_top(16);
        column->set_margin_bottom(24);
        column->pack_start(*Gtk::make_managed<LegalText>(texts.get().first), false, false);
        auto* divider = Gtk::make_managed<Gtk::Separator>();
        divider->set_margin_top(16);
        divider->set_margin_bottom(16);
        column->pack_start(*divider, false, false);
        column->pack_start(*Gtk::make_managed<LegalText>(texts.get().second), false, false);
        scroller->add(*column);
        scroller->show_all();
        licensePage_.add(*scroller, "text");
        licensePage_.set_visible_child("text");
      });
  showTab("license");

  // While the dialog is the current route, the libraries-search shortcut opens that tab.
  handlers_ = std::make_unique<AppActionHandlers>(
      *this, AppActionHandlerMap{{AppAction::aboutLibrariesSearchField, [this] {
                                    // The tab comes first: showing it creates it if needed, so its
                                    // listener is in place when the request is raised. A tab that
                                    // is still loading answers the request when its packages
                                    // arrive.
                                    showTab("libraries");
                                    searchRequest_.request();
                                  }}});
  show_all();
}

AboutAppDialog::~AboutAppDialog() {
  // Gone without its route closing (the window went first): it no longer shows.
  showing = false;
  *alive_ = false;
  // The action handler calls into this dialog, so it is dropped before the members it uses.
  handlers_.reset();
  tooltips_.clear();
}

void AboutAppDialog::buildHeader() {
  // The dialog surface's own padding (24) is the space around the header.
  header_.set_margin_bottom(12);
  auto* icon = Gtk::make_managed<Gtk::Image>(loadAssetImage("icon/velvarine.svg", 72, 72));
  icon->set_size_request(72, 72);
  icon->set_valign(Gtk::ALIGN_START);
  header_.pack_start(*icon, false, false);

  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* title = label(VELVARINE_APP_NAME, TextRole::titleLarge);
  block->pack_start(*title, false, false);
  version_.set_xalign(0);
  version_.set_margin_top(4);
  addClass(version_, std::string(textRoleCssClass(TextRole::bodyMedium)));
  const PackageInfo info = PackageInfo::current();
  // With no known version the line stays blank instead of showing a version text without a number.
  version_.set_text(info.version.empty() ? "" : aboutVersionText(info.version, info.buildNumber));
  block->pack_start(version_, false, false);
  auto* developer = label(kDeveloperLine, TextRole::bodySmall);
  developer->set_margin_top(8);
  addClass(*developer, css::kVariantText);
  block->pack_start(*developer, false, false);
  auto* copyright = label(kCopyrightLine, TextRole::bodySmall);
  addClass(*copyright, css::kVariantText);
  block->pack_start(*copyright, false, false);

  // In the full layout "Previous Versions" stands at the bottom right of the header.
  auto* previous = Gtk::make_managed<Gtk::Button>();
  addClass(*previous, css::kText);
  addClass(*previous, css::kCompact);
  auto* previousContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  previousContent->pack_start(*Gtk::make_managed<MaterialIcon>(kHistoryIcon, 18), false, false);
  previousContent->pack_start(*Gtk::make_managed<Gtk::Label>("Previous Versions"), false, false);
  previous->add(*previousContent);
  previous->set_halign(Gtk::ALIGN_END);
  previous->set_valign(Gtk::ALIGN_END);
  tooltips_.push_back(
      std::make_unique<AutoDismissTooltip>(*previous, "Download an earlier version of the app"));
  previous->signal_clicked().connect([this] { openPreviousVersions(); });
  previousVersions_ = previous;

  auto* middle = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  middle->pack_start(*block, false, false);
  // Packed from the end, so spare height falls between the title block and this button.
  middle->pack_end(*previous, false, false);
  header_.pack_start(*middle, true, true);

  auto* end = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  close_ = makeIconButton(kCloseIcon, "Close", tooltips_);
  close_->signal_clicked().connect([this] {
    if (closeDialog_) closeDialog_();
  });
  end->pack_start(*close_, false, false);
  previousVersionsIcon_ = makeIconButton(kHistoryIcon, "Previous Versions", tooltips_);
  previousVersionsIcon_->signal_clicked().connect([this] { openPreviousVersions(); });
  // Left hidden by the show_all() that ends the constructor. on_size_allocate() swaps it with the
  // text button, so that one of the two offers the action at each width.
  previousVersionsIcon_->set_no_show_all(true);
  end->pack_start(*previousVersionsIcon_, false, false);
  header_.pack_start(*end, false, false);
  // The header with the update notice over it, at the top edge of the dialog and centred in the
  // space between the title block and the buttons.
  header_.set_margin_top(20);
  headerOverlay_ = std::make_unique<UpdateAvailableInsertOverlay>(header_, context_.updateNotice,
                                                                  context_.urlLauncher);
  // Evaluated through a callback because both ends depend on the layout, which changes with the
  // size of the window.
  headerOverlay_->setHorizontalSpan([this, block, end] {
    // From the end of the title block's text to the buttons, in the overlay's coordinates.
    int minimum = 0, natural = 0;
    block->get_preferred_width(minimum, natural);
    int textEnd = 0, buttons = 0, y = 0;
    // The block is stretched over the free width, so its allocation alone would put the end of the
    // text too far right. The smaller of natural and allocated width also holds when the text has
    // had to wrap.
    block->translate_coordinates(*headerOverlay_, std::min(natural, block->get_allocated_width()),
                                 0, textEnd, y);
    end->translate_coordinates(*headerOverlay_, 0, 0, buttons, y);
    // The end is never left of the start: text ending at 420 with buttons at 400 gives 420 and
    // 420, an empty span.
    return std::make_pair(textEnd, std::max(textEnd, buttons));
  });
  pack_start(*headerOverlay_, false, false);
}

UpdateAvailableInsert* AboutAppDialog::updateInsert() { return headerOverlay_->insert(); }

void AboutAppDialog::on_size_allocate(Gtk::Allocation& allocation) {
  // Narrower than 600, the header is compact: the text button becomes an icon by Close.
  const Gtk::Widget* toplevel = get_toplevel();
  // The window is measured and not the dialog. In a window 640 wide and at least 600 high,
  // largeDialogPlacement() makes the dialog 560 wide, and the header still has its full layout.
  const bool compact = toplevel != nullptr && toplevel->get_allocated_width() < 600;
  // Changing visibility asks for a new layout, which comes back here; compact_ then already
  // matches and the buttons are left alone.
  if (compact != compact_) {
    compact_ = compact;
    previousVersions_->set_visible(!compact);
    previousVersionsIcon_->set_visible(compact);
  }
  Gtk::Box::on_size_allocate(allocation);
}

void AboutAppDialog::showTab(const std::string& name) {
  if (name == "libraries" && libraries_ == nullptr) {
    // Built, and its licences loaded, on first use; kept while the other tab shows.
    libraries_ = std::make_unique<AboutLibrariesTab>(context_.loadLicenses, searchRequest_);
    // The unique_ptr owns the tab and the stack only displays it. It must be visible before the
    // switch below, or the stack would stay on the other page.
    tabs_.add(*libraries_, "libraries");
    libraries_->show();
  }
  tabs_.set_visible_child(name);
  auto select = [](Gtk::Button& tab, bool selected) {
    if (selected) {
      tab.get_style_context()->add_class(css::kSelected);
    } else {
      tab.get_style_context()->remove_class(css::kSelected);
    }
  };
  select(licenseTab_, name == "license");
  select(librariesTab_, name == "libraries");
}

void AboutAppDialog::openPreviousVersions() {
  const std::string page = std::string(VELVARINE_WEB_SITE) + "/versions";
  // Failures reach the debug log only. Neither this nor the callback below captures the dialog, so
  // an answer that comes after it has closed needs no alive check.
  auto notOpened = [](const std::string& why) {
    debugPrint("[About] previous versions page not opened: " + why);
  };
  if (!context_.urlLauncher) {
    notOpened("no URL launcher");
    return;
  }
  attempt<bool>([&] { return context_.urlLauncher->launch(page); })
      .whenDone([notOpened, page](const Future<bool>& launched) {
        if (launched.hasError()) {
          notOpened(errorText(launched.error()));
        } else if (!launched.get()) {
          // The launcher reported no error but did not open the page; the address is all there is
          // to log.
          notOpened(page);
        }
      });
}

// ---- Showing ----------------------------------------------------------------------------

bool isAboutAppDialogShowing() { return showing; }

Future<Unit> showAboutAppDialog(Gtk::Widget& anchor, AboutAppDialogContext context) {
  // The future is already resolved when a dialog is showing or the anchor lies under no overlay,
  // so the caller cannot tell these cases from a dialog that was opened and closed.
  if (showing) return readyUnit();
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return readyUnit();
  showing = true;
  // The dialog needs its close callback before the route exists, so the callback reads this shared
  // cell, which is filled once push() returns. The cell holds a weak pointer because the route
  // owns the dialog: a strong one would make them keep each other alive.
  auto route = std::make_shared<std::weak_ptr<Route>>();
  auto* dialog = Gtk::make_managed<AboutAppDialog>(std::move(context), [route] {
    if (auto open = route->lock()) open->close();
  });
  RouteOptions options = RouteOptions::dialog();
  options.name = kAboutAppDialogName;
  options.placement = [](const Rect& area, Size) { return largeDialogPlacement(area); };
  const std::shared_ptr<Route> opened = overlay->push(*dialog, options);
  *route = opened;
  Promise<Unit> closed;
  // The handler runs after this function has returned, so it holds its own copy of the promise.
  opened->signalClosed().connect([closed] {
    showing = false;
    closed.resolve(Unit{});
  });
  return closed.future();
}

AboutAppButton::AboutAppButton(const KeyboardShortcutsController* shortcuts,
                               AboutAppDialogContext context)
    : context_(std::move(context)) {
  addClass(*this, css::kIcon);
  add(*Gtk::make_managed<MaterialIcon>(kInfoIcon, 24));
  // Without a shortcuts controller the tooltip is the plain name. The accessible name below is the
  // plain one in both cases.
  const std::string tip = shortcuts != nullptr
                              ? shortcuts->hintFor(AppAction::about, "About Velvarine")
                              : std::string("About Velvarine");
  get_accessible()->set_name("About Velvarine");
  tooltip_ = std::make_unique<AutoDismissTooltip>(*this, tip);
  // Each dialog gets its own copy of the context, so the button can open another one later. A
  // click while a dialog is showing does nothing.
  signal_clicked().connect([this] { showAboutAppDialog(*this, context_); });
  show_all();
}

// The tooltip is attached to this button and goes before the button is taken apart.
AboutAppButton::~AboutAppButton() { tooltip_.reset(); }

}  // namespace vv
