#pragma once
// What a fuzz target asserts beyond not crashing: a broken promise ends the run at once, so
// libFuzzer keeps the input that broke it.
#include <cstdlib>

namespace sundae::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace sundae::fuzz
