#pragma once
// The application's image assets at run time. They are installed under share/velvarine beside
// the program ("images/", "icon/") and staged the same way in the build tree, and found relative
// to the application library: VELVARINE_ASSET_DIR first, then share/velvarine above the
// library's folder (build tree, installed layout), then the XDG data directories.

#include <gdkmm/pixbuf.h>

#include <optional>
#include <string>

namespace vv {

// The file of an asset named as in the description ("assets/images/eagle.png" or
// "images/eagle.png"), or none when it is not installed.
std::optional<std::string> findAssetFile(const std::string& name);

// The asset drawn at `width` x `height` (SVG rendered at that size); none when missing or
// unreadable (logged once per name).
Glib::RefPtr<Gdk::Pixbuf> loadAssetImage(const std::string& name, int width, int height);

}  // namespace vv
