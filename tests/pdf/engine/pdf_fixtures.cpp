/*
 * Supplies the engine tests with sample book paths, temporary folders, generated PDFs and a pixel
 * comparison. writeFixturePdf passes its data as plain pointers to writePdf, which does the MuPDF
 * work and reports failure by return value and message; only then is a C++ exception thrown,
 * outside MuPDF's error handling.
 */
#include "pdf_fixtures.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vv::testing {
namespace {

std::string samplesDir() {
  // The environment variable takes precedence over the folder compiled in.
  if (const char* binary = std::getenv("VELVARINE_BINARY_DIR")) {
    return std::string(binary) + "/samples";
  }
  return VV_SAMPLES_DIR;
}

// MuPDF calls in the C style the engine uses: errors come back as a message after fz_catch.
int writePdf(const char* path, const FixturePage* pages, int count, const char* userPassword,
             const char* ownerPassword, char* message, size_t messageSize) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
  if (!ctx) return -1;
  pdf_document* doc = nullptr;
  fz_buffer* contents = nullptr;
  int failed = 0;
  // fz_try is built on setjmp, so variables changed inside it need fz_var to keep their values
  // when an error jumps to fz_always.
  fz_var(doc);
  fz_var(contents);
  fz_try(ctx) {
    doc = pdf_create_document(ctx);
    for (int i = 0; i < count; ++i) {
      // The buffer refers to the string literal without copying it, which works because a literal
      // lives as long as the program. 20 is its length without the terminator.
      contents = fz_new_buffer_from_shared_data(
          ctx, reinterpret_cast<const unsigned char*>("0 g 20 20 30 30 re f"), 20);
      fz_rect box{0, 0, static_cast<float>(pages[i].width), static_cast<float>(pages[i].height)};
      pdf_obj* page = pdf_add_page(ctx, doc, box, pages[i].rotate, nullptr, contents);
      pdf_insert_page(ctx, doc, -1, page);
      pdf_drop_obj(ctx, page);
      fz_drop_buffer(ctx, contents);
      // Cleared so that fz_always does not drop the same buffer again; it should release one only
      // when an error struck while the page was being built.
      contents = nullptr;
    }
    pdf_write_options options = pdf_default_write_options;
    if (*userPassword || *ownerPassword) {
      options.do_encrypt = PDF_ENCRYPT_AES_256;
      std::snprintf(options.upwd_utf8, sizeof options.upwd_utf8, "%s", userPassword);
      std::snprintf(options.opwd_utf8, sizeof options.opwd_utf8, "%s", ownerPassword);
    }
    pdf_save_document(ctx, doc, path, &options);
  }
  fz_always(ctx) {
    fz_drop_buffer(ctx, contents);
    pdf_drop_document(ctx, doc);
  }
  fz_catch(ctx) {
    // The message belongs to the context, so it is copied out before the context is dropped.
    std::snprintf(message, messageSize, "%s", fz_caught_message(ctx));
    failed = 1;
  }
  fz_drop_context(ctx);
  return failed ? -1 : 0;
}

}  // namespace

std::string handbookPath() {
  return samplesDir() + "/the-orvalis-handbook.pdf";
}
std::string manualPath() {
  return samplesDir() + "/user-manual.pdf";
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running side by side apart, and the counter keeps folders
  // within one process apart.
  path_ = std::filesystem::temp_directory_path() /
          ("vv-pdf-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

void writeFixturePdf(const std::filesystem::path& path, const FixturePdf& fixture) {
  char message[256] = {};
  if (writePdf(path.c_str(), fixture.pages.data(), static_cast<int>(fixture.pages.size()),
               fixture.userPassword.c_str(), fixture.ownerPassword.c_str(), message,
               sizeof message) < 0) {
    throw std::runtime_error(std::string("cannot write the fixture PDF: ") + message);
  }
}

// (ax, ay) is where b's top left corner lies in a. The caller must make sure that both images
// cover the compared area.
int countDifferentPixels(const PdfImage& a, int ax, int ay, const PdfImage& b, int width,
                         int height) {
  int different = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (a.pixel(ax + x, ay + y) != b.pixel(x, y)) ++different;
    }
  }
  return different;
}

}  // namespace vv::testing
