// theme_preview: the application theme on a sample of every styled widget, with the colour roles
// as swatches. Start it with --dark or --light (default: follow the system) and optionally
// --height=N; the segmented control in the page header switches at run time.

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/theme/app_theme.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/icon_font.h"
#include "app/theme/gtk/system_brightness.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/theme/material_icons.h"
#include "app/widgets/icon/material_icon.h"
#include "tools/theme_preview/swatch.h"

namespace vv::preview {
namespace {

// The choice made by the user; system is resolved to light or dark only in applyMode.
enum class Mode { system, light, dark };

// Classes are added to those the widget already has, and an empty list changes nothing.
void addClasses(Gtk::Widget& widget, std::initializer_list<const char*> classes) {
  for (const char* cssClass : classes) widget.get_style_context()->add_class(cssClass);
}

// Wrapping lets long texts give way in narrow columns, and xalign 0 keeps the text at the left
// when the label is wider than its content.
Gtk::Label* label(const std::string& text, std::initializer_list<const char*> classes = {}) {
  auto* result = Gtk::make_managed<Gtk::Label>(text);
  result->set_xalign(0);
  result->set_line_wrap(true);
  addClasses(*result, classes);
  return result;
}

// Each icon button gets kIcon first; the extra classes then add a variant such as kTonal or a
// state such as kSelected. The tooltip carries the name, as the button shows only a glyph.
Gtk::Button* iconButton(const char* icon, const char* tooltip,
                        std::initializer_list<const char*> classes = {}) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* glyph = Gtk::make_managed<MaterialIcon>(icon);
  button->add(*glyph);
  button->set_tooltip_text(tooltip);
  addClasses(*button, {css::kIcon});
  addClasses(*button, classes);
  return button;
}

// The content is a box of its own instead of the button's built-in label, so that an 18 pixel icon
// can stand before the text. A null icon leaves the text alone in the row.
Gtk::Button* textButton(const std::string& text, std::initializer_list<const char*> classes = {},
                        const char* icon = nullptr) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (icon) row->pack_start(*Gtk::make_managed<MaterialIcon>(icon, 18), false, false);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
  // Centring keeps icon and text together in the middle when the button is stretched.
  row->set_halign(Gtk::ALIGN_CENTER);
  button->add(*row);
  addClasses(*button, classes);
  return button;
}

Gtk::Box* row(int spacing = 12) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
  return box;
}

Gtk::Box* column(int spacing = 12) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

// The main menu as the shell shows it.
Gtk::Widget* drawer() {
  // Spacing is 0 because the gaps come from the margins of the header and the dividers and from
  // the style sheet.
  auto* box = column(0);
  addClasses(*box, {css::kNavigationDrawer});
  // A width of 280 is requested, while -1 leaves the height to the content.
  box->set_size_request(280, -1);
  auto* header = label("Velvarine", {"title-small", css::kStrong});
  header->set_margin_start(16);
  header->set_margin_top(8);
  header->set_margin_bottom(12);
  box->pack_start(*header, false, false);
  // One menu line. The flags are independent of each other: Scales, for example, is both disabled
  // and preceded by a divider.
  struct Entry {
    const char* icon;
    const char* text;
    bool selected;
    bool disabled;
    bool dividerAbove;
  };
  for (const Entry& e : {Entry{"home", "Home", true, false, false},
                         Entry{"music_note_2", "Scales", false, true, true},
                         Entry{"cycle", "Root Cycles", false, true, false},
                         Entry{"palette", "Series", false, true, false},
                         Entry{"link", "Resources", false, false, true},
                         Entry{"settings", "Settings", false, false, false},
                         Entry{"exit_to_app", "Quit Application", false, false, true}}) {
    // The divider is packed before the item it belongs to, so it appears above that item.
    if (e.dividerAbove) {
      auto* divider = Gtk::make_managed<Gtk::Separator>();
      divider->set_margin_start(16);
      divider->set_margin_end(16);
      divider->set_margin_top(8);
      divider->set_margin_bottom(8);
      box->pack_start(*divider, false, false);
    }
    auto* item = Gtk::make_managed<Gtk::Button>();
    auto* content = row(12);
    auto* icon = Gtk::make_managed<MaterialIcon>(e.icon);
    // The selected entry differs from the others in two ways, a filled glyph here and the
    // kSelected class further down.
    icon->setFilled(e.selected);
    content->pack_start(*icon, false, false);
    content->pack_start(*Gtk::make_managed<Gtk::Label>(e.text), false, false);
    item->add(*content);
    addClasses(*item, {css::kNavigationItem});
    if (e.selected) addClasses(*item, {css::kSelected});
    // Insensitive buttons take the theme's disabled style and ignore clicks. No click handlers are
    // connected to the other items either.
    item->set_sensitive(!e.disabled);
    box->pack_start(*item, false, false);
  }
  return box;
}

