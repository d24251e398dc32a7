#pragma once
// Fixtures of the engine tests: the generated sample books, small PDFs written with MuPDF, and
// helpers to wait for asynchronous results.

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/http/support/temp_dir.h"  // readFile, writeFile
#include "pdf/api/pdf_image.h"
#include "pdf/api/pdf_job.h"

namespace vv::testing {

std::string handbookPath();
std::string manualPath();

// A fresh folder under the system temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};


struct FixturePage {
  double width;
  double height;
  int rotate = 0;
};

struct FixturePdf {
  std::vector<FixturePage> pages{{200, 100}};
  std::string userPassword;  // encrypts (AES-256) when either password is set
  std::string ownerPassword;

  static FixturePdf withPages(std::vector<FixturePage> pages) {
    FixturePdf pdf;
    pdf.pages = std::move(pages);
    return pdf;
  }
  static FixturePdf encrypted(std::string userPassword, std::string ownerPassword) {
    FixturePdf pdf;
    pdf.userPassword = std::move(userPassword);
    pdf.ownerPassword = std::move(ownerPassword);
    return pdf;
  }
};

// Writes a small PDF with MuPDF; each page shows a black square at (20, 20) of size 30.
void writeFixturePdf(const std::filesystem::path& path, const FixturePdf& fixture);

// Collects the single callback of an asynchronous request.
template <class T>
class Waiter {
 public:
  auto callback() {
    return [promise = promise_](T value) { promise->set_value(std::move(value)); };
  }
  T get() { return future_.get(); }

 private:
  std::shared_ptr<std::promise<T>> promise_ = std::make_shared<std::promise<T>>();
  std::future<T> future_ = promise_->get_future();
};

// Number of pixels that differ between two images of the same size.
int countDifferentPixels(const PdfImage& a, int ax, int ay, const PdfImage& b, int width,
                         int height);

}  // namespace vv::testing
