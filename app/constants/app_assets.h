#pragma once
// The application's image assets at run time, installed under share/velvarine ("images/",
// "icon/") and staged the same way in the build tree; VELVARINE_ASSET_DIR overrides the place.

#include <gdkmm/pixbuf.h>

#include <optional>
#include <string>
#include <vector>

namespace vv {

// The file of an asset named by its source path ("assets/images/eagle.png") or its installed one
// ("images/eagle.png"), or none when it is not installed.
std::optional<std::string> findAssetFile(const std::string& name);

// The asset drawn at `width` x `height` (SVG rendered at that size); none when missing or
// unreadable (logged once per name).
Glib::RefPtr<Gdk::Pixbuf> loadAssetImage(const std::string& name, int width, int height);

struct AssetImageRequest {
  std::string name;
  int width = -1;
  int height = -1;
};

// Starts decoding the images on a thread of their own; the next loadAssetImage of the same name
// and size takes the result, waiting for it when it is not ready yet. For the images of the
// first frame, whose decoders (an SVG renderer among them) take a while to load.
void prefetchAssetImages(std::vector<AssetImageRequest> requests);

}  // namespace vv