// Puts a heading over a body that the caller has already built; packing hands the managed body
// over to the box.
Gtk::Widget* section(const std::string& title, Gtk::Widget& body) {
  auto* box = column(12);
  box->pack_start(*label(title, {"title-small", css::kStrong, css::kPrimaryText}), false, false);
  box->pack_start(body, false, false);
  return box;
}

// Shows the sample widgets and keeps the theme in step with the chosen mode. The build methods run
// once from the constructor and return managed widgets that their containers own. After that,
// changes go through applyMode, which sets the provider's brightness and recolours the swatches.
// Among the sample controls only the mode switcher has a handler connected here. The provider and
// the system brightness are held by reference and must outlive the window.
class PreviewWindow : public Gtk::Window {
 public:
  // The widget tree is built first, because page() fills swatches_ and the mode switcher reads
  // mode_. The signals are connected next, and applyMode comes before show_all so that the window
  // first appears in its proper colours.
  PreviewWindow(ThemeCssProvider& provider, SystemBrightness& system, Mode mode, int height)
      : provider_(provider), system_(system), mode_(mode) {
    set_title("Velvarine theme preview");
    set_default_size(1280, height);
    auto* outer = column(0);
    outer->pack_start(titleBar(), false, false);
    auto* body = row(0);
    body->pack_start(*drawer(), false, false);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without horizontal scrolling the page's minimum width counts towards that of the window; a
    // vertical bar appears only when the content is too tall.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(page());
    addClasses(*scroller, {css::kPage});
    body->pack_start(*scroller, true, true);
    outer->pack_start(*body, true, true);
    add(*outer);

    // A system change runs applyMode in every mode, but only Mode::system reads the new value;
    // light and dark set their fixed brightness again.
    system_.signalChanged().connect([this](Brightness) { applyMode(); });
    // Style sheet colours reach ordinary widgets through CSS, but swatches are painted from stored
    // values and have to be given the new ones.
    provider_.signalThemeChanged().connect(
        [this](const AppTheme& theme) { updateSwatches(theme); });
    applyMode();
    show_all();
  }

 private:
  // The title is packed to expand, which pushes the buttons after it to the right edge. The
  // samples cover a selected, a plain and a disabled icon button.
  Gtk::Widget& titleBar() {
    auto* bar = row(4);
    addClasses(*bar, {css::kTitleBar});
    bar->pack_start(*iconButton("menu", "Main Menu"), false, false);
    auto* title = label("Velvarine", {css::kTitle});
    title->set_margin_start(8);
    bar->pack_start(*title, true, true);
    auto* magnifier = iconButton("loupe", "Magnifying Glass", {css::kSelected});
    bar->pack_start(*magnifier, false, false);
    bar->pack_start(*iconButton("signpost", "PDF Navigation"), false, false);
    auto* back = iconButton("arrow_back", "Back");
    bar->pack_start(*back, false, false);
    auto* forward = iconButton("arrow_forward", "Forward");
    forward->set_sensitive(false);
    bar->pack_start(*forward, false, false);
    return *bar;
  }

