#pragma once
// A view test without an X server skips on a developer's machine, but fails in CI, where a
// skipped view test would hide that the views were never tested.

#include <gtest/gtest.h>

#include <cstdlib>

#define VV_DISPLAY_MISSING()                                     \
  do {                                                           \
    if (std::getenv("CI") != nullptr) {                          \
      FAIL() << "needs an X display, and CI is set";             \
    } else {                                                     \
      GTEST_SKIP() << "needs an X display (run under xvfb-run)"; \
    }                                                            \
  } while (0)
