#pragma once
// Every key of the preferences store, with the type stored under it. One table so that no two
// modules disagree about a name; the stored names never change.

namespace vv::PreferenceKeys {

// bool; absent: follow the system's brightness.
inline constexpr char darkMode[] = "settings.darkMode";
// string: "search", "tableOfContent" or "thumbnails"; absent: "tableOfContent".
inline constexpr char pdfNavigationDefaultTab[] = "settings.pdfNavigation.defaultTab";
// string: "verticalSingle", "verticalDouble" or "horizontalSingle"; absent: "verticalSingle".
inline constexpr char pdfNavigationDefaultPageDistribution[] =
    "settings.pdfNavigation.defaultPageDistribution";
// bool; absent: true.
inline constexpr char pdfNavigationPageNumberOverlayVisible[] =
    "settings.pdfNavigation.pageNumberOverlayVisible";
// bool; absent: false.
inline constexpr char webResourcesPlayVideosInFullScreen[] =
    "settings.webResources.playVideosInFullScreen";
// bool; absent: false.
inline constexpr char resourcesMenuShowOpenLogsFolder[] =
    "settings.resourcesMenu.showOpenLogsFolder";
// string: compact JSON object of the shortcut overrides; absent: no overrides.
inline constexpr char keyboardShortcuts[] = "settings.keyboardShortcuts";
// string list: ids of the shortcut update notices already shown; absent: empty.
inline constexpr char keyboardShortcutsNotified[] = "settings.keyboardShortcuts.notified";
// double each: last normal window bounds in logical pixels; absent: no saved bounds.
inline constexpr char windowStateX[] = "window_state_x";
inline constexpr char windowStateY[] = "window_state_y";
inline constexpr char windowStateWidth[] = "window_state_width";
inline constexpr char windowStateHeight[] = "window_state_height";
// bool; absent: false.
inline constexpr char windowStateIsMaximized[] = "window_state_is_maximized";
// string: label of the release the user chose to skip; absent: none skipped.
inline constexpr char updateCheckSkippedRelease[] = "update_check_service.skipped_release";
// string: committed download manifest of each book; absent: none committed.
inline constexpr char handbookManifest[] = "pdf_download_service.the_orvalis_handbook_manifest";
inline constexpr char userManualManifest[] = "pdf_download_service.user_manual_manifest";

}  // namespace vv::PreferenceKeys
