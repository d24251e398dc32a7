/*
 * Times window frames through the signals of GDK's frame clock and prepares the PDF a benchmark
 * opens. The timer's handlers run inside the main loop, so frames are recorded only while the
 * caller keeps that loop running. The book is either the caller's own file or a temporary one
 * repeated from the handbook, and only the temporary one is deleted.
 */
#include "support/gtk_bench.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace vv::bench {

FrameTimer::FrameTimer(Gtk::Widget& widget) {
  // A widget has a frame clock only once it is realized, so realize it before making a timer. The
  // pointer is borrowed: the timer must go before the clock does.
  clock_ = gtk_widget_get_frame_clock(widget.gobj());
  before_ = g_signal_connect(clock_, "before-paint",
                             G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                               // Taken even while recording is off, so a frame during which
                               // recording starts still has its own start time.
                               static_cast<FrameTimer*>(self)->start_ = Clock::now();
                             }),
                             this);
  after_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                              auto* timer = static_cast<FrameTimer*>(self);
                              if (timer->recording_) {
                                timer->frames_.push_back(ms(Clock::now() - timer->start_));
                              }
                            }),
                            this);
}

FrameTimer::~FrameTimer() {
  // The handlers hold a bare pointer to this timer and must not outlive it.
  g_signal_handler_disconnect(clock_, before_);
  g_signal_handler_disconnect(clock_, after_);
}

std::vector<double> FrameTimer::ordinaryFrames(Gtk::Widget& widget, int frames) {
  take();
  record(true);
  for (int i = 0; i < frames; ++i) {
    const size_t before = count();
    widget.queue_draw();
    // Waiting for a new frame before the next request keeps GTK from merging several redraws into
    // one.
    runUntil([&] { return count() > before; });
  }
  record(false);
  return take();
}

void writeLongBook(const std::string& source, const std::string& target, int copies) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (!ctx) throw std::runtime_error("no MuPDF context");
  pdf_document* src = nullptr;
  pdf_document* dst = nullptr;
  pdf_graft_map* map = nullptr;
  // MuPDF's try is built on setjmp; fz_var keeps values assigned inside it intact for the cleanup
  // after an error.
  fz_var(src);
  fz_var(dst);
  fz_var(map);
  bool ok = true;
  fz_try(ctx) {
    src = pdf_open_document(ctx, source.c_str());
    dst = pdf_create_document(ctx);
    // The map remembers objects already copied, so repeated pages share fonts and images.
    map = pdf_new_graft_map(ctx, dst);
    const int pages = pdf_count_pages(ctx, src);
    for (int copy = 0; copy < copies; ++copy) {
      // Page -1 appends: three pages copied twice come out as 1 2 3 1 2 3.
      for (int page = 0; page < pages; ++page) pdf_graft_mapped_page(ctx, map, -1, src, page);
    }
    pdf_write_options options = pdf_default_write_options;
    pdf_save_document(ctx, dst, target.c_str(), &options);
  }
  fz_always(ctx) {
    pdf_drop_graft_map(ctx, map);
    pdf_drop_document(ctx, dst);
    pdf_drop_document(ctx, src);
  }
  // Only noted here, so the context is dropped before the C++ exception leaves.
  fz_catch(ctx) { ok = false; }
  fz_drop_context(ctx);
  if (!ok) throw std::runtime_error("could not write " + target);
}

BenchBook::BenchBook(int argc, char** argv, const std::string& benchName, int copies) {
  if (argc > 1) {
    // `written_` stays empty, which is how the destructor knows to leave the caller's file alone.
    path_ = argv[1];
    return;
  }
  // The process id keeps simultaneous runs from sharing a file.
  written_ = (std::filesystem::temp_directory_path() /
              ("velvarine-" + benchName + "-" + std::to_string(getpid()) + ".pdf"))
                 .string();
  writeLongBook(std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf", written_, copies);
  path_ = written_;
}

BenchBook::~BenchBook() {
  if (!written_.empty()) std::filesystem::remove(written_);
}

}  // namespace vv::bench
