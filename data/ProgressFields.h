#pragma once
// The stored part of the progress record, as it goes into and comes out of the progress
// text. Plain values only, so the text mapping has no engine dependency.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sundae {

struct ProgressFields {
  // Run-local numbers of the unlocked records (written, never read back).
  std::vector<int32_t> icecreamIds;
  std::vector<std::string> icecreamNames;
  std::vector<int32_t> sauceIds;
  std::vector<std::string> sauceNames;
  std::vector<int32_t> powderIds;
  std::vector<std::string> powderNames;
  std::vector<int32_t> itemIds;
  std::vector<std::string> itemNames;
  int32_t unlockPercent = 0;
  int32_t toUnlockId = 0;  // 0: no record being unlocked
  std::string toUnlockDataName;
  int32_t level = 1;
  int32_t coins = 0;
  bool noAds = false;
  bool fullContent = false;
  bool firstTimeLoadFile = false;
  // Keys this game does not know (a later version's, or a known key's name damaged), with
  // their values as compact JSON, in the order the text held them: written back after the
  // known keys, so that nothing the file held is lost by a save.
  std::vector<std::pair<std::string, std::string>> otherKeys;
};

}  // namespace sundae
