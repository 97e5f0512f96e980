// Test entry point: mutes the log's echo so test output stays readable.
#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  sundae::Log::SetEcho(false);
  return RUN_ALL_TESTS();
}