  // Sections are stacked in reading order, 28 pixels apart. swatches() is called here and also
  // records its widgets for later recolouring, so it must run only once per window.
  Gtk::Widget& page() {
    auto* box = column(28);
    box->set_margin_start(32);
    box->set_margin_end(32);
    box->set_margin_top(24);
    box->set_margin_bottom(32);

    auto* header = row(16);
    header->pack_start(*label("Theme preview", {"headline-medium"}), true, true);
    header->pack_start(modeSwitcher(), false, false);
    box->pack_start(*header, false, false);

    box->pack_start(*section("Buttons", buttons()), false, false);
    box->pack_start(*section("Inputs", inputs()), false, false);
    box->pack_start(*section("Cards, chips and text", cards()), false, false);
    box->pack_start(*section("Colour roles", swatches()), false, false);
    box->pack_start(*section("Icons", icons()), false, false);
    return *box;
  }

  // A segmented control made of radio buttons: GTK keeps exactly one of them active, and
  // kSegmented styles the row as one piece.
  Gtk::Widget& modeSwitcher() {
    auto* box = row(0);
    addClasses(*box, {css::kSegmented});
    // Each new button joins through this object, which the RadioButton constructor updates as the
    // group grows.
    Gtk::RadioButton::Group group;
    for (auto [mode, text, icon] : {std::tuple{Mode::light, "Light", "light_mode"},
                                    std::tuple{Mode::dark, "Dark", "dark_mode"},
                                    std::tuple{Mode::system, "System", "contrast"}}) {
      auto* button = Gtk::make_managed<Gtk::RadioButton>(group);
      // Turns off the round indicator, so the radio button is drawn like an ordinary toggle
      // button.
      button->set_mode(false);
      auto* content = row(8);
      // An icon name without a code point is left out, and the segment then shows its text alone.
      if (materialIconCodePoint(icon)) {
        content->pack_start(*Gtk::make_managed<MaterialIcon>(icon, 18), false, false);
      }
      content->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
      button->add(*content);
      // The state is set before this button's handler is connected, so choosing the initial mode
      // does not call applyMode while the window is still being built.
      button->set_active(mode == mode_);
      // mode is copied through an initialiser because C++17 does not allow a structured binding to
      // be captured by its plain name.
      button->signal_toggled().connect([this, button, mode = mode] {
        // Changing the selection emits toggled twice, once for the button going off and once for
        // the one coming on. Only the latter may set the mode. The check also matters during
        // building: starting in dark mode, activating Dark switches Light off after Light's
        // handler is connected.
        if (!button->get_active()) return;
        mode_ = mode;
        applyMode();
      });
      box->pack_start(*button, false, false);
    }
    return *box;
  }

  // The first row shows the enabled text variants, with and without icons; the second shows
  // disabled variants and icon buttons.
  Gtk::Widget& buttons() {
    auto* box = column(16);
    auto* first = row();
    first->pack_start(*textButton("Filled", {css::kFilled}), false, false);
    first->pack_start(*textButton("Retry", {css::kFilled}, "refresh"), false, false);
    first->pack_start(*textButton("Tonal", {css::kTonal}), false, false);
    first->pack_start(*textButton("Shortcuts…"), false, false);
    first->pack_start(*textButton("Open in Browser", {css::kOutlined}, "open_in_new"), false,
                      false);
    first->pack_start(*textButton("Text", {css::kText}), false, false);
    first->pack_start(*textButton("Delete", {css::kFilled, css::kDanger}, "delete"), false, false);
    box->pack_start(*first, false, false);

    auto* second = row();
    // Each inner list spells out its type because auto cannot deduce one from nested braces. The
    // empty list stands for the default button without a variant class.
    for (auto classes :
         {std::initializer_list<const char*>{css::kFilled},
          std::initializer_list<const char*>{css::kTonal}, std::initializer_list<const char*>{},
          std::initializer_list<const char*>{css::kText}}) {
      auto* disabled = textButton("Disabled", classes);
      disabled->set_sensitive(false);
      second->pack_start(*disabled, false, false);
    }
    second->pack_start(*iconButton("settings_backup_restore", "Reset All Settings"), false, false);
    second->pack_start(*iconButton("keyboard", "Search by Shortcut", {css::kSelected}), false,
                       false);
    second->pack_start(*iconButton("zoom_in", "Zoom In", {css::kTonal}), false, false);
    second->pack_start(*iconButton("add", "Add", {css::kFilled}), false, false);
    auto* disabledIcon = iconButton("zoom_out", "Zoom Out");
    disabledIcon->set_sensitive(false);
    second->pack_start(*disabledIcon, false, false);
    box->pack_start(*second, false, false);
    return *box;
  }

