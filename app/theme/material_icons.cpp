/*
 * Looks up icon-font code points by name in one fixed table that is built at compile time. One
 * function hands out the whole table and the other searches it, so an entry added to the table
 * shows up in both. Nothing here changes after compilation, so the calls need no set-up and no
 * particular order.
 */
#include "app/theme/material_icons.h"

#include <algorithm>
#include <iterator>

namespace vv {
namespace {

// The same list as tools/fonts/icons.txt, which decides what the font subset keeps.
constexpr NamedIcon kIcons[] = {
    // Shell, navigation and general actions
    {"menu", 0xE5D2},
    {"arrow_back", 0xE5C4},
    {"arrow_forward", 0xE5C8},
    {"home", 0xE9B2},
    {"settings", 0xE8B8},
    {"search", 0xEF7A},
    {"close", 0xE5CD},
    {"clear", 0xE14C},
    {"keyboard_arrow_up", 0xE316},
    {"keyboard_arrow_down", 0xE313},
    {"expand_more", 0xE5CF},
    {"expand_less", 0xE5CE},
    {"chevron_left", 0xE5CB},
    {"chevron_right", 0xE5CC},
    {"unfold_more", 0xE5D7},
    {"unfold_less", 0xE5D6},
    {"first_page", 0xE5DC},
    {"last_page", 0xE5DD},
    {"arrow_upward", 0xE5D8},
    {"arrow_downward", 0xE5DB},
    {"arrow_circle_left", 0xEAA7},
    {"arrow_circle_right", 0xEAAA},
    {"more_horiz", 0xE5D3},
    {"more_vert", 0xE5D4},
    {"side_navigation", 0xE9E2},
    {"left_panel_open", 0xF716},
    {"left_panel_close", 0xF717},
    {"exit_to_app", 0xE879},
    {"logout", 0xE9BA},
    {"signpost", 0xEB91},
    {"loupe", 0xE402},
    {"link", 0xE250},
    {"open_in_new", 0xE89E},
    // Music-theory tools
    {"music_note_2", 0xFFFD8},
    {"cycle", 0xF854},
    {"palette", 0xE40A},
    {"graphic_eq", 0xE1B8},
    {"stairs_2", 0xF46C},
    {"grid_on", 0xE3EC},
    {"edit_note", 0xE745},
    {"music_note", 0xE405},
    {"piano", 0xE521},
    {"queue_music", 0xE03D},
    // Resources
    {"groups", 0xF233},
    {"school", 0xE80C},
    {"accessibility_new", 0xE92C},
    {"smart_toy", 0xF06C},
    {"menu_book", 0xEA19},
    {"dictionary", 0xF539},
    {"frame_bug", 0xEEEF},
    {"support_agent", 0xF0E2},
    {"public", 0xE80B},
    {"forum", 0xE0BF},
    // PDF viewer, navigation popover, zoom
    {"zoom_in", 0xE8FF},
    {"zoom_out", 0xE900},
    {"fit_screen", 0xEA10},
    {"fit_width", 0xF779},
    {"fit_page", 0xF77A},
    {"width_full", 0xF8F5},
    {"picture_as_pdf", 0xE415},
    {"description", 0xE873},
    {"toc", 0xE8DE},
    {"grid_view", 0xE9B0},
    {"view_agenda", 0xE8E9},
    {"view_column", 0xE8EC},
    {"view_carousel", 0xE8EB},
    {"view_week", 0xE8F3},
    {"auto_stories", 0xE666},
    {"add", 0xE145},
    {"remove", 0xE15B},
    {"cloud_off", 0xE2C1},
    {"download", 0xF090},
    {"refresh", 0xE5D5},
    {"restart_alt", 0xF053},
    {"stop", 0xE047},
    {"search_off", 0xEA76},
    {"history", 0xE889},
    {"visibility", 0xE8F4},
    // Settings and shortcuts
    {"settings_backup_restore", 0xE8BA},
    {"dark_mode", 0xE51C},
    {"light_mode", 0xE518},
    {"tab", 0xE8D8},
    {"pin", 0xF045},
    {"keyboard", 0xE312},
    {"tune", 0xE429},
    {"undo", 0xE166},
    {"warning", 0xF083},
    {"block", 0xF08C},
    {"lock", 0xE899},
    {"error", 0xE000},
    {"info", 0xE88E},
    {"help", 0xE887},
    {"check", 0xE5CA},
    {"cancel", 0xE5C9},
    {"delete", 0xE872},
    // Support and updates
    {"mail", 0xE158},
    {"folder_open", 0xE2C8},
    {"folder", 0xE2C7},
    {"content_copy", 0xE14D},
    {"send", 0xE163},
    {"attach_file", 0xE226},
    {"update", 0xE923},
};

}  // namespace

// The span points straight at the static table, not at a copy, so it stays valid for the whole
// run, as do the names in it, which view string literals. Entries come in table order: grouped by
// use, not sorted.
std::span<const NamedIcon> materialIcons() {
  return kIcons;
}

// Matches the whole name, case included: "arrow_back" gives 0xE5C4, while "Arrow_Back", "arrow" or
// an empty name gives nothing. The result is a char32_t because not every code point fits in 16
// bits: "music_note_2" is 0xFFFD8.
std::optional<char32_t> materialIconCodePoint(std::string_view name) {
  // The table is not sorted by name, so this has to be a linear scan; a binary search would miss
  // entries. If a name were listed twice, the first entry would win.
  const auto found = std::find_if(std::begin(kIcons), std::end(kIcons),
                                  [name](const NamedIcon& icon) { return icon.name == name; });
  if (found == std::end(kIcons)) return std::nullopt;
  return found->codePoint;
}

}  // namespace vv
