// Part of the application style sheet (app_style_sheet.cpp): lists, menus, popovers,
// tooltips, scroll bars, progress, sliders, tabs and frames.

#include "app/theme/css/style_sheet_parts.h"

namespace vv::style_sheet {

// This part is joined last, so it wins ties with the controls part. `button.thumbnail-tile` is as
// specific as `button:hover` and `button:active`, and its transparent background therefore
// replaces both of their primary tints; that is why the tile brings its own hover and press rules.
// Moving this part ahead of the controls would bring those tints back. Inside it, `row:selected`
// follows `row:hover` so that a selected row keeps its container colour under the pointer, and
// `popover.menu` follows `popover.background` so that its narrower padding and corners apply.
std::string_view styleSheetContainers() {
  // Several sizes depend on each other. The scale handle is 20 px with a margin of -8 px on each
  // side, so it takes up 20 - 16 = 4 px, the thickness of the trough, and does not stretch it. Its
  // halo is a shadow, 20 + 2 * 8 = 36 px across on hover and 40 px on press, and moves nothing.
  // Tab lines are inset shadows for the same reason: selecting a tab leaves its size alone. The
  // outline tree's nested icon buttons shrink to 24 px, so their radius is 12 px. The magnifier
  // pill's shadow uses plain black and does not follow the scheme.
  return R"css(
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
scale highlight {
  background-color: @primary;
  border: none;
  border-radius: 2px;
  background-image: none;
}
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
/* Scrolling areas are part of the surface they scroll; GTK frames viewports by default. */
scrolledwindow.frame, viewport.frame { border: none; border-radius: 0; }
infobar { border: none; background-image: none; }
infobar.error > revealer > box { background-color: @error_container; color: @on_error_container; }
infobar.info > revealer > box, infobar.question > revealer > box {
  background-color: @secondary_container;
  color: @on_secondary_container;
}

/* ---- Navigation popovers: tab bar (icon over label) and bottom bar ---------------------- */
.popover-tab-bar { border-bottom: 1px solid @outline_variant; }
button.popover-tab {
  min-height: 64px;
  padding: 0 16px;
  border: none;
  border-radius: 0;
  color: @on_surface_variant;
  font-weight: 500;
  -gtk-outline-radius: 4px;
  outline-offset: -4px;
}
button.popover-tab:hover { background-color: alpha(@on_surface, 0.08); }
button.popover-tab.selected { color: @primary; box-shadow: inset 0 -3px @primary; }
.popover-bottom-bar { border-top: 1px solid @outline_variant; }
/* Rows of the outline tree: plain text rows with a hover and focus tint. */
button.outline-row {
  min-height: 0;
  padding: 4px 8px;
  border: none;
  border-radius: 4px;
  color: @on_surface;
  font-weight: normal;
  -gtk-outline-radius: 4px;
}
button.outline-row:hover { background-color: alpha(@on_surface, 0.08); }
button.outline-row:focus { background-color: alpha(@on_surface, 0.10); }
button.outline-row button.icon.compact {
  color: @on_surface_variant;
  min-width: 24px;
  min-height: 24px;
  padding: 0;
  border-radius: 12px;
}
/* Thumbnails: a transparent surface with an ink tint on hover and press. */
button.thumbnail-tile {
  min-height: 0;
  min-width: 0;
  padding: 0;
  border: none;
  border-radius: 8px;
  background-color: transparent;
  -gtk-outline-radius: 8px;
}
button.thumbnail-tile:hover { background-color: alpha(@on_surface, 0.08); }
button.thumbnail-tile:active { background-color: alpha(@on_surface, 0.12); }
.thumbnail-label { color: @on_surface_variant; }
/* The magnifying glass's pill: a stadium on the rim. */
.magnifier-pill {
  background-color: @surface_container_high;
  border: 1.75px solid alpha(@on_surface, 0.4);
  border-radius: 999px;
  padding: 0 4px;
  box-shadow: 0 1px 2px alpha(black, 0.3), 0 2px 6px 2px alpha(black, 0.15);
}
.magnifier-pill button.icon.compact { color: @on_surface; }
.magnifier-magnification { color: @on_surface; font-weight: 500; margin: 0 2px; }
/* Dense outlined fields (the page number): 8 px of content padding. */
entry.dense { min-height: 32px; padding: 0 8px; border-radius: 4px; }
)css";
}

}  // namespace vv::style_sheet