  // The samples sit in a grid of two columns and five rows. In attach the numbers are column, row,
  // width and height, so 0, 0, 2, 1 spans both columns of the top row.
  Gtk::Widget& inputs() {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(16);
    grid->set_column_spacing(32);

    // The search field is put together from basic widgets under kSearchField to show the style
    // alone: the query, the match count and the buttons are fixed samples with no search behind
    // them.
    auto* search = row(4);
    addClasses(*search, {css::kSearchField});
    search->pack_start(*Gtk::make_managed<MaterialIcon>("search"), false, false);
    auto* searchEntry = Gtk::make_managed<Gtk::Entry>();
    searchEntry->set_placeholder_text("Search shortcut names");
    searchEntry->set_text("zoom");
    search->pack_start(*searchEntry, true, true);
    search->pack_start(*label("2 / 14"), false, false);
    search->pack_start(*iconButton("arrow_upward", "Previous Match", {css::kCompact}), false,
                       false);
    search->pack_start(*iconButton("arrow_downward", "Next Match", {css::kCompact}), false, false);
    search->pack_start(*iconButton("close", "Clear Search", {css::kCompact}), false, false);
    search->set_size_request(460, -1);
    grid->attach(*search, 0, 0, 2, 1);

    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->set_placeholder_text("Percentage");
    grid->attach(*entry, 0, 1);
    auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
    for (const char* tab : {"Search", "Table of Content", "Thumbnails"}) combo->append(tab);
    // Entries count from zero, so this selects Table of Content.
    combo->set_active(1);
    grid->attach(*combo, 1, 1);

    auto* switches = row(16);
    for (bool on : {true, false}) {
      auto* item = row(12);
      auto* control = Gtk::make_managed<Gtk::Switch>();
      control->set_active(on);
      control->set_valign(Gtk::ALIGN_CENTER);
      item->pack_start(*control, false, false);
      item->pack_start(*label(on ? "Dark Mode" : "Page Number Overlay"), false, false);
      switches->pack_start(*item, false, false);
    }
    // Switched on and insensitive at once, to show how the disabled style looks on an active
    // switch.
    auto* disabledSwitch = Gtk::make_managed<Gtk::Switch>();
    disabledSwitch->set_active(true);
    disabledSwitch->set_sensitive(false);
    disabledSwitch->set_valign(Gtk::ALIGN_CENTER);
    switches->pack_start(*disabledSwitch, false, false);
    grid->attach(*switches, 0, 2, 2, 1);

    auto* checks = row(8);
    auto* checked = Gtk::make_managed<Gtk::CheckButton>("Show Open Logs Folder");
    checked->set_active(true);
    checks->pack_start(*checked, false, false);
    checks->pack_start(*Gtk::make_managed<Gtk::CheckButton>("Unchecked"), false, false);
    // Sharing the group leaves the first button selected and the second not, so both looks are
    // visible without setting either.
    Gtk::RadioButton::Group group;
    auto* radioA = Gtk::make_managed<Gtk::RadioButton>(group, "Vertical");
    auto* radioB = Gtk::make_managed<Gtk::RadioButton>(group, "Horizontal");
    checks->pack_start(*radioA, false, false);
    checks->pack_start(*radioB, false, false);
    grid->attach(*checks, 0, 3, 2, 1);

    auto* scale = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
    scale->set_range(0, 100);
    scale->set_value(40);
    scale->set_draw_value(false);
    scale->set_size_request(240, -1);
    grid->attach(*scale, 0, 4);
    auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
    // The fraction runs from 0 to 1, so the bar is 62 percent full, whereas the scale above uses
    // its own range of 0 to 100.
    progress->set_fraction(0.62);
    progress->set_valign(Gtk::ALIGN_CENTER);
    grid->attach(*progress, 1, 4);
    return *grid;
  }

