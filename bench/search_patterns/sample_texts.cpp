/*
 * Builds the benchmark's input from two generators, each with its own fixed random seed, so equal
 * arguments give the same text on every run and timings stay comparable. The page generator draws
 * words one at a time, passes them through the ligature step and wraps them into lines; planted
 * phrases skip that step and keep their spelling. Adding or reordering a random draw changes all
 * the text that follows it.
 */
#include "bench/search_patterns/sample_texts.h"

#include <array>
#include <random>
#include <string_view>

namespace vv::bench {
namespace {

constexpr std::array<std::u16string_view, 32> kWords = {
    u"the",     u"fifth",      u"chord",      u"interval", u"major",     u"minor",
    u"scale",   u"dominant",   u"seventh",    u"resolves", u"tonic",     u"cadence",
    u"figured", u"bass",       u"flat",       u"sharp",    u"harmony",   u"counterpoint",
    u"voice",   u"leading",    u"modulation", u"of",       u"and",       u"in",
    u"a",       u"suspension", u"reflects",   u"first",    u"inversion", u"progression",
    u"fluent",  u"final"};

// Ligatures as a font's text extraction may give them.
std::u16string withLigatures(std::u16string word, std::mt19937& random) {
  for (size_t at = word.find(u"fi"); at != std::u16string::npos; at = word.find(u"fi", at + 1)) {
    // One draw settles each "fi": 0 and 1 pick a replacement, 2 keeps the two letters.
    const auto roll = random() % 3;
    if (roll == 0) word.replace(at, 2, u"\uFB01");
    if (roll == 1) word.replace(at, 2, u"\u0012");
  }
  for (size_t at = word.find(u"fl"); at != std::u16string::npos; at = word.find(u"fl", at + 1))
    if (random() % 2 == 0) word.replace(at, 2, u"\uFB02");
  return word;
}

}  // namespace

std::u16string samplePageText(size_t length, const std::vector<std::u16string>& plant) {
  std::mt19937 random(7);
  std::u16string text;
  size_t lineStart = 0;
  size_t nextPlant = 400;
  while (text.size() < length) {
    std::u16string word;
    // Plants fall due at 400, 900, 1400 units and so on, so a page of 3000 gets six of them.
    if (text.size() >= nextPlant && !plant.empty()) {
      word = plant[random() % plant.size()];
      nextPlant += 500;
    } else {
      word = withLigatures(std::u16string(kWords[random() % kWords.size()]), random);
    }
    const size_t column = text.size() - lineStart;
    // At column 65, "dominant" would reach 73, so it may be split as "domi", marker, "nant". The
    // coin is drawn only for words of more than six units that overflow the line.
    if (column + word.size() > 70 && word.size() > 6 && random() % 2 == 0) {
      // Hyphenated at the line end: the engine joins both parts with a marker.
      const size_t cut = word.size() / 2;
      text += word.substr(0, cut) + u'\u0002' + word.substr(cut) + u' ';
      lineStart = text.size();
      continue;
    }
    if (column + word.size() > 70) {
      // Turns the space after the previous word into the line feed, so words stay one character
      // apart.
      text.back() = u'\n';
      lineStart = text.size();
    }
    text += word + u' ';
  }
  // The last word is kept whole, so the text can run slightly past `length`.
  return text;
}

std::vector<std::string> sampleLabels(size_t count) {
  constexpr std::array<std::string_view, 16> kLabelWords = {
      "Zoom",   "in",    "out",    "Next", "Previous", "page",  "Résumé", "Café",
      "Öffnen", "Crème", "Search", "PDF",  "Toggle",   "naïve", "Menu",   "Über"};
  std::mt19937 random(11);
  std::vector<std::string> labels;
  for (size_t i = 0; i < count; ++i) {
    std::string label;
    // Two to five words.
    const int words = 2 + static_cast<int>(random() % 4);
    for (int w = 0; w < words; ++w) {
      if (w) label += ' ';
      label += kLabelWords[random() % kLabelWords.size()];
    }
    labels.push_back(label);
  }
  return labels;
}

}  // namespace vv::bench
