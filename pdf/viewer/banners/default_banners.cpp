/*
 * Builds the centred widgets shown while a document loads or after it fails to open.
 */
#include "pdf/viewer/banners/default_banners.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

namespace vv {
namespace {

Gtk::Box* column() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_border_width(24);
  return box;
}

}  // namespace

Gtk::Widget* defaultPdfLoadingBanner(int64_t, std::optional<int64_t>) {
  auto* box = column();
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  box->pack_start(*spinner, Gtk::PACK_SHRINK);
  box->pack_start(*Gtk::make_managed<Gtk::Label>("Loading…"), Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so the box and its children must be shown explicitly.
  box->show_all();
  return box;
}

Gtk::Widget* defaultPdfErrorBanner(std::exception_ptr error, const std::string&) {
  std::string text = "The document could not be opened.";
  try {
    // Rethrowing is how the message is reached through an exception_ptr. A null error, or one not
    // derived from std::exception, keeps the general text above.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  auto* box = column();
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  box->pack_start(*label, Gtk::PACK_SHRINK);
  box->show_all();
  return box;
}

}  // namespace vv
