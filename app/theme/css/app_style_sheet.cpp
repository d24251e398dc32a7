// The body of the application style sheet: a Material 3 look for GTK 3 widgets, written against
// the named colours that theme_css.cpp defines for the current scheme. It sits above the desktop
// theme, so every property set here wins; what it does not set comes from that theme.
//
// State layers follow Material: hover mixes 8 % of the content colour into the container,
// focus and press 10 %; disabled content is on-surface at 38 %, disabled containers at 12 %.

#include "app/theme/css/app_style_sheet.h"

namespace vv {

std::string_view appStyleSheet() {
  return R"css(
/* ---- Crossfade between light and dark ------------------------------------------------- */
* {
  transition-property: color, background-color, border-color, box-shadow, outline-color;
  transition-duration: 200ms;
  transition-timing-function: cubic-bezier(0.2, 0, 0, 1);
  outline-color: @secondary;
  -gtk-outline-radius: 8px;
  text-shadow: none;
  -gtk-icon-shadow: none;
}

/* ---- Windows and surfaces ------------------------------------------------------------- */
window, window.background, .background, dialog, messagedialog {
  background-color: @surface;
  color: @on_surface;
}
.page { background-color: @surface; color: @on_surface; }
.surface-container-lowest { background-color: @surface_container_lowest; color: @on_surface; }
.surface-container-low { background-color: @surface_container_low; color: @on_surface; }
.surface-container { background-color: @surface_container; color: @on_surface; }
.surface-container-high { background-color: @surface_container_high; color: @on_surface; }
.surface-container-highest { background-color: @surface_container_highest; color: @on_surface; }
.inverse-surface { background-color: @inverse_surface; color: @inverse_on_surface; }

.title-bar, headerbar.title-bar {
  background-color: @inverse_primary;
  background-image: none;
  color: @on_surface;
  border: none;
  box-shadow: none;
  min-height: 56px;
  padding: 0 4px;
}
.title-bar .title {
  font-size: 22px;
  font-weight: 400;
  color: @on_surface;
}
.title-bar button.icon { color: @on_surface; }
.title-bar button.icon:hover { background-color: alpha(@on_surface, 0.08); }
.title-bar button.icon:active { background-color: alpha(@on_surface, 0.10); }
.title-bar button.icon:checked, .title-bar button.icon.selected {
  background-color: alpha(@on_surface, 0.12);
  color: @on_surface;
}
.title-bar button.icon:disabled { color: alpha(@on_surface, 0.38); }

.card {
  background-color: @surface_container_low;
  color: @on_surface;
  border-radius: 12px;
  border: none;
  box-shadow: 0 1px 2px alpha(@shadow, 0.3), 0 1px 3px 1px alpha(@shadow, 0.15);
  padding: 16px;
}
.card.filled { background-color: @surface_container_highest; box-shadow: none; }
.card.outlined {
  background-color: @surface;
  box-shadow: none;
  border: 1px solid @outline_variant;
}

separator, .divider {
  background-color: @outline_variant;
  background-image: none;
  min-width: 1px;
  min-height: 1px;
  margin: 0;
}

.dialog-surface {
  background-color: @surface_container_high;
  color: @on_surface;
  border-radius: 28px;
  padding: 24px;
  box-shadow: 0 1px 3px alpha(@shadow, 0.3), 0 4px 8px 3px alpha(@shadow, 0.15);
}
.scrim { background-color: alpha(@scrim, 0.32); }

.snackbar {
  background-color: @inverse_surface;
  color: @inverse_on_surface;
  border-radius: 4px;
  padding: 4px 8px 4px 16px;
  min-height: 40px;
  box-shadow: 0 1px 3px alpha(@shadow, 0.3), 0 4px 8px 3px alpha(@shadow, 0.15);
}
.snackbar button, .snackbar button.text {
  color: @inverse_primary;
  background-color: transparent;
  border-color: transparent;
}
.snackbar button:hover { background-color: alpha(@inverse_primary, 0.08); }

/* ---- Icon font ---------------------------------------------------------------------------- */
.material-icon { color: @on_surface_variant; }
.material-icon:disabled { color: @disabled_content; }
button .material-icon, .navigation-item .material-icon, .rail-item .material-icon,
.title-bar .material-icon, .chip .material-icon, .snackbar .material-icon, tooltip .material-icon {
  color: inherit;
}

/* ---- Text ------------------------------------------------------------------------------ */
label { color: inherit; }
label.dim-label, .dim-label { color: @on_surface_variant; opacity: 1; }
.primary-text { color: @primary; }
.variant-text { color: @on_surface_variant; }
.error-text { color: @error; }
.hint-text { color: @hint_text; }
.strong { font-weight: 700; }
.display-large { font-size: 57px; font-weight: 400; letter-spacing: -0.25px; }
.display-medium { font-size: 45px; font-weight: 400; letter-spacing: 0; }
.display-small { font-size: 36px; font-weight: 400; letter-spacing: 0; }
.headline-large { font-size: 32px; font-weight: 400; letter-spacing: 0; }
.headline-medium { font-size: 28px; font-weight: 400; letter-spacing: 0; }
.headline-small { font-size: 24px; font-weight: 400; letter-spacing: 0; }
.title-large { font-size: 22px; font-weight: 400; letter-spacing: 0; }
.title-medium { font-size: 16px; font-weight: 500; letter-spacing: 0.15px; }
.title-small { font-size: 14px; font-weight: 500; letter-spacing: 0.1px; }
.body-large { font-size: 16px; font-weight: 400; letter-spacing: 0.5px; }
.body-medium { font-size: 14px; font-weight: 400; letter-spacing: 0.25px; }
.body-small { font-size: 12px; font-weight: 400; letter-spacing: 0.4px; }
.label-large { font-size: 14px; font-weight: 500; letter-spacing: 0.1px; }
.label-medium { font-size: 12px; font-weight: 500; letter-spacing: 0.5px; }
.label-small { font-size: 11px; font-weight: 500; letter-spacing: 0.5px; }

*:disabled, label:disabled { color: @disabled_content; }

selection, entry selection, label selection, textview text selection {
  background-color: alpha(@primary, 0.4);
  color: @on_surface;
}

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

/* ---- Lists ------------------------------------------------------------------------------- */
list, listbox, treeview.view, iconview, textview, textview text {
  background-color: transparent;
  color: @on_surface;
}
row { border-radius: 0; background-color: transparent; }
row:hover { background-color: alpha(@on_surface, 0.08); }
row:active { background-color: alpha(@on_surface, 0.10); }
row:selected, treeview.view:selected, iconview:selected {
  background-color: @secondary_container;
  color: @on_secondary_container;
}

/* ---- Menus, popovers, tooltips ---------------------------------------------------------- */
menu, .menu, .context-menu, .menu-surface {
  background-color: @surface_container;
  color: @on_surface;
  border: none;
  border-radius: 4px;
  padding: 8px 0;
  box-shadow: 0 1px 2px alpha(@shadow, 0.3), 0 2px 6px 2px alpha(@shadow, 0.15);
}
menuitem, .menu-surface button, .menu-surface modelbutton {
  min-height: 48px;
  padding: 0 12px;
  border-radius: 0;
  border: none;
  background-color: transparent;
  color: @on_surface;
  font-weight: 400;
}
menuitem:hover, .menu-surface button:hover, modelbutton:hover {
  background-color: alpha(@on_surface, 0.08);
}
menuitem:disabled, modelbutton:disabled { color: @disabled_content; }
menuitem accelerator, menuitem arrow { color: @on_surface_variant; }
menubar { background-color: @surface_container; box-shadow: none; }

popover, popover.background {
  background-color: @surface_container;
  color: @on_surface;
  border: 1px solid @outline_variant;
  border-radius: 12px;
  padding: 8px;
  box-shadow: 0 1px 2px alpha(@shadow, 0.3), 0 2px 6px 2px alpha(@shadow, 0.15);
}
popover.menu { padding: 8px 0; border-radius: 4px; }
modelbutton {
  min-height: 48px;
  padding: 0 12px;
  border-radius: 0;
  color: @on_surface;
}

tooltip, tooltip.background, .tooltip-bubble {
  background-color: @inverse_surface;
  color: @inverse_on_surface;
  border-radius: 4px;
  border: none;
  box-shadow: none;
  padding: 4px 8px;
  font-size: 12px;
  font-weight: 400;
  letter-spacing: 0.4px;
}
tooltip label, tooltip * { color: @inverse_on_surface; }

/* ---- Scroll bars ------------------------------------------------------------------------ */
scrollbar {
  background-color: transparent;
  background-image: none;
  border: none;
  box-shadow: none;
}
scrollbar trough { background-color: transparent; border: none; }
scrollbar slider {
  min-width: 6px;
  min-height: 6px;
  margin: 2px;
  border: none;
  border-radius: 6px;
  background-color: alpha(@on_surface, 0.32);
}
scrollbar slider:hover { background-color: alpha(@on_surface, 0.48); }
scrollbar slider:active { background-color: alpha(@on_surface, 0.60); }
scrollbar.hovering slider { min-width: 8px; min-height: 8px; }
scrollbar button { min-width: 0; min-height: 0; padding: 0; border: none; }
scrolledwindow undershoot, scrolledwindow overshoot {
  background-image: none;
  background-color: transparent;
  box-shadow: none;
}
scrolledwindow junction { background-color: transparent; }

/* ---- Progress, sliders, spinners -------------------------------------------------------- */
progressbar trough {
  min-height: 4px;
  border: none;
  border-radius: 2px;
  background-color: @surface_container_highest;
  background-image: none;
}
progressbar progress {
  min-height: 4px;
  border: none;
  border-radius: 2px;
  background-color: @primary;
  background-image: none;
}
progressbar text { color: @on_surface_variant; }
levelbar block.filled { background-color: @primary; border: none; }
levelbar block.empty { background-color: @surface_container_highest; border: none; }

scale trough {
  min-height: 4px;
  min-width: 4px;
  border: none;
  border-radius: 2px;
  background-color: @secondary_container;
  background-image: none;
}
scale highlight { background-color: @primary; border: none; border-radius: 2px; background-image: none; }
scale slider {
  min-width: 20px;
  min-height: 20px;
  margin: -8px;
  border: none;
  border-radius: 10px;
  background-color: @primary;
  background-image: none;
  box-shadow: 0 1px 2px alpha(@shadow, 0.3);
}
scale slider:hover { box-shadow: 0 0 0 8px alpha(@primary, 0.08); }
scale slider:active { box-shadow: 0 0 0 10px alpha(@primary, 0.10); }
scale:disabled trough, scale:disabled highlight, scale:disabled slider {
  background-color: @disabled_container;
}
spinner { color: @primary; }

/* ---- Tabs ------------------------------------------------------------------------------- */
notebook, notebook > stack:not(:only-child) {
  background-color: transparent;
  border: none;
}
notebook > header {
  background-color: transparent;
  border: none;
  box-shadow: inset 0 -1px @outline_variant;
}
notebook > header tab {
  min-height: 48px;
  padding: 0 16px;
  border: none;
  color: @on_surface_variant;
  font-weight: 500;
  box-shadow: none;
}
notebook > header tab:hover { background-color: alpha(@on_surface, 0.08); }
notebook > header tab:checked { color: @primary; box-shadow: inset 0 -3px @primary; }

/* ---- Frames and other containers -------------------------------------------------------- */
frame > border, .frame {
  border: 1px solid @outline_variant;
  border-radius: 12px;
  box-shadow: none;
}
infobar { border: none; background-image: none; }
infobar.error > revealer > box { background-color: @error_container; color: @on_error_container; }
infobar.info > revealer > box, infobar.question > revealer > box {
  background-color: @secondary_container;
  color: @on_secondary_container;
}

)css";
}

}  // namespace vv
