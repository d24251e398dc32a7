// The value types of the download service: configurations, manifests, snapshots, addresses.

#include <gtest/gtest.h>

#include <regex>

#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "app/services/pdf_download/pdf_download_snapshot.h"
#include "app/services/pdf_download/pdf_uri.h"

namespace vv {
namespace {

// Checks the plain values that the download service works with: the configuration of each book,
// the manifest, the snapshot, the temporary file name and the versioned PDF address. The tests
// build these values directly, without a service, a server or a cache directory. A manifest is
// judged in two stages: fromJson asks only for the right fields and types, and checkPublished then
// applies the rules on their contents. A snapshot is changed by collecting edits in
// PdfDownloadSnapshotChanges and passing them to copyWith, which returns a new snapshot and leaves
// the old one as it was.
const std::string kHash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(PdfDocumentConfigTest, BothBooksLiveOnTheDownloadHost) {
  const auto handbook = PdfDocumentConfig::handbook("https://host.example");
  const auto manual =
      PdfDocumentConfig::forType(PdfDocumentType::userManual, "https://host.example");
  EXPECT_EQ(handbook.type, PdfDocumentType::handbook);
  EXPECT_EQ(handbook.pdfUrl, "https://host.example/documents/the-orvalis-handbook.pdf");
  EXPECT_EQ(handbook.manifestUrl,
            "https://host.example/documents/the-orvalis-handbook.manifest.json");
  EXPECT_EQ(manual.type, PdfDocumentType::userManual);
  EXPECT_EQ(manual.pdfUrl, "https://host.example/documents/user-manual.pdf");
  EXPECT_EQ(manual.manifestUrl, "https://host.example/documents/user-manual.manifest.json");
  // The file names and the preference key must differ between the books, or two services sharing
  // one cache directory and one set of preferences would overwrite each other's copy.
  EXPECT_NE(handbook.pdfFileName, manual.pdfFileName);
  EXPECT_NE(handbook.manifestFileName, manual.manifestFileName);
  EXPECT_NE(handbook.manifestPreferenceKey, manual.manifestPreferenceKey);
}

TEST(PdfDocumentConfigTest, EachBookSaysEverySentenceWithItsOwnNames) {
  struct Case {
    PdfDocumentConfig config;
    std::vector<std::pair<std::string, std::string>> texts;  // field, its words
  };
  const auto h = PdfDocumentConfig::handbook("https://host.example");
  const auto m = PdfDocumentConfig::userManual("https://host.example");
  // The sentences are spelled out because they do not follow one pattern. The manual's failed
  // download begins with "The User's Manual", its timed-out download with "User's Manual", and the
  // handbook is called by its full title in some sentences and just "Handbook" in others.
  const std::vector<Case> cases = {
      {h,
       {{h.title, "The Orvalis Handbook"},
        {h.loadingText, "Loading Handbook…"},
        {h.unavailableTitle, "Handbook unavailable"},
        {h.loadFailedMessage, "Velvarine couldn't load the Handbook PDF."},
        {h.downloadFailedMessage, "The Orvalis Handbook download failed. Please retry."},
        {h.checksumFailedMessage, "The downloaded Handbook PDF failed checksum validation."},
        {h.sizeMismatchMessage, "The downloaded Handbook PDF size did not match the manifest."},
        {h.invalidPdfMessage, "The downloaded Handbook file was not a valid PDF."},
        {h.requestTimedOutMessage, "The Orvalis Handbook request timed out. Please retry."},
        {h.downloadTimedOutMessage, "The Orvalis Handbook download timed out. Please retry."},
        {h.saveFailedMessage, "The Orvalis Handbook could not be saved locally. Please retry."},
        {h.manifestRequestFailedMessage,
         "The Orvalis Handbook manifest request failed. Please retry."},
        {h.manifestNotPersistedMessage, "Could not persist The Orvalis Handbook PDF manifest."}}},
      {m,
       {{m.title, "User's Manual"},
        {m.loadingText, "Loading User's Manual…"},
        {m.unavailableTitle, "User's Manual unavailable"},
        {m.loadFailedMessage, "Velvarine couldn't load the User's Manual PDF."},
        {m.downloadFailedMessage, "The User's Manual download failed. Please retry."},
        {m.checksumFailedMessage, "The downloaded User's Manual PDF failed checksum validation."},
        {m.sizeMismatchMessage,
         "The downloaded User's Manual PDF size did not match the manifest."},
        {m.invalidPdfMessage, "The downloaded User's Manual file was not a valid PDF."},
        {m.requestTimedOutMessage, "User's Manual request timed out. Please retry."},
        {m.downloadTimedOutMessage, "User's Manual download timed out. Please retry."},
        {m.saveFailedMessage, "User's Manual could not be saved locally. Please retry."},
        {m.manifestRequestFailedMessage, "User's Manual manifest request failed. Please retry."},
        {m.manifestNotPersistedMessage, "Could not persist User's Manual PDF manifest."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config.title);
    for (const auto& [field, words] : c.texts) EXPECT_EQ(field, words);
    // Removing the four characters of ".pdf" leaves the stem the two files share: user_manual.pdf
    // goes with user_manual.manifest.json.
    EXPECT_EQ(c.config.pdfFileName.substr(0, c.config.pdfFileName.size() - 4) + ".manifest.json",
              c.config.manifestFileName);
  }
}

TEST(PdfCacheFilesTest, TemporaryFilesAreNamedAfterTheBookStem) {
  const std::string path = temporaryDownloadPath("/cache/pdf", "user_manual.pdf");
  // regex_match must cover the whole path, so this also shows that the .pdf extension is gone. The
  // digits may be more than 16 but not fewer.
  EXPECT_TRUE(
      std::regex_match(path, std::regex(R"(/cache/pdf/user_manual\.download\.\d{16,}\.tmp)")))
      << path;
}

TEST(PdfDownloadManifestTest, WritesItsKeysInOrderAndReadsThemBack) {
  const PdfDownloadManifest manifest{"2024.1", kHash, 1048576};
  // Compared as exact text, so key order and the absence of spaces count. The cache stores this
  // same text in the preferences.
  EXPECT_EQ(manifest.toJsonText(),
            R"({"version":"2024.1","sha256":")" + kHash + R"(","size":1048576})");
  EXPECT_EQ(PdfDownloadManifest::fromJson(nlohmann::json::parse(manifest.toJsonText())), manifest);
  // Equal manifests must have equal hashes. The reverse is not required, so the differing version
  // below is tested with != and not through the hash.
  EXPECT_EQ(std::hash<PdfDownloadManifest>()(manifest),
            std::hash<PdfDownloadManifest>()(PdfDownloadManifest{"2024.1", kHash, 1048576}));
  EXPECT_NE(manifest, (PdfDownloadManifest{"2024.2", kHash, 1048576}));
}

TEST(PdfDownloadManifestTest, FromJsonRequiresStringsAndAnInteger) {
  const std::string valid = R"("version":"1","sha256":"abc")";
  // 1.0 and 1e3 are whole numbers in value, but the parser makes them floats, so they are refused.
  // 18446744073709551615 is 2^64 - 1, an integer that does not fit the signed 64-bit size and must
  // not wrap round to -1. The remaining texts have a field of the wrong type, a missing field, or
  // an array in place of the object.
  for (const std::string text : {
           R"({"version":"1","sha256":"abc","size":1.0})",
           R"({"version":"1","sha256":"abc","size":1e3})",
           R"({"version":"1","sha256":"abc","size":"12"})",
           R"({"version":1,"sha256":"abc","size":12})",
           R"({"version":"1","sha256":null,"size":12})",
           R"({"version":"1","size":12})",
           R"({"version":"1","sha256":"abc","size":18446744073709551615})",
           R"([1,2,3])",
       }) {
    try {
      PdfDownloadManifest::fromJson(nlohmann::json::parse(text));
      // Reached only if fromJson returned without throwing. It records the failure and lets the
      // loop go on to the next text.
      ADD_FAILURE() << "accepted " << text;
    } catch (const PdfManifestException& e) {
      // A wrong type, a missing key and a body that is no object share one message, so a caller
      // cannot tell them apart by it.
      EXPECT_EQ(e.message(), "Invalid PDF manifest payload.");
      EXPECT_EQ(e.failure(), PdfDownloadFailure::server);
    }
  }
  // Other keys are ignored; a negative size is an integer (the network check rejects it).
  EXPECT_EQ(PdfDownloadManifest::fromJson(
                nlohmann::json::parse(R"({"version":"1","sha256":"abc","size":-5,"notes":"x"})"))
                .size,
            -5);
}

TEST(PdfDownloadManifestTest, PublishedManifestsAreCheckedInOrder) {
  struct Case {
    PdfDownloadManifest manifest;
    std::string message;  // empty: accepted
  };
  std::string upper = kHash;
  // Only the letters change and the length stays 64, so this hash breaks the lowercase rule alone.
  for (auto& c : upper) c = static_cast<char>(std::toupper(c));
  // The second manifest breaks the rules on version, hash and size at once, and the version
  // message is expected, which fixes the order of the checks. The hash without its first character
  // has 63 digits and fails on length.
  const std::vector<Case> cases = {
      {{"1", kHash, 1}, ""},
      {{"", "nonsense", 0}, "Manifest version must be a non-empty string."},
      {{"1", upper, 1}, "Manifest sha256 must be a 64-character lowercase hex string."},
      {{"1", kHash.substr(1), 1}, "Manifest sha256 must be a 64-character lowercase hex string."},
      {{"1", kHash, 0}, "Manifest size must be a positive integer."},
      {{"1", kHash, -3}, "Manifest size must be a positive integer."},
  };
  for (const auto& c : cases) {
    // The yes-or-no check must agree with the throwing one: a manifest is well formed exactly when
    // checkPublished accepts it.
    EXPECT_EQ(c.manifest.isWellFormed(), c.message.empty());
    try {
      c.manifest.checkPublished();
      // Reached when nothing was thrown, so a case that expected a message fails here.
      EXPECT_EQ(c.message, "");
    } catch (const PdfManifestException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(PdfDownloadExceptionTest, StringFormNamesTheType) {
  const PdfDownloadException error("The Orvalis Handbook download failed. Please retry.",
                                   PdfDownloadFailure::noConnection);
  // what() returns a C string, so the contents are compared with EXPECT_STREQ; EXPECT_EQ would
  // compare the two pointers. The type name belongs to this form only, as message() gives the bare
  // sentence.
  EXPECT_STREQ(error.what(),
               "PdfDownloadException: The Orvalis Handbook download failed. Please retry.");
}

TEST(PdfDownloadSnapshotTest, CopyWithKeepsSetsAndClears) {
  const PdfDownloadSnapshot initial;
  EXPECT_FALSE(initial.hasCachedPdf);
  EXPECT_FALSE(initial.cachedFilePath);
  EXPECT_EQ(initial.downloadedBytes, 0);

  // Every field that is cleared below gets a value first, so that clearing it can be seen.
  const auto busy = initial.copyWith(PdfDownloadSnapshotChanges()
                                         .setHasCachedPdf(true)
                                         .setCachedFilePath("/cache/book.pdf")
                                         .setErrorMessage("failed")
                                         .setFailure(PdfDownloadFailure::server)
                                         .setDownloadedBytes(10)
                                         .setTotalBytes(100));
  // An empty set of changes must keep each field, including the optional ones: not set is
  // different from cleared.
  EXPECT_EQ(busy.copyWith({}), busy);
  EXPECT_EQ(busy.cachedFilePath, "/cache/book.pdf");

  // A flag wins over a value for the same field.
  const auto cleared = busy.copyWith(PdfDownloadSnapshotChanges()
                                         .setCachedFilePath("/elsewhere.pdf")
                                         .clearPath()
                                         .setErrorMessage("again")
                                         .clearError()
                                         .setDownloadedBytes(50)
                                         .resetProgress());
  // Clearing the path does not touch this flag; a caller that drops the book has to change both.
  EXPECT_TRUE(cleared.hasCachedPdf);
  EXPECT_FALSE(cleared.cachedFilePath);
  EXPECT_FALSE(cleared.errorMessage);
  // clearError removes the failure together with the message, though only the message was set
  // again in the same changes.
  EXPECT_FALSE(cleared.failure);
  // resetProgress beats the 50 set just before it and also removes the total of 100 taken over
  // from the earlier snapshot.
  EXPECT_EQ(cleared.downloadedBytes, 0);
  EXPECT_FALSE(cleared.totalBytes);
}

TEST(PdfDownloadSnapshotTest, ProgressIsAFractionOnlyWhileDownloadingWithAKnownTotal) {
  struct Case {
    bool downloading;
    int64_t downloaded;
    std::optional<int64_t> total;
    std::optional<double> progress;
  };
  // 25 of 100 gives 0.25, and 150 of 100 is capped at 1.0. An unknown total and a total of 0 give
  // no fraction, so nothing is divided by zero. The last case has good numbers but no running
  // download, and so has no progress either.
  for (const Case c : {Case{true, 25, 100, 0.25}, Case{true, 150, 100, 1.0},
                       Case{true, 0, 100, 0.0}, Case{true, 25, std::nullopt, std::nullopt},
                       Case{true, 25, 0, std::nullopt}, Case{false, 25, 100, std::nullopt}}) {
    PdfDownloadSnapshot snapshot;
    snapshot.isDownloading = c.downloading;
    snapshot.downloadedBytes = c.downloaded;
    snapshot.totalBytes = c.total;
    EXPECT_EQ(snapshot.downloadProgress(), c.progress);
  }
}

TEST(PdfUriTest, SetsTheVersionParameterFromTheHash) {
  const PdfDownloadManifest manifest{"1", kHash, 1};
  struct Case {
    std::string configured;
    std::string expected;
  };
  // The parameter is the first 16 digits of the hash, so a new book gets a new address. It is
  // added with ? or &, whichever the address needs, and a v that is already there is replaced
  // where it stands, with lang left alone.
  for (const auto& c : std::vector<Case>{
           {"https://h.example/documents/book.pdf",
            "https://h.example/documents/book.pdf?v=0123456789abcdef"},
           {"https://h.example/book.pdf?lang=en",
            "https://h.example/book.pdf?lang=en&v=0123456789abcdef"},
           {"https://h.example/book.pdf?v=stale&lang=en",
            "https://h.example/book.pdf?v=0123456789abcdef&lang=en"},
       }) {
    EXPECT_EQ(pdfUriFor(c.configured, manifest), c.expected);
  }
  // A hash shorter than 16 digits is used whole.
  EXPECT_EQ(pdfUriFor("https://h.example/b.pdf", {"1", "abc", 1}), "https://h.example/b.pdf?v=abc");
}

}  // namespace
}  // namespace vv