  // Three columns side by side: a filled card, an outlined card with an error, and a stack of
  // small samples that takes the remaining width.
  Gtk::Widget& cards() {
    auto* box = row(16);
    box->set_valign(Gtk::ALIGN_START);
    auto* card = column(8);
    // Aligning to the start keeps the card at its natural height; otherwise the row would stretch
    // it to match its tallest neighbour.
    card->set_valign(Gtk::ALIGN_START);
    addClasses(*card, {css::kCard});
    card->set_size_request(320, -1);
    auto* cardHeader = row(12);
    cardHeader->pack_start(*Gtk::make_managed<MaterialIcon>("dark_mode"), false, false);
    cardHeader->pack_start(*label("Dark Mode", {"title-medium"}), true, true);
    auto* toggle = Gtk::make_managed<Gtk::Switch>();
    toggle->set_valign(Gtk::ALIGN_CENTER);
    cardHeader->pack_start(*toggle, false, false);
    card->pack_start(*cardHeader, false, false);
    card->pack_start(*label("Switch to a darker color scheme to reduce eye strain.",
                            {"body-medium", css::kVariantText}),
                     false, false);
    box->pack_start(*card, false, false);

    auto* outlined = column(8);
    addClasses(*outlined, {css::kCard, css::kOutlined});
    outlined->set_valign(Gtk::ALIGN_START);
    outlined->set_size_request(260, -1);
    outlined->pack_start(*label("The Orvalis Handbook could not be downloaded", {"title-medium"}),
                         false, false);
    outlined->pack_start(*label("The connection timed out.", {"body-medium", css::kErrorText}),
                         false, false);
    outlined->pack_start(*textButton("Retry", {css::kFilled}), false, false);
    box->pack_start(*outlined, false, false);

    auto* side = column(12);
    auto* chips = row(8);
    auto* chip = textButton("Ctrl+F", {css::kChip});
    chips->pack_start(*chip, false, false);
    // Selected chip and warning icon are combined in one sample, next to the plain chip.
    chips->pack_start(*textButton("Ctrl+Shift+F", {css::kChip, css::kSelected}, "warning"), false,
                      false);
    auto* badge = label("12", {css::kBadge});
    badge->set_valign(Gtk::ALIGN_CENTER);
    chips->pack_start(*badge, false, false);
    side->pack_start(*chips, false, false);
    auto* tip = label("Back (Alt+Left)", {css::kTooltipBubble});
    tip->set_halign(Gtk::ALIGN_START);
    side->pack_start(*tip, false, false);
    auto* snackbar = row(8);
    addClasses(*snackbar, {css::kSnackbar});
    snackbar->pack_start(*label("General settings were reset to their default values."), true,
                         true);
    snackbar->pack_start(*textButton("Undo", {css::kText}), false, false);
    side->pack_start(*snackbar, false, false);
    // Type samples, each pairing a size class with a text; some add a colour class, since the two
    // are independent.
    auto* type = column(2);
    type->pack_start(*label("Headline small", {"headline-small"}), false, false);
    type->pack_start(*label("Title medium — label text", {"title-medium"}), false, false);
    type->pack_start(
        *label("Body large: This page is under construction.", {"body-large", css::kVariantText}),
        false, false);
    type->pack_start(*label("Hint text in a search field", {"body-large", css::kHintText}), false,
                     false);
    side->pack_start(*type, false, false);
    box->pack_start(*side, true, true);
    return *box;
  }

