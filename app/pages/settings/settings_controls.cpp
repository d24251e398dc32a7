/*
 * Builds the widget for each settings item and ties it to a controller through two callbacks, one
 * that reads the current value and one that writes a new one. makeSettingsControl picks a builder
 * by enum value; most builders create a BoundSwitch or BoundDropDown and then register its sync
 * with the controller, so that a change made elsewhere reaches the widget. User changes travel the
 * other way, from the widget's signal to the controller's setter, and a failed write ends up in
 * the log. The syncing_ flag keeps the two directions apart.
 */
#include "app/pages/settings/settings_controls.h"

#include <gtkmm/button.h>

#include "app/services/log/app_log_service.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/system_brightness.h"
#include "base/error_text.h"

namespace vv {
namespace {

constexpr int kDropDownWidth = 232;

// Position of `value` in the table, which doubles as the row number because the labels are
// appended in table order. A value that is not in the table gives 0, so the first entry is shown.
template <class Enum, size_t N>
int indexOf(const std::array<Enum, N>& values, Enum value) {
  for (size_t i = 0; i < N; ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return 0;
}

Gtk::Widget* darkModeSwitch(const SettingsPageDependencies& deps) {
  ThemeController& theme = deps.controllers.theme;
  SystemBrightness* platform = deps.systemBrightness;
  // The callbacks capture the controller and the platform pointer, not `deps`, so they do not
  // depend on how long `deps` lives; the controller has to outlive the widget.
  auto* control = Gtk::make_managed<BoundSwitch>(
      [&theme, platform] {
        return darkModeSwitchOn(theme.mode(),
                                platform ? platform->brightness() : Brightness::light);
      },
      [&theme](bool dark) { logSettingsFailure(theme.setDarkMode(dark), "Dark Mode"); });
  theme.addListener(sigc::mem_fun(*control, &BoundSwitch::sync));
  // The value read above also depends on the platform's brightness, so that signal has to trigger
  // a sync too. sigc::hide drops the signal's argument, since sync takes none.
  if (platform) platform->signalChanged().connect(sigc::hide(sigc::mem_fun(*control, &BoundSwitch::sync)));
  return control;
}

Gtk::Widget* defaultTabDropDown(const SettingsPageDependencies& deps) {
  PdfNavigationSettingsController& pdf = deps.controllers.pdfNavigation;
  std::vector<std::string> labels;
  for (auto tab : kPdfNavigationTabIds) labels.emplace_back(pdfNavigationTabIdLabel(tab));
  auto* control = Gtk::make_managed<BoundDropDown>(
      labels, [&pdf] { return indexOf(kPdfNavigationTabIds, pdf.defaultTab()); },
      [&pdf](int index) {
        // The row number indexes the same table that produced the labels, and BoundDropDown
        // filters out negative rows, so the index stays in range.
        logSettingsFailure(pdf.setDefaultTab(kPdfNavigationTabIds[index]), "default tab");
      });
  pdf.addListener(sigc::mem_fun(*control, &BoundDropDown::sync));
  return control;
}

Gtk::Widget* defaultPageDistributionDropDown(const SettingsPageDependencies& deps) {
  PdfNavigationSettingsController& pdf = deps.controllers.pdfNavigation;
  std::vector<std::string> labels;
  for (auto value : kPdfPageDistributions) labels.emplace_back(pdfPageDistributionLabel(value));
  auto* control = Gtk::make_managed<BoundDropDown>(
      labels, [&pdf] { return indexOf(kPdfPageDistributions, pdf.defaultPageDistribution()); },
      [&pdf](int index) {
        logSettingsFailure(pdf.setDefaultPageDistribution(kPdfPageDistributions[index]),
                           "default page distribution");
      });
  pdf.addListener(sigc::mem_fun(*control, &BoundDropDown::sync));
  return control;
}

Gtk::Widget* pageNumberOverlaySwitch(const SettingsPageDependencies& deps) {
  PdfNavigationSettingsController& pdf = deps.controllers.pdfNavigation;
  auto* control = Gtk::make_managed<BoundSwitch>(
      [&pdf] { return pdf.pageNumberOverlayVisible(); },
      [&pdf](bool visible) {
        logSettingsFailure(pdf.setPageNumberOverlayVisible(visible), "page number overlay");
      });
  pdf.addListener(sigc::mem_fun(*control, &BoundSwitch::sync));
  return control;
}

Gtk::Widget* showOpenLogsFolderSwitch(const SettingsPageDependencies& deps) {
  ResourcesMenuSettingsController& menu = deps.controllers.resourcesMenu;
  auto* control = Gtk::make_managed<BoundSwitch>(
      [&menu] { return menu.showOpenLogsFolder(); },
      [&menu](bool show) {
        logSettingsFailure(menu.setShowOpenLogsFolder(show), "show open logs folder");
      });
  menu.addListener(sigc::mem_fun(*control, &BoundSwitch::sync));
  return control;
}

Gtk::Widget* keyboardShortcutsButton(const SettingsPageDependencies& deps) {
  auto* button = Gtk::make_managed<Gtk::Button>("Shortcuts…");
  button->get_style_context()->add_class(css::kOutlined);
  if (deps.openShortcutsDialog) {
    button->signal_clicked().connect(deps.openShortcutsDialog);
  } else {
    button->set_sensitive(false);
  }
  return button;
}

}  // namespace

BoundSwitch::BoundSwitch(std::function<bool()> read, std::function<void(bool)> write)
    : read_(std::move(read)), write_(std::move(write)) {
  set_valign(Gtk::ALIGN_CENTER);
  sync();
  // Connected after the first sync, so showing the initial value writes nothing. The active
  // property also notifies when set_active changes it from code; without the flag, a value just
  // read from the controller would be written straight back.
  property_active().signal_changed().connect([this] {
    if (!syncing_) write_(get_active());
  });
}

void BoundSwitch::sync() {
  syncing_ = true;
  set_active(read_());
  syncing_ = false;
}

BoundDropDown::BoundDropDown(const std::vector<std::string>& labels, std::function<int()> read,
                             std::function<void(int)> write)
    : read_(std::move(read)), write_(std::move(write)) {
  for (const auto& label : labels) append(label);
  set_valign(Gtk::ALIGN_CENTER);
  // The page's drop-downs line up at one width.
  set_size_request(kDropDownWidth, -1);
  sync();
  signal_changed().connect([this] {
    // The row number is -1 while nothing is selected, and the builders use it as an array index,
    // so it must not reach write_. Choosing the third label calls write_(2).
    if (!syncing_ && get_active_row_number() >= 0) write_(get_active_row_number());
  });
}

void BoundDropDown::sync() {
  syncing_ = true;
  set_active(read_());
  syncing_ = false;
}

Gtk::Widget* makeSettingsControl(SettingsControl control, const SettingsPageDependencies& deps) {
  switch (control) {
    case SettingsControl::darkModeSwitch:
      return darkModeSwitch(deps);
    case SettingsControl::defaultTabDropDown:
      return defaultTabDropDown(deps);
    case SettingsControl::defaultPageDistributionDropDown:
      return defaultPageDistributionDropDown(deps);
    case SettingsControl::pageNumberOverlaySwitch:
      return pageNumberOverlaySwitch(deps);
    case SettingsControl::showOpenLogsFolderSwitch:
      return showOpenLogsFolderSwitch(deps);
    case SettingsControl::keyboardShortcutsButton:
      return keyboardShortcutsButton(deps);
  }
  // Reached only when no case matches. SettingsPage dereferences the result, so a new
  // SettingsControl value needs its own case above.
  return nullptr;
}

void logSettingsFailure(const Future<Unit>& write, const std::string& what) {
  // Success needs no handler. `what` is captured as a copy because the write may fail long after
  // the caller's string is gone.
  write.then(nullptr, [what](std::exception_ptr error) {
    AppLogService::instance().log("SettingsPage: could not store " + what + ": " +
                                  errorText(error));
  });
}

}  // namespace vv
