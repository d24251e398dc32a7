#pragma once
// The application's image assets at run time, installed under share/velvarine ("images/",
// "icon/") and staged the same way in the build tree; VELVARINE_ASSET_DIR overrides the place.

#include <gdkmm/pixbuf.h>

#include <optional>
#include <string>

namespace vv {

// The file of an asset named by its source path ("assets/images/eagle.png") or its installed one
// ("images/eagle.png"), or none when it is not installed.
std::optional<std::string> findAssetFile(const std::string& name);

// The asset drawn at `width` x `height` (SVG rendered at that size); none when missing or
// unreadable (logged once per name).
Glib::RefPtr<Gdk::Pixbuf> loadAssetImage(const std::string& name, int width, int height);

}  // namespace vv