  // Creates one swatch per listed colour role and remembers it with its roles in swatches_. The 25
  // swatches need at least four rows at seven per line.
  Gtk::Widget& swatches() {
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_max_children_per_line(7);
    flow->set_min_children_per_line(4);
    flow->set_row_spacing(8);
    flow->set_column_spacing(8);
    // The second role of a pair colours the text on the first. Most surface shades share
    // onSurface, while outline and onSurfaceVariant, which normally lie on a surface, are turned
    // round and use surface for their text.
    for (auto [role, onRole] : std::vector<std::pair<ColorRole, ColorRole>>{
             {ColorRole::primary, ColorRole::onPrimary},
             {ColorRole::primaryContainer, ColorRole::onPrimaryContainer},
             {ColorRole::inversePrimary, ColorRole::onSurface},
             {ColorRole::secondary, ColorRole::onSecondary},
             {ColorRole::secondaryContainer, ColorRole::onSecondaryContainer},
             {ColorRole::tertiary, ColorRole::onTertiary},
             {ColorRole::tertiaryContainer, ColorRole::onTertiaryContainer},
             {ColorRole::error, ColorRole::onError},
             {ColorRole::errorContainer, ColorRole::onErrorContainer},
             {ColorRole::surfaceDim, ColorRole::onSurface},
             {ColorRole::surface, ColorRole::onSurface},
             {ColorRole::surfaceBright, ColorRole::onSurface},
             {ColorRole::surfaceContainerLowest, ColorRole::onSurface},
             {ColorRole::surfaceContainerLow, ColorRole::onSurface},
             {ColorRole::surfaceContainer, ColorRole::onSurface},
             {ColorRole::surfaceContainerHigh, ColorRole::onSurface},
             {ColorRole::surfaceContainerHighest, ColorRole::onSurface},
             {ColorRole::onSurfaceVariant, ColorRole::surface},
             {ColorRole::outline, ColorRole::surface},
             {ColorRole::outlineVariant, ColorRole::onSurface},
             {ColorRole::inverseSurface, ColorRole::inverseOnSurface},
             {ColorRole::primaryFixed, ColorRole::onPrimaryFixed},
             {ColorRole::primaryFixedDim, ColorRole::onPrimaryFixedVariant},
             {ColorRole::secondaryFixed, ColorRole::onSecondaryFixed},
             {ColorRole::tertiaryFixed, ColorRole::onTertiaryFixed},
         }) {
      // The zero colours are placeholders that applyMode replaces at the end of the constructor,
      // before the window is shown.
      auto* swatch = Gtk::make_managed<Swatch>(std::string(colorRoleName(role)), 0, 0);
      // Keeps roles, not colours, so the entry can be looked up again in whichever scheme is
      // current.
      swatches_.push_back({swatch, role, onRole});
      flow->add(*swatch);
    }
    return *flow;
  }

  // Shows every entry of the icon table twice, outlined and filled, so a glyph that lacks one of
  // the forms stands out.
  Gtk::Widget& icons() {
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    // Between 10 and 40 pairs go on a line, depending on the width available.
    flow->set_max_children_per_line(40);
    flow->set_min_children_per_line(10);
    flow->set_column_spacing(4);
    flow->set_row_spacing(4);
    for (const NamedIcon& named : materialIcons()) {
      auto* pair = row(2);
      auto* outlinedIcon = Gtk::make_managed<MaterialIcon>(named.codePoint);
      auto* filledIcon = Gtk::make_managed<MaterialIcon>(named.codePoint);
      filledIcon->setFilled(true);
      addClasses(*filledIcon, {css::kPrimaryText});
      pair->pack_start(*outlinedIcon, false, false);
      pair->pack_start(*filledIcon, false, false);
      // The glyphs carry no caption, so the name is found by hovering.
      pair->set_tooltip_text(std::string(named.name));
      flow->add(*pair);
    }
    return *flow;
  }

