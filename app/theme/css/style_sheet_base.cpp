// Part of the application style sheet (app_style_sheet.cpp): the theme crossfade, windows
// and surfaces, the icon font and text.

#include "app/theme/css/style_sheet_parts.h"

namespace vv::style_sheet {

// This part is joined first, so where selectors are equally specific, a rule in the controls or
// containers part overrides one here. Rules that must survive that carry an extra class:
// `.title-bar button.icon` outranks the later `button.icon`, which would otherwise turn title bar
// icons on-surface-variant. The crossfade sits on `*` because transition properties are not
// inherited; a node whose own rule sets another transition drops out of it. The view points at a
// string literal, so it stays valid for the whole run.
std::string_view styleSheetBase() {
  // Order matters inside the text too. `.chip .material-icon` inherits its colour and is as
  // specific as `.material-icon.error-text`, so the coloured icon rules have to come after the
  // icon font block. `*:disabled` likewise ties with single classes such as `.variant-text` and
  // follows them, so disabled text loses its role colour. `opacity: 1` on dim labels cancels
  // dimming by the desktop theme, which would otherwise fade the variant colour further.
  // `.card.filled` and `.dialog-surface.full-screen` need both classes to beat the plain surface
  // rule.
  return R"css(
/* ---- Crossfade between light and dark ------------------------------------------------- */
* {
  transition-property: color, background-color, border-color, box-shadow, outline-color;
  transition-duration: 200ms;
  transition-timing-function: cubic-bezier(0.2, 0, 0, 1);
  outline-color: @secondary;
  outline-style: solid;
  outline-width: 2px;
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
.dialog-surface.full-screen { border-radius: 0; box-shadow: none; }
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
/* Icons that carry a meaning keep their colour inside buttons and chips. */
.material-icon.primary-text { color: @primary; }
.material-icon.error-text { color: @error; }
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
/* After the type scale, so that a bold heading stays bold whatever its size. */
.strong { font-weight: 700; }

*:disabled, label:disabled { color: @disabled_content; }

selection, entry selection, label selection, textview text selection {
  background-color: alpha(@primary, 0.4);
  color: @on_surface;
}
)css";
}

}  // namespace vv::style_sheet
