// Part of the application style sheet (app_style_sheet.cpp): buttons, navigation, switches,
// check boxes, entries and search fields.

#include "app/theme/css/style_sheet_parts.h"

namespace vv::style_sheet {

std::string_view styleSheetControls() {
  // GTK adds borders and margins outside min-width, so sizes add up. Switch track: 48 + 2 * 2 = 52
  // px, and each half is 24 px: off 6 + 16 + 2, on -2 + 24 + 2; change handle and margins
  // together. Check box: 18 + 2 * 2 + 2 * 11 = 44 px. The focused zoom field has 7 + 2 px where
  // the idle one has 8 + 1, so its digits stay put. Segmented buttons drop their right border,
  // leaving the neighbour's left one as divider; `:only-child` comes last because a lone button
  // also matches `:first-child` and `:last-child`.
  return R"css(
/* ---- Buttons ---------------------------------------------------------------------------- */
/* A plain button is outlined: neutral enough for dialogs and for GTK's own buttons. */
button {
  min-height: 40px;
  min-width: 24px;
  padding: 0 24px;
  border-radius: 20px;
  border: 1px solid @outline;
  background-color: transparent;
  background-image: none;
  box-shadow: none;
  color: @primary;
  font-weight: 500;
  letter-spacing: 0.1px;
  outline-offset: 2px;
  -gtk-outline-radius: 22px;
}
button:hover { background-color: alpha(@primary, 0.08); }
button:active, button:checked { background-color: alpha(@primary, 0.10); }
button:focus { border-color: @primary; }
button:disabled {
  color: @disabled_content;
  border-color: @disabled_container;
  background-color: transparent;
}
button label, button image { color: inherit; }

button.filled, button.suggested-action {
  background-color: @primary;
  color: @on_primary;
  border-color: transparent;
}
button.filled:hover, button.suggested-action:hover {
  background-color: mix(@primary, @on_primary, 0.08);
  box-shadow: 0 1px 2px alpha(@shadow, 0.3), 0 1px 3px 1px alpha(@shadow, 0.15);
}
button.filled:active, button.suggested-action:active {
  background-color: mix(@primary, @on_primary, 0.10);
  box-shadow: none;
}
button.filled.danger, button.destructive-action {
  background-color: @error;
  color: @on_error;
  border-color: transparent;
}
button.filled.danger:hover, button.destructive-action:hover {
  background-color: mix(@error, @on_error, 0.08);
}

button.tonal {
  background-color: @secondary_container;
  color: @on_secondary_container;
  border-color: transparent;
}
button.tonal:hover {
  background-color: mix(@secondary_container, @on_secondary_container, 0.08);
  box-shadow: 0 1px 2px alpha(@shadow, 0.3), 0 1px 3px 1px alpha(@shadow, 0.15);
}
button.tonal:active, button.tonal:checked {
  background-color: mix(@secondary_container, @on_secondary_container, 0.10);
  box-shadow: none;
}

button.filled:disabled, button.suggested-action:disabled, button.destructive-action:disabled,
button.tonal:disabled {
  background-color: @disabled_container;
  color: @disabled_content;
  box-shadow: none;
}

button.outlined { border: 1px solid @outline; color: @primary; background-color: transparent; }

button.text, button.flat {
  border-color: transparent;
  background-color: transparent;
  color: @primary;
  padding: 0 12px;
}
button.text:hover, button.flat:hover { background-color: alpha(@primary, 0.08); }
button.text:active, button.flat:active { background-color: alpha(@primary, 0.10); }
button.text:disabled, button.flat:disabled { color: @disabled_content; }
button.text.danger { color: @error; }

button.icon, button.image-button {
  min-width: 40px;
  min-height: 40px;
  padding: 0;
  border-radius: 20px;
  border-color: transparent;
  background-color: transparent;
  color: @on_surface_variant;
  -gtk-outline-radius: 20px;
}
button.icon:hover, button.image-button:hover { background-color: alpha(@on_surface_variant, 0.08); }
button.icon:active, button.image-button:active {
  background-color: alpha(@on_surface_variant, 0.10);
}
button.icon:checked, button.icon.selected { color: @primary; background-color: transparent; }
button.icon:checked:hover, button.icon.selected:hover { background-color: alpha(@primary, 0.08); }
button.icon.tonal { background-color: @secondary_container; color: @on_secondary_container; }
button.icon.tonal:checked, button.icon.tonal.selected {
  background-color: @primary_container;
  color: @on_primary_container;
}
button.icon.filled { background-color: @primary; color: @on_primary; }
button.icon:disabled, button.image-button:disabled {
  color: @disabled_content;
  background-color: transparent;
}
button.compact { min-height: 32px; padding: 0 12px; border-radius: 16px; }
button.icon.compact { min-width: 32px; min-height: 32px; padding: 0; border-radius: 16px; }

/* Segmented buttons: one outline around a row of toggle buttons. */
.segmented button {
  border-radius: 0;
  border: 1px solid @outline;
  border-right-width: 0;
  color: @on_surface;
  padding: 0 12px;
  min-width: 48px;
}
.segmented button:first-child { border-radius: 20px 0 0 20px; }
.segmented button:last-child { border-radius: 0 20px 20px 0; border-right-width: 1px; }
.segmented button:only-child { border-radius: 20px; border-right-width: 1px; }
.segmented button:checked, .segmented button.selected {
  background-color: @secondary_container;
  color: @on_secondary_container;
}
.segmented button:checked:hover {
  background-color: mix(@secondary_container, @on_secondary_container, 0.08);
}

.chip, button.chip {
  min-height: 32px;
  padding: 0 12px;
  border-radius: 8px;
  border: 1px solid @outline_variant;
  background-color: transparent;
  color: @on_surface_variant;
  font-size: 14px;
  font-weight: 500;
}
.chip:hover { background-color: alpha(@on_surface_variant, 0.08); }
.chip:checked, .chip.selected {
  background-color: @secondary_container;
  border-color: transparent;
  color: @on_secondary_container;
}

/* The keyboard shortcuts dialog: chips that match the searched combination, the pressable part
   of a chip, the search-by-shortcut toggle while on and the section bars. */
.chip.matched {
  background-color: @primary_container;
  border-color: transparent;
  color: @on_primary_container;
}
.chip.shortcut-chip { padding: 0 2px 0 8px; min-height: 30px; }
button.chip-press {
  min-height: 30px;
  padding: 0 4px;
  border: none;
  border-radius: 6px;
  background-color: transparent;
  color: inherit;
  box-shadow: none;
}
button.chip-press:hover { background-color: alpha(@on_surface_variant, 0.08); }
button.icon.selected.primary-container {
  background-color: @primary_container;
  color: @on_primary_container;
}
button.shortcuts-section-header {
  border: none;
  border-radius: 8px;
  padding: 6px 8px;
  background-color: transparent;
  box-shadow: none;
}
button.shortcuts-section-header:hover { background-color: alpha(@primary, 0.08); }

/* The About dialog: its header reaches the top edge, where the update notice hangs. */
.dialog-surface.about-dialog { padding-top: 0; }
/* The About dialog's library rows. */
button.about-library-row {
  padding: 8px 16px;
  border: none;
  border-radius: 0;
  background-color: transparent;
  box-shadow: none;
  color: @on_surface;
}
button.about-library-row:hover { background-color: alpha(@on_surface, 0.08); }
button.about-library-row .variant-text { color: @on_surface_variant; }

.badge {
  background-color: @error;
  color: @on_error;
  border-radius: 8px;
  min-width: 16px;
  min-height: 16px;
  padding: 0 4px;
  font-size: 11px;
  font-weight: 500;
}

/* ---- Navigation ------------------------------------------------------------------------ */
.navigation-drawer {
  background-color: @surface_container_low;
  color: @on_surface_variant;
  border-radius: 0 16px 16px 0;
  padding: 12px;
  box-shadow: 0 1px 3px alpha(@shadow, 0.3), 0 4px 8px 3px alpha(@shadow, 0.15);
}
.navigation-item, button.navigation-item, row.navigation-item {
  min-height: 56px;
  padding: 0 24px 0 16px;
  border-radius: 28px;
  border: none;
  background-color: transparent;
  color: @on_surface_variant;
  font-weight: 500;
}
.navigation-item:hover { background-color: alpha(@on_surface, 0.08); }
.navigation-item:active { background-color: alpha(@on_surface, 0.10); }
.navigation-item:checked, .navigation-item.selected, row.navigation-item:selected {
  background-color: @secondary_container;
  color: @on_secondary_container;
}
.navigation-item:checked:hover, .navigation-item.selected:hover {
  background-color: mix(@secondary_container, @on_secondary_container, 0.08);
}
.navigation-item:disabled { color: @disabled_content; background-color: transparent; }

.navigation-rail { background-color: @surface; color: @on_surface_variant; }
.rail-item { color: @on_surface_variant; font-size: 12px; font-weight: 500; }
.rail-item .indicator {
  min-width: 56px;
  min-height: 32px;
  border-radius: 16px;
  background-color: transparent;
}
.rail-item:hover .indicator { background-color: alpha(@on_surface, 0.08); }
.rail-item:checked, .rail-item.selected { color: @on_surface; }
.rail-item:checked .indicator, .rail-item.selected .indicator {
  background-color: @secondary_container;
  color: @on_secondary_container;
}

/* ---- Switches and check boxes ---------------------------------------------------------- */
/* Track 52×32 with a 2-px outline. GTK gives the slider half of the track, so the margins
   place a 16-px handle (off) and a 24-px handle (on) 8 and 4 px from the track's ends. */
switch {
  min-width: 48px;
  min-height: 28px;
  border-radius: 16px;
  border: 2px solid @outline;
  background-color: @surface_container_highest;
  background-image: none;
  box-shadow: none;
  color: transparent;
  font-size: 0;
  outline-offset: 2px;
  -gtk-outline-radius: 18px;
}
switch image { color: transparent; -gtk-icon-transform: scale(0); }
switch slider {
  min-width: 16px;
  min-height: 16px;
  margin: 6px 2px 6px 6px;
  border-radius: 12px;
  border: none;
  background-color: @outline;
  background-image: none;
  box-shadow: none;
}
switch:hover slider { background-color: @on_surface_variant; }
switch:checked {
  background-color: @primary;
  border-color: @primary;
}
switch:checked slider {
  min-width: 24px;
  min-height: 24px;
  margin: 2px 2px 2px -2px;
  background-color: @on_primary;
}
switch:checked:hover slider { background-color: @primary_container; }
switch:disabled {
  background-color: alpha(@surface_container_highest, 0.12);
  border-color: @disabled_container;
}
switch:disabled slider { background-color: @disabled_content; }
switch:checked:disabled { background-color: @disabled_container; border-color: transparent; }
switch:checked:disabled slider { background-color: @surface; }

check, radio {
  min-width: 18px;
  min-height: 18px;
  margin: 11px;
  border: 2px solid @on_surface_variant;
  background-color: transparent;
  background-image: none;
  box-shadow: none;
  color: @on_primary;
  -gtk-outline-radius: 20px;
}
check { border-radius: 2px; }
radio { border-radius: 11px; }
check:hover, radio:hover { border-color: @on_surface; }
check:checked, check:indeterminate {
  background-color: @primary;
  border-color: @primary;
  color: @on_primary;
}
radio:checked { border-color: @primary; color: @primary; background-color: transparent; }
check:disabled, radio:disabled { border-color: @disabled_content; }
check:checked:disabled, check:indeterminate:disabled {
  background-color: @disabled_content;
  border-color: transparent;
  color: @surface;
}
checkbutton, radiobutton { color: @on_surface; }

/* ---- Entries and search fields --------------------------------------------------------- */
entry, spinbutton:not(.vertical) {
  min-height: 40px;
  padding: 0 12px;
  border-radius: 4px;
  border: 1px solid @outline;
  background-color: transparent;
  background-image: none;
  box-shadow: none;
  color: @on_surface;
  caret-color: @primary;
}
entry:hover { border-color: @on_surface; }
entry:focus, spinbutton:focus {
  border-color: @primary;
  box-shadow: inset 0 0 0 1px @primary;
}
entry:disabled { border-color: @disabled_container; color: @disabled_content; }
entry.error, entry.warning { border-color: @error; color: @on_surface; caret-color: @error; }
entry image { color: @on_surface_variant; }
entry progress { border-color: @primary; background-color: transparent; background-image: none; }

entry.search-field, entry.search {
  min-height: 40px;
  padding: 0 16px;
  border-radius: 20px;
  border: none;
  background-color: @surface_container_high;
  box-shadow: none;
}
entry.search-field:hover, entry.search:hover {
  background-color: mix(@surface_container_high, @on_surface, 0.08);
}
entry.search-field:focus, entry.search:focus { box-shadow: inset 0 0 0 2px @primary; }
/* A pill holding an icon, a borderless entry, a counter and small icon buttons. */
.search-field {
  min-height: 44px;
  padding: 0 4px 0 16px;
  border-radius: 22px;
  background-color: @surface_container_high;
  color: @on_surface;
}
.search-field:hover { background-color: mix(@surface_container_high, @on_surface, 0.08); }
.search-field entry, .search-field entry:focus, .search-field entry:hover {
  min-height: 40px;
  padding: 0 8px;
  border: none;
  background-color: transparent;
  box-shadow: none;
  font-size: 16px;
}
.search-field > .material-icon { color: alpha(@on_surface, 0.6); }
.search-field label { color: @on_surface_variant; font-size: 12px; }

spinbutton button {
  min-width: 32px;
  min-height: 32px;
  padding: 0;
  border: none;
  border-radius: 16px;
  color: @on_surface_variant;
}

combobox button.combo {
  border-radius: 4px;
  border: 1px solid @outline;
  color: @on_surface;
  padding: 0 12px;
  font-weight: 400;
}
combobox button.combo:hover { border-color: @on_surface; background-color: transparent; }
combobox arrow, button arrow { color: @on_surface_variant; }

/* ---- Zoom popover ----------------------------------------------------------------------- */
/* Sits on the bubble's own background; only its text colour comes from the theme. */
.zoom-popover { color: @on_surface; background-color: transparent; }
/* A dense outlined field: the digits and the "%" after them inside one outline. */
.zoom-field {
  padding: 8px;
  border: 1px solid @outline;
  border-radius: 4px;
}
.zoom-field.focused { padding: 7px; border: 2px solid @primary; }
.zoom-field:disabled { border-color: @disabled_container; }
.zoom-field entry, .zoom-field entry:focus, .zoom-field entry:hover, .zoom-field entry:disabled {
  min-height: 0;
  min-width: 0;
  padding: 0;
  border: none;
  background-color: transparent;
  box-shadow: none;
}
.zoom-field label { margin-left: 2px; }
.zoom-field:disabled label { color: @disabled_content; }
scale.zoom-slider { padding: 0; }
/* Drawn 5 px lower than its line, without moving anything else. */
.zoom-caption { margin-top: 5px; margin-bottom: -5px; }
)css";
}

}  // namespace vv::style_sheet