  // The one place where a mode becomes a brightness. It is called at start, on a click in the mode
  // switcher and on a system change.
  void applyMode() {
    switch (mode_) {
      case Mode::light:
        provider_.setBrightness(Brightness::light);
        break;
      case Mode::dark:
        provider_.setBrightness(Brightness::dark);
        break;
      case Mode::system:
        // Read afresh on each call, so going back to System picks up a change that happened while
        // light or dark was chosen.
        provider_.setBrightness(system_.brightness());
        break;
    }
    // The swatches are refreshed directly as well, so they get their colours even when
    // setBrightness has no change to report. A second refresh through the signal only stores the
    // same values again.
    updateSwatches(provider_.theme());
  }

  // Looks up both roles in the given theme and hands them to the swatch, which queues its own
  // redraw.
  void updateSwatches(const AppTheme& theme) {
    for (const SwatchEntry& entry : swatches_) {
      entry.swatch->setColors(theme.colorScheme.get(entry.role),
                              theme.colorScheme.get(entry.onRole));
    }
  }

  // The pointer does not own the swatch: the flow box does, and it lives inside the window that
  // holds these entries.
  struct SwatchEntry {
    Swatch* swatch;
    ColorRole role;
    ColorRole onRole;
  };

  ThemeCssProvider& provider_;
  SystemBrightness& system_;
  // Initialised before the constructor body runs, as the mode switcher takes its active button
  // from it.
  Mode mode_;
  std::vector<SwatchEntry> swatches_;
};

}  // namespace
}  // namespace vv::preview

// Separates the preview's own options from the rest, then creates the theme objects and the window
// on activation. With --dark --height=900 --other, mode is dark, height is 900 and GTK receives
// the program name and --other.
int main(int argc, char** argv) {
  vv::preview::Mode mode = vv::preview::Mode::system;
  int height = 800;
  std::vector<char*> gtkArgs;
  // Counting starts at 0 so that the program name is copied too; GTK expects it as the first
  // argument.
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // The last of --dark and --light wins, and with neither the mode stays at system.
    if (arg == "--dark") {
      mode = vv::preview::Mode::dark;
    } else if (arg == "--light") {
      mode = vv::preview::Mode::light;
    } else if (arg.rfind("--height=", 0) == 0) {
      height = std::stoi(arg.substr(9));
    } else {
      // Only the pointer is copied; the text still belongs to argv.
      gtkArgs.push_back(argv[i]);
    }
  }
  int gtkArgc = static_cast<int>(gtkArgs.size());
  // Points into the vector, which must therefore stay unchanged until run() returns.
  char** gtkArgv = gtkArgs.data();
  auto app = Gtk::Application::create("org.velvarine.ThemePreview", Gio::APPLICATION_NON_UNIQUE);
  // Declaration order matters here: the window is destroyed first, while the provider and the
  // system brightness it refers to still exist.
  std::unique_ptr<vv::ThemeCssProvider> provider;
  std::unique_ptr<vv::SystemBrightness> system;
  std::unique_ptr<vv::preview::PreviewWindow> window;
  // GTK is initialised during the application's startup, which precedes activate, so objects that
  // need a display are created here and not above.
  app->signal_activate().connect([&] {
    // Registered before the window is built, because its constructor already creates icon widgets.
    vv::ensureIconFontRegistered();
    provider = std::make_unique<vv::ThemeCssProvider>();
    system = std::make_unique<vv::SystemBrightness>();
    window = std::make_unique<vv::preview::PreviewWindow>(*provider, *system, mode, height);
    // The application runs as long as it has a window; without this call run() would return right
    // after activation.
    app->add_window(*window);
  });
  return app->run(gtkArgc, gtkArgv);
}
