// The targets that hold the whole game keep its log off the terminal: thousands of inputs a
// second would bury libFuzzer's own lines.
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sundae::Log::SetEcho(false);
  return 0;
}
