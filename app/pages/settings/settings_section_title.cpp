/*
 * Builds the heading of one settings group: a bold title and, at the end, an icon button that
 * calls the given callback. The reset itself is left to the owner, and setAtFactoryDefaults lets
 * the owner report the group's state. The button shows no text, so its accessible name repeats the
 * tooltip.
 */
#include "app/pages/settings/settings_section_title.h"

#include <glibmm/markup.h>
#include <gtkmm/stylecontext.h>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"

namespace vv {
namespace {
constexpr char32_t kResetIcon = 0xE8BA;
}  // namespace

SettingsSectionTitle::SettingsSectionTitle(SettingsGroup group, std::function<void()> onReset)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      group_(group),
      title_(),
      resetIcon_(kResetIcon, 20),
      resetTooltip_(resetButton_, settingsGroupResetTooltip(group)) {
  // SettingsPage::applyQuery replaces this top margin on the titles it shows.
  set_margin_top(12);
  set_margin_start(4);
  // Bold through markup: the type scale's weight would win over a weight class.
  title_.set_markup("<b>" + Glib::Markup::escape_text(std::string(settingsGroupTitle(group))) +
                    "</b>");
  title_.set_xalign(0);
  title_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::titleSmall)));
  title_.get_style_context()->add_class(css::kPrimaryText);
  pack_start(title_, true, true);

  resetIcon_.setMirroredInRtl(true);
  resetButton_.add(resetIcon_);
  resetButton_.get_style_context()->add_class(css::kIcon);
  resetButton_.get_style_context()->add_class(css::kCompact);
  resetButton_.set_valign(Gtk::ALIGN_CENTER);
  resetButton_.get_accessible()->set_name(settingsGroupResetTooltip(group));
  resetButton_.signal_clicked().connect([onReset = std::move(onReset)] {
    // Calling an empty std::function would throw, so a title without a callback ignores the click.
    if (onReset) onReset();
  });
  pack_end(resetButton_, false, false);
}

}  // namespace vv
