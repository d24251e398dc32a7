// The named-icon table and tools/fonts/icons.txt (which decides what the font subset keeps) list
// the same icons.

#include "app/theme/material_icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace vv {
namespace {

// Checks that the program's icon table and the text list behind the font subset agree in both
// directions, and that lookup by name works. The list is read into a map from name to code point,
// against which the table entries are then checked. Text after a # is dropped, and lines with
// fewer than two fields are skipped. The second field is hexadecimal, so e5d2 becomes 0xE5D2.
std::map<std::string, char32_t> readIconList() {
  const char* sourceDir = std::getenv("VELVARINE_SOURCE_DIR");
  std::ifstream in(std::string(sourceDir ? sourceDir : ".") + "/tools/fonts/icons.txt");
  EXPECT_TRUE(in.good()) << "tools/fonts/icons.txt not found";
  std::map<std::string, char32_t> icons;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string name;
    std::string hex;
    if (!(fields >> name >> hex)) continue;
    EXPECT_FALSE(icons.count(name)) << "listed twice: " << name;
    icons[name] = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
  }
  return icons;
}

TEST(MaterialIconsTest, TableAndFontListAgree) {
  const std::map<std::string, char32_t> listed = readIconList();
  std::set<std::string> named;
  for (const NamedIcon& icon : materialIcons()) {
    EXPECT_TRUE(named.insert(std::string(icon.name)).second) << "named twice: " << icon.name;
    const auto found = listed.find(std::string(icon.name));
    ASSERT_NE(found, listed.end()) << icon.name << " is not in icons.txt";
    EXPECT_EQ(found->second, icon.codePoint) << icon.name;
  }
  // Each table name is unique and was found in the list, so equal sizes mean that the list has no
  // icon the table lacks.
  EXPECT_EQ(named.size(), listed.size());
}

TEST(MaterialIconsTest, LooksUpByName) {
  EXPECT_EQ(materialIconCodePoint("menu"), U'\uE5D2');
  EXPECT_EQ(materialIconCodePoint("arrow_back"), U'\uE5C4');
  // This code point lies above 0xFFFF, so a lookup that cut values to 16 bits would fail here.
  EXPECT_EQ(materialIconCodePoint("music_note_2"), U'\U000FFFD8');
  EXPECT_EQ(materialIconCodePoint("no_such_icon"), std::nullopt);
  EXPECT_EQ(materialIconCodePoint(""), std::nullopt);
}

}  // namespace
}  // namespace vv
