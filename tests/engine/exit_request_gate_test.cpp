/*
 * Checks how a request to exit passes through the registered hooks to a single yes or no. Hooks
 * are asked one after another in the order they were added, and the next is asked only once the
 * previous has said yes. A no ends the round, and with no hooks the answer is yes. The helper's
 * hooks log each question and either reply at once or store the reply, so a test can answer late,
 * twice, or after the gate is gone.
 */
#include "engine/exit_request_gate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vv {
namespace {

// A hook that records being asked and answers at once, or later through `pending`.
struct Hooks {
  std::vector<std::string> asked;
  std::vector<ExitRequestReply> pending;

  ExitRequestHook answering(std::string name, bool answer) {
    // The hook keeps a pointer to this object, which must therefore outlive any request that
    // reaches it.
    return [this, name, answer](ExitRequestReply reply) {
      asked.push_back(name);
      reply(answer);
    };
  }
  ExitRequestHook deferring(std::string name) {
    return [this, name](ExitRequestReply reply) {
      asked.push_back(name);
      pending.push_back(reply);
    };
  }
};

TEST(ExitRequestGate, WithoutHooksTheAnswerIsYes) {
  ExitRequestGate gate;
  std::optional<bool> answer;
  gate.request([&](bool may) { answer = may; });
  EXPECT_EQ(answer, true);
  EXPECT_FALSE(gate.isPending());
}

TEST(ExitRequestGate, AsksHooksInOrderAndStopsAtTheFirstNo) {
  struct Case {
    std::vector<bool> answers;
    bool expected;
    size_t asked;
  };
  // With answers yes, no, yes, h0 agrees and h1 refuses, so h2 is never asked: two questions and a
  // no.
  for (const Case& c : {Case{{true}, true, 1}, Case{{true, true, true}, true, 3},
                        Case{{false, true}, false, 1}, Case{{true, false, true}, false, 2}}) {
    ExitRequestGate gate;
    Hooks hooks;
    for (size_t i = 0; i < c.answers.size(); ++i)
      gate.add(hooks.answering("h" + std::to_string(i), c.answers[i]));
    std::optional<bool> answer;
    gate.request([&](bool may) { answer = may; });
    EXPECT_EQ(answer, c.expected);
    ASSERT_EQ(hooks.asked.size(), c.asked);
    for (size_t i = 0; i < c.asked; ++i) EXPECT_EQ(hooks.asked[i], "h" + std::to_string(i));
  }
}

TEST(ExitRequestGate, WaitsForLateAnswersAndHearsEachHookOnce) {
  ExitRequestGate gate;
  Hooks hooks;
  gate.add(hooks.deferring("archive"));
  gate.add(hooks.answering("second", true));
  std::vector<bool> answers;
  gate.request([&](bool may) { answers.push_back(may); });
  EXPECT_TRUE(gate.isPending());
  EXPECT_TRUE(answers.empty());

  ASSERT_EQ(hooks.pending.size(), 1u);
  // This yes moves on to the second hook, which answers at once, so the final answer arrives
  // within the call.
  hooks.pending[0](true);
  hooks.pending[0](true);  // answering twice changes nothing
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(hooks.asked, (std::vector<std::string>{"archive", "second"}));
  EXPECT_FALSE(gate.isPending());
}

TEST(ExitRequestGate, RemovedHooksAreNotAsked) {
  ExitRequestGate gate;
  Hooks hooks;
  int id = gate.add(hooks.answering("gone", false));
  gate.add(hooks.answering("kept", true));
  gate.remove(id);
  // Removing an id twice, or one never handed out, must leave the other hooks in place.
  gate.remove(id);
  gate.remove(12345);
  std::optional<bool> answer;
  gate.request([&](bool may) { answer = may; });
  EXPECT_EQ(answer, true);
  EXPECT_EQ(hooks.asked, std::vector<std::string>{"kept"});
}

TEST(ExitRequestGate, AnswerAfterTheGateIsGoneIsDropped) {
  Hooks hooks;
  bool answered = false;
  {
    // The gate lives in an inner scope while the stored reply stays outside it, so the reply can
    // be called after the gate is destroyed.
    ExitRequestGate gate;
    gate.add(hooks.deferring("slow"));
    gate.request([&](bool) { answered = true; });
  }
  hooks.pending.at(0)(true);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace vv
