#pragma once
// A short message over the bottom of the PDF page that goes away on its own: the page's stand-in
// for the shell's message host. A new message replaces the one shown. It is only read: its
// windows take no input, so clicks and the wheel over it reach the viewer (stack it with
// set_overlay_pass_through). UI thread only.

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>

#include <chrono>
#include <string>

namespace vv {

class PdfTransientMessage : public Gtk::Revealer {
 public:
  PdfTransientMessage();
  ~PdfTransientMessage() override;

  void show(const std::string& text, std::chrono::milliseconds duration);
  bool isShowing() const { return get_reveal_child(); }
  std::string text() const { return label_.get_text(); }

 protected:
  void on_realize() override;

 private:
  Gtk::Label label_;
  sigc::connection timer_;
};

}  // namespace vv
