// A test that needs a tool scripts/install-deps.sh installs: skipped on a
// developer's machine without it, but failed under CI (CI=true), where the
// tool must be there and a skip would hide a test that never ran.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace korva::test {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

}  // namespace korva::test

#define KORVA_NEEDS_TOOL(present, what)                   \
  do {                                                    \
    if (!(present)) {                                     \
      if (::korva::test::UnderCi()) {                     \
        FAIL() << (what) << " is missing";                \
      } else {                                            \
        GTEST_SKIP() << (what) << " is missing";          \
      }                                                   \
    }                                                     \
  } while (false)
