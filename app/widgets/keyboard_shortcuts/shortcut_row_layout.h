#pragma once
// Containers of the shortcuts dialog's rows. WrapBox lays its children out in lines, starting a
// new line when the next child does not fit (the shortcut chips). ShortcutRowLayout gives a row
// its three columns: the label and the chips share the width equally after a 12-pixel gap and a
// fixed 80-pixel button column at the end; both wrap rather than being cut. UI thread only.

#include <gtkmm/container.h>

#include <vector>

namespace vv {

class WrapBox : public Gtk::Container {
 public:
  explicit WrapBox(int spacing = 6);
  ~WrapBox() override;

  void append(Gtk::Widget& child);
  std::vector<Gtk::Widget*> children() const { return children_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  // Lays the visible children out in `width`; returns the height used.
  int layout(int width, bool allocate, int originX = 0, int originY = 0) const;

  int spacing_;
  std::vector<Gtk::Widget*> children_;
};

class ShortcutRowLayout : public Gtk::Container {
 public:
  static constexpr int kGap = 12;
  static constexpr int kButtonsWidth = 80;

  ShortcutRowLayout(Gtk::Widget& label, Gtk::Widget& chips, Gtk::Widget& buttons);
  ~ShortcutRowLayout() override;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  int columnWidth(int width) const;

  Gtk::Widget* label_;
  Gtk::Widget* chips_;
  Gtk::Widget* buttons_;
};

}  // namespace vv
