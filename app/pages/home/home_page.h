#pragma once
// The home page: the application icon, "Velvarine", the version ("Ver. " + version + "+" +
// build, "Ver. ..." until the package information has been read) and the Brenmoor and Quillon
// marks with their names, centred and scaled down to fit (home_page_layout.h). The page draws
// itself; its colours come from the current theme. Screen readers find the title, the version
// and the two marks as its parts. UI thread only.

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/platform/package_info.h"
#include "base/future.h"
#include "base/geometry.h"
#include "base/scheduler.h"

namespace vv {

class HomePage : public Gtk::DrawingArea {
 public:
  static constexpr const char* kTitle = "Velvarine";
  static constexpr const char* kPendingVersionText = "Ver. ...";

  // `loadPackageInfo` defaults to the program's package information, read after the page is
  // created.
  explicit HomePage(std::function<Future<PackageInfo>()> loadPackageInfo = {});
  ~HomePage() override;

  // The version line as shown now.
  std::string versionText() const;
  // Whether an image asset could not be found (the page then leaves its place empty).
  bool missingImages() const { return !icon_ || !brenmoor_ || !quillon_; }

  // "Ver. 1.0.0+1".
  static std::string versionTextFor(const PackageInfo& info);

  // Starts decoding the page's images ahead of the page, off the UI thread.
  static void prefetchImages();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  // The title, version and marks where they were drawn last (empty before the first frame).
  void tellScreenReaders(const std::array<Rect, 4>& places);

  std::optional<std::string> version_;
  Glib::RefPtr<Gdk::Pixbuf> icon_;
  Glib::RefPtr<Gdk::Pixbuf> brenmoor_;
  Glib::RefPtr<Gdk::Pixbuf> quillon_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
