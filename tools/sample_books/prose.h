#pragma once
// Deterministic filler prose for the sample books: sentences from templates whose slots are
// filled with the vocabulary of a topic. Words carry hyphenation points ('~'), and the
// vocabulary is rich in "fi" and "fl" so that ligatures appear throughout.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vv::samples {

struct Topic {
  std::vector<std::string> terms;  // the topic's own nouns, with hyphenation points
};

class Prose {
 public:
  explicit Prose(std::uint32_t seed) : random_(seed) {}

  // A paragraph of `sentences` sentences about the topic (theory prose).
  std::string paragraph(const Topic& topic, int sentences);
  // A paragraph of instructions for the user's manual.
  std::string instructions(const std::string& subject, int sentences);

  // A value in [0, n), from the generator's own output so it is the same everywhere.
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

 private:
  std::string fill(const std::string& pattern, const Topic& topic, const std::string& subject);

  std::mt19937 random_;
};

}  // namespace vv::samples
