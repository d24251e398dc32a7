#pragma once
// The URL launcher plug-in's implementation over GIO's default handlers. An address is handed to
// the handler as one argument; no shell ever sees it.

#include <gdk/gdk.h>

#include "plugins/api/url_launcher.h"

namespace vv {

class GioUrlLauncher final : public UrlLauncher {
 public:
  // `display` (may be null) provides the launch context for start-up notification.
  explicit GioUrlLauncher(GdkDisplay* display = nullptr);
  ~GioUrlLauncher() override;
  GioUrlLauncher(const GioUrlLauncher&) = delete;
  GioUrlLauncher& operator=(const GioUrlLauncher&) = delete;

  // Looks the scheme's default handler up on a worker thread (it reads the desktop's MIME data).
  Future<bool> canLaunch(const std::string& url) override;
  Future<bool> launch(const std::string& url) override;

 private:
  GdkDisplay* display_;  // strong, or null
};

}  // namespace vv
