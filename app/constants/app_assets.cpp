/*
 * Finds installed images and decodes them, on demand or ahead of time. prefetchAssetImages stores
 * a shared future per image in a map keyed by name, width and height, and a worker fulfils them
 * one by one. loadAssetImage takes the matching entry out and waits for it, or decodes the file
 * itself when there is none. The mutex guards the map and is not held while an image is decoded or
 * waited for.
 */
#include "app/constants/app_assets.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "app/platform/background.h"
#include "app/platform/installed_files.h"
#include "app/services/log/app_log_service.h"

namespace vv {

std::optional<std::string> findAssetFile(const std::string& name) {
  std::string relative = name;
  // Strips the prefix only at the start of the name: "assets/images/eagle.png" becomes
  // "images/eagle.png", and a name without it stays as it is.
  if (relative.rfind("assets/", 0) == 0) relative = relative.substr(7);
  return findInstalledFile("", relative, "VELVARINE_ASSET_DIR");
}

namespace {

// A decoded image, or why it could not be decoded. Plain GdkPixbuf: the C++ wrapper is made on
// the UI thread.
struct DecodedImage {
  GdkPixbuf* pixbuf = nullptr;
  std::string error;
  ~DecodedImage() {
    if (pixbuf != nullptr) g_object_unref(pixbuf);
  }
};

using ImageKey = std::tuple<std::string, int, int>;
using PendingImage = std::shared_future<std::shared_ptr<DecodedImage>>;

std::mutex& prefetchMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<ImageKey, PendingImage>& prefetched() {
  static std::map<ImageKey, PendingImage> images;
  return images;
}

std::optional<PendingImage> takePrefetched(const ImageKey& key) {
  std::lock_guard<std::mutex> lock(prefetchMutex());
  auto found = prefetched().find(key);
  if (found == prefetched().end()) return std::nullopt;
  PendingImage image = found->second;
  // Taking removes the entry, so a prefetched image serves one load; a later load of the same key
  // decodes the file again.
  prefetched().erase(found);
  return image;
}

std::shared_ptr<DecodedImage> decode(const std::string& file, int width, int height) {
  auto decoded = std::make_shared<DecodedImage>();
  GError* error = nullptr;
  // TRUE keeps the proportions, so the result fits inside the box: a square image asked for at 200
  // x 100 comes out at 100 x 100. A side of -1 sets no limit.
  decoded->pixbuf = gdk_pixbuf_new_from_file_at_scale(file.c_str(), width, height, TRUE, &error);
  if (error != nullptr) {
    decoded->error = error->message;
    g_error_free(error);
  }
  return decoded;
}

}  // namespace

void prefetchAssetImages(std::vector<AssetImageRequest> requests) {
  struct Job {
    std::string file;
    AssetImageRequest request;
    std::promise<std::shared_ptr<DecodedImage>> decoded;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  {
    std::lock_guard<std::mutex> lock(prefetchMutex());
    for (AssetImageRequest& request : requests) {
      const auto file = findAssetFile(request.name);
      if (!file) continue;  // loadAssetImage reports it
      ImageKey key{request.name, request.width, request.height};
      // Skips a key that is already waiting, including a duplicate earlier in the same list.
      if (prefetched().count(key) != 0) continue;
      Job job{*file, std::move(request), {}};
      // The future is taken before the job moves into the list; the promise keeps its shared state
      // when moved, so the worker still fulfils this future.
      prefetched().emplace(std::move(key), job.decoded.get_future().share());
      jobs->push_back(std::move(job));
    }
  }
  if (jobs->empty()) return;
  runOnWorker([jobs] {
    for (Job& job : *jobs) {
      // Set after a failed decoding too, with a null pixbuf and the error text, so a waiting load
      // gets an answer.
      job.decoded.set_value(decode(job.file, job.request.width, job.request.height));
    }
  });
}

Glib::RefPtr<Gdk::Pixbuf> loadAssetImage(const std::string& name, int width, int height) {
  static std::set<std::string> reported;
  const auto file = findAssetFile(name);
  if (file) {
    // The key holds the name as given: an image prefetched as "assets/images/eagle.png" is not
    // found under "images/eagle.png".
    std::optional<PendingImage> pending = takePrefetched({name, width, height});
    std::shared_ptr<DecodedImage> decoded = pending ? pending->get() : decode(*file, width, height);
    // With `true` the wrapper takes its own reference, so the image survives when `decoded`
    // releases the first one.
    if (decoded->pixbuf != nullptr) return Glib::wrap(decoded->pixbuf, true);
    if (reported.insert(name).second) {
      AppLogService::instance().log("AppAssets: cannot read " + *file + ": " + decoded->error);
    }
    return {};
  }
  if (reported.insert(name).second) AppLogService::instance().log("AppAssets: missing " + name);
  return {};
}

}  // namespace vv
