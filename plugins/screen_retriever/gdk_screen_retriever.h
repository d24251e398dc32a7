#pragma once
// The screen enumeration plug-in's implementation over the GDK display's monitors.

#include <gdk/gdk.h>

#include "plugins/api/screen_retriever.h"

namespace vv {

class GdkScreenRetriever final : public ScreenRetriever {
 public:
  // `display` null means the default display at the time of each call.
  explicit GdkScreenRetriever(GdkDisplay* display = nullptr);
  ~GdkScreenRetriever() override;
  GdkScreenRetriever(const GdkScreenRetriever&) = delete;
  GdkScreenRetriever& operator=(const GdkScreenRetriever&) = delete;

  Future<std::vector<ScreenDisplay>> getAllDisplays() override;
  Future<ScreenDisplay> getPrimaryDisplay() override;

 private:
  GdkDisplay* display() const;
  GdkDisplay* display_;  // strong, or null
};

// One display entry for `monitor`, numbered `index` in the display's list.
ScreenDisplay describeMonitor(GdkMonitor* monitor, int index);

}  // namespace vv
