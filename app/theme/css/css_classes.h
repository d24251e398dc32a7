#pragma once
// The CSS classes of the application style sheet (app_style_sheet.cpp). Views add these to their
// widgets instead of writing colours; plain GTK widgets (labels, buttons, switches, entries, check
// boxes, scroll bars, menus, popovers, tooltips, separators, lists, progress bars, scales) are
// styled without a class.
//
// Every named colour role is also available to custom CSS as @role_name in snake case
// (@primary, @on_surface_variant, @surface_container_high, ...), plus @hint_text,
// @disabled_content and @disabled_container.

namespace vv::css {

// Surfaces.
inline constexpr const char* kPage = "page";  // a page body: surface colour
inline constexpr const char* kSurfaceContainerLowest = "surface-container-lowest";
inline constexpr const char* kSurfaceContainerLow = "surface-container-low";
inline constexpr const char* kSurfaceContainer = "surface-container";
inline constexpr const char* kSurfaceContainerHigh = "surface-container-high";
inline constexpr const char* kSurfaceContainerHighest = "surface-container-highest";
inline constexpr const char* kInverseSurface = "inverse-surface";
// The window's title bar: inverse-primary background, on-surface content; its `title` label.
inline constexpr const char* kTitleBar = "title-bar";
inline constexpr const char* kTitle = "title";
// Cards: elevated by default; add kFilled or kOutlined for the other two kinds.
inline constexpr const char* kCard = "card";
// A 1-px horizontal or vertical rule in outline-variant (also plain `separator`).
inline constexpr const char* kDivider = "divider";
// Dialog body: surface-container-high, extra-large corners.
inline constexpr const char* kDialog = "dialog-surface";
// Set by the route overlay on route content that fills the whole window.
inline constexpr const char* kFullScreen = "full-screen";
// Transient message bar at the bottom of the window; its action button is a plain `button`.
inline constexpr const char* kSnackbar = "snackbar";
// The main menu drawer and its entries (a button or row each; kSelected or :checked marks the
// current one).
inline constexpr const char* kNavigationDrawer = "navigation-drawer";
inline constexpr const char* kNavigationItem = "navigation-item";
// A navigation rail and its destinations; the icon sits in an `indicator` child.
inline constexpr const char* kNavigationRail = "navigation-rail";
inline constexpr const char* kRailItem = "rail-item";
inline constexpr const char* kIndicator = "indicator";
// A surface for anchored menus drawn by the application itself.
inline constexpr const char* kMenuSurface = "menu-surface";
// Our own tooltip (the auto-dismissing one); GTK's `tooltip` gets the same look.
inline constexpr const char* kTooltipBubble = "tooltip-bubble";
// Modal barrier behind dialogs.
inline constexpr const char* kScrim = "scrim";

// Buttons: a plain `button` is outlined; these select the other Material kinds.
inline constexpr const char* kFilled = "filled";
inline constexpr const char* kTonal = "tonal";
inline constexpr const char* kOutlined = "outlined";
inline constexpr const char* kText = "text";
// A 40×40 round icon button; with kSelected (or :checked) its icon turns primary.
inline constexpr const char* kIcon = "icon";
// A smaller variant of icon and text buttons (32×32, less padding).
inline constexpr const char* kCompact = "compact";
inline constexpr const char* kSelected = "selected";
// Error-coloured variant of filled buttons and of text.
inline constexpr const char* kDanger = "danger";
// A row of buttons drawn as one segmented control.
inline constexpr const char* kSegmented = "segmented";
inline constexpr const char* kChip = "chip";
// Small count badge (error colours).
inline constexpr const char* kBadge = "badge";

// Inputs: the pill-shaped search field.
inline constexpr const char* kSearchField = "search-field";

// Text colours and emphasis; the type scale classes come from textRoleCssClass().
inline constexpr const char* kPrimaryText = "primary-text";
inline constexpr const char* kVariantText = "variant-text";  // on-surface-variant
inline constexpr const char* kErrorText = "error-text";
inline constexpr const char* kHintText = "hint-text";
inline constexpr const char* kStrong = "strong";
// A glyph of the icon font (MaterialIcon sets it on itself).
inline constexpr const char* kMaterialIcon = "material-icon";

}  // namespace vv::css
