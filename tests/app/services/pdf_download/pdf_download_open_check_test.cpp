// A book that matches its manifest must also open in the reader's engine before it replaces the
// cached copy: an encrypted, damaged or empty document fails as an invalid file and the old book
// stays.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/services/pdf_download/pdf_download_fixture.h"
#include "pdf/engine/pdf_fixtures.h"

namespace vv {
namespace {

class PdfDownloadOpenCheckTest : public testing::PdfDownloadServiceTest {
 protected:
  // The program's own check, as the service is built by the program.
  PdfDownloadService& serviceWithEngineCheck() {
    auto given = collaborators();
    given.bookOpenCheck = nullptr;
    return service(std::nullopt, given);
  }

  std::string pdfBytes(const testing::FixturePdf& fixture) {
    const auto path = dir.path() / ("fixture-" + std::to_string(written_++) + ".pdf");
    testing::writeFixturePdf(path, fixture);
    return testing::readFile(path);
  }

  int written_ = 0;
};

TEST_F(PdfDownloadOpenCheckTest, ADocumentThatOpensIsCommitted) {
  const std::string book = pdfBytes(testing::FixturePdf::withPages({{200, 100}, {200, 100}}));
  host.publish(book, "2024.2");
  serviceWithEngineCheck();
  refresh();
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
  EXPECT_FALSE(service().snapshot().errorMessage);
  EXPECT_EQ(testing::readFile(cachedPdf()), book);
}

TEST_F(PdfDownloadOpenCheckTest, ABookThatDoesNotOpenLeavesTheCachedCopy) {
  const std::string good = pdfBytes(testing::FixturePdf::withPages({{200, 100}}));
  const auto goodManifest = testing::manifestFor(good, "2024.1");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"encrypted with a user password", pdfBytes(testing::FixturePdf::encrypted("user", "owner"))},
      {"damaged behind a PDF header", testing::bookBytes(64 * 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dropService();
    seedCache(good, goodManifest);
    host.publish(c.bytes, "2024.2");
    serviceWithEngineCheck();
    initialize();
    refresh();

    const auto& snapshot = service().snapshot();
    EXPECT_TRUE(snapshot.hasCachedPdf);
    EXPECT_EQ(snapshot.errorMessage, PdfDocumentConfig::handbook().invalidPdfMessage);
    EXPECT_EQ(snapshot.failure, PdfDownloadFailure::invalidFile);
    EXPECT_EQ(testing::readFile(cachedPdf()), good);
    EXPECT_EQ(testing::readFile(sidecar()), goodManifest.toJsonText());
    EXPECT_EQ(preferences.getString(kPreferenceKey), goodManifest.toJsonText());
    const auto errors = errorLines();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
      return line.find("verification failed: cannot be opened (") != std::string::npos &&
             line.find("the_orvalis_handbook.pdf") != std::string::npos;
    })) << ::testing::PrintToString(errors);
    // Nothing of the refused book is left behind.
    EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"the_orvalis_handbook.manifest.json",
                                                      "the_orvalis_handbook.pdf"}));
  }
}

}  // namespace
}  // namespace vv
