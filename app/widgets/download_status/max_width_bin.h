#pragma once
// A container that gives its child at most a fixed width, centred in whatever it is given, and
// asks for no more than that width. Wrapping text inside it stays readable on wide pages.
// UI thread only.

#include <gtkmm/bin.h>

namespace vv {

class MaxWidthBin : public Gtk::Bin {
 public:
  explicit MaxWidthBin(int maxWidth);
  int maxWidth() const { return maxWidth_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  int maxWidth_;
};

}  // namespace vv
