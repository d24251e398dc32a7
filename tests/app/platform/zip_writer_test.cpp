/*
 * Encodes archives with ZipWriter, writes the bytes to a temporary folder and reads them back with
 * readZip, so the checks see what libzip finds in a file on disk.
 */
#include "app/platform/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/platform/test_files.h"
#include "app/platform/zip_reader.h"

namespace vv {
namespace {

TEST(ZipWriter, EntriesKeepOrderUtf8NamesDeflateAndMode0644) {
  ZipWriter zip;
  const std::string big(200000, 'x');
  zip.addEntry("velvarine.log", big);
  zip.addEntry("notes/Übung ♩.txt", "ä\n");
  zip.addEntry("empty", "");
  test::TempDir dir;
  test::writeFile(dir / "out.zip", zip.encode());

  const auto entries = test::readZip(dir / "out.zip");
  ASSERT_EQ(entries.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"velvarine.log", big}, {"notes/Übung ♩.txt", "ä\n"}, {"empty", ""}};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(entries[i].name, expected[i].first);
    EXPECT_EQ(entries[i].contents, expected[i].second);
    EXPECT_TRUE(entries[i].utf8Name);
    EXPECT_EQ(entries[i].system, ZIP_OPSYS_UNIX);
    // 07777 keeps the permission and special bits and drops the file type, which S_ISREG checks
    // next.
    EXPECT_EQ(entries[i].mode & 07777, 0644u);
    EXPECT_TRUE(S_ISREG(entries[i].mode));
  }
  // Only the large entry's method is checked, so the two small ones may be stored in another way.
  EXPECT_EQ(entries[0].compression, ZIP_CM_DEFLATE);
}

TEST(ZipWriter, SameNameReplacesTheEarlierEntryAndNoEntriesMakeAnEmptyArchive) {
  ZipWriter zip;
  EXPECT_TRUE(zip.empty());
  zip.addEntry("a", "old");
  zip.addEntry("b", "b");
  zip.addEntry("a", "new");
  test::TempDir dir;
  test::writeFile(dir / "out.zip", zip.encode());
  const auto entries = test::readZip(dir / "out.zip");
  ASSERT_EQ(entries.size(), 2u);
  // Three adds leave two entries: the second "a" takes the first one's place ahead of "b" instead
  // of going to the end.
  EXPECT_EQ(entries[0].name, "a");
  EXPECT_EQ(entries[0].contents, "new");
}

}  // namespace
}  // namespace vv
