// The search field's counter and the enabling of its arrows.

#include "app/widgets/search_field/search_field_rules.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// Checks the search field's rules from tables, without a window: the text of the counter, and
// whether the previous and next arrows are on. Each row holds the inputs and the expected answer.
// An empty optional input means the value is unknown or, for an override, not given; an empty
// expected text means no counter.
struct CounterCase {
  bool textEmpty;
  std::optional<int> currentIndex;
  std::optional<int> resultCount;
  std::optional<std::string> expected;
};

TEST(SearchFieldRulesTest, Counter) {
  const CounterCase cases[] = {
      {false, std::nullopt, 7, "7"},          // count alone
      {false, 0, 3, "1 / 3"},                 // current match counted from 1
      {false, 2, 3, "3 / 3"},                 //
      {false, std::nullopt, 0, std::nullopt},  // no results: no counter
      {false, 0, 0, std::nullopt},            //
      {true, 0, 3, std::nullopt},             // no text: no counter
      {false, 1, std::nullopt, std::nullopt},  // count unknown
  };
  for (const auto& c : cases) {
    // The -1 in the message stands for an absent index or count.
    EXPECT_EQ(searchFieldCounterText(c.textEmpty, c.currentIndex, c.resultCount), c.expected)
        << "empty=" << c.textEmpty << " index=" << c.currentIndex.value_or(-1)
        << " count=" << c.resultCount.value_or(-1);
  }
}

// An override that is set decides its arrow alone; an empty one leaves the decision to the
// position.
struct ArrowCase {
  std::optional<int> currentIndex;
  std::optional<int> resultCount;
  std::optional<bool> previousOverride;
  std::optional<bool> nextOverride;
  bool previous;
  bool next;
};

// Previous depends on the index only: off at 0, on otherwise or without an index. Next also needs
// the count: index 2 of 3 turns it off because 2 + 1 reaches 3, while index 0 with an unknown
// count leaves it on.
TEST(SearchFieldRulesTest, ArrowEnabling) {
  const ArrowCase cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true},
      {0, 3, std::nullopt, std::nullopt, false, true},  // first match
      {1, 3, std::nullopt, std::nullopt, true, true},
      {2, 3, std::nullopt, std::nullopt, true, false},  // last match
      {0, std::nullopt, std::nullopt, std::nullopt, false, true},
      {std::nullopt, 3, std::nullopt, std::nullopt, true, true},
      {0, 3, true, std::nullopt, true, true},  // overrides win
      {1, 3, false, false, false, false},
      {2, 3, std::nullopt, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "index=" << c.currentIndex.value_or(-1)
                                    << " count=" << c.resultCount.value_or(-1));
    EXPECT_EQ(searchFieldPreviousEnabled(c.currentIndex, c.previousOverride), c.previous);
    EXPECT_EQ(searchFieldNextEnabled(c.currentIndex, c.resultCount, c.nextOverride), c.next);
  }
}

}  // namespace
}  // namespace vv
