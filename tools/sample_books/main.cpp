// Writes the sample books and their manifests:
//   sample-book-generator <output folder> <version>
// gives the-orvalis-handbook.pdf, user-manual.pdf and a <name>.manifest.json beside each.

#include <pangomm/init.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/sample_books/books.h"
#include "tools/sample_books/manifest.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <output folder> <version>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string version = argv[2];
  try {
    Pango::init();
    std::filesystem::create_directories(folder);
    struct Book {
      const char* name;
      void (*write)(const std::string&, const std::string&);
    };
    for (const Book& book : {Book{"the-orvalis-handbook", vv::samples::writeHandbook},
                             Book{"user-manual", vv::samples::writeUserManual}}) {
      // Written under a temporary name so that a failed run leaves no half-written book behind.
      std::filesystem::path pdf = folder / (std::string(book.name) + ".pdf");
      std::filesystem::path partial = folder / (std::string(book.name) + ".pdf.partial");
      book.write(partial.string(), version);
      std::filesystem::rename(partial, pdf);
      vv::samples::writeManifest(
          pdf.string(), (folder / (std::string(book.name) + ".manifest.json")).string(), version);
    }
  } catch (const std::exception& e) {
    std::cerr << "sample-book-generator: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
