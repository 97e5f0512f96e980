// The progress text: exact compact form, and reading that keeps what the text does not say.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/ProgressJson.h"

namespace sundae::test {
namespace {

// The reader, with the parts of its report the assertions below look at.
bool ReadWithParts(std::string_view text, ProgressFields& fields, size_t& at, std::string& fault,
                   std::vector<std::string>& wrongKeys) {
  // Each call starts a new report, so nothing from an earlier read shows up in a later one. The
  // parts are copied out even when the read fails, because the failure tests need the offset and
  // the fault.
  ProgressJson::ReadReport report;
  const bool ok = ProgressJson::Read(text, fields, report);
  at = report.faultOffset;
  fault = report.fault;
  wrongKeys = report.wrongKeys;
  return ok;
}

TEST(ProgressJsonTest, WritesEveryStoredKeyInDeclarationOrder) {
  ProgressFields f;
  // Ids and names are separate lists that need not match in length: the sauces below have a name
  // but no id, and come out as an empty reference array beside a filled name array. Lists left
  // unset are still written, as [].
  f.icecreamIds = {7, 0};
  f.icecreamNames = {"Vanilla", "Quote\"Back\\slash\nTab\t\x01"};
  f.sauceNames = {"Crème brûlée"};
  f.powderIds = {9};
  f.powderNames = {"Rainbow"};
  f.unlockPercent = 40;
  f.toUnlockId = 12;
  f.toUnlockDataName = "Mango";
  f.level = 7;
  f.coins = -5;
  f.noAds = true;
  f.firstTimeLoadFile = true;
  EXPECT_EQ(ProgressJson::Write(f),
            R"({"m_unlockedIcecreams":[{"instanceID":7},{"instanceID":0}],)"
            R"("m_unlockedIcecreamsName":["Vanilla","Quote\"Back\\slash\nTab\t\u0001"],)"
            R"("m_unlockedSauces":[],"m_unlockedSaucesName":["Crème brûlée"],)"
            R"("m_unlockedPowders":[{"instanceID":9}],"m_unlockedPowdersName":["Rainbow"],)"
            R"("m_unlockedItems":[],"m_unlockedItemsName":[],"m_unlockPercent":40,)"
            R"("m_toUnlockData":{"instanceID":12},"m_toUnlockDataName":"Mango","m_level":7,"m_coins":-5,)"
            R"("m_noAds":true,"m_fullContent":false,"m_firstTimeLoadFile":true})");
}

TEST(ProgressJsonTest, ReadKeepsMissingKeysAndIgnoresReferencesAndUnknownKeys) {
  ProgressFields f;
  f.icecreamNames = {"Vanilla"};
  f.sauceNames = {"Chocolate sauce"};
  f.coins = 50;
  f.level = 3;
  size_t at = 0;
  std::string fault;
  std::vector<std::string> wrongKeys;
  // Both reference keys hold values of the wrong type here and still must not be listed among the
  // wrong keys.
  const std::string text = R"({"m_unlockedIcecreams":"anything","m_unlockedIcecreamsName":["Mint","Vanilla"],)"
                           R"("m_toUnlockData":{"instanceID":"x"},"m_level":9,"m_shoeSize":44,"m_noAds":true})";
  ASSERT_TRUE(ReadWithParts(text, f, at, fault, wrongKeys)) << fault;
  EXPECT_TRUE(wrongKeys.empty());
  EXPECT_EQ(f.icecreamNames, (std::vector<std::string>{"Mint", "Vanilla"}));
  EXPECT_EQ(f.sauceNames, (std::vector<std::string>{"Chocolate sauce"}));
  EXPECT_EQ(f.level, 9);
  EXPECT_EQ(f.coins, 50);
  EXPECT_TRUE(f.noAds);
  EXPECT_TRUE(f.icecreamIds.empty());
}

TEST(ProgressJsonTest, KeysTheGameDoesNotKnowAreWrittenBackAfterItsOwnAsTheyWereRead) {
  // A later version's keys, and a key whose name a flipped bit changed.
  const std::string text = R"({"m_sparkles":{"b":[1,2.5,"x"],"a":null},"m_level":6,"m_leveL":6,"m_zeta":"\u00e9"})";
  ProgressFields f;
  ProgressJson::ReadReport report;
  ASSERT_TRUE(ProgressJson::Read(text, f, report)) << report.fault;
  EXPECT_EQ(report.unknownKeys, (std::vector<std::string>{"m_sparkles", "m_leveL", "m_zeta"}));
  EXPECT_FALSE(report.clean());
  const std::string written = ProgressJson::Write(f);
  ProgressFields own = f;
  own.otherKeys.clear();
  const std::string known = ProgressJson::Write(own);
  EXPECT_EQ(written, known.substr(0, known.size() - 1) +
                         R"(,"m_sparkles":{"b":[1,2.5,"x"],"a":null},"m_leveL":6,"m_zeta":"é"})");
  // Read again, the record is the same; a text without them leaves none behind.
  ProgressFields again;
  ASSERT_TRUE(ProgressJson::Read(written, again, report));
  EXPECT_EQ(ProgressJson::Write(again), written);
  // The record still holds the unknown keys of the read before. Known keys keep their value when a
  // text lacks them, but these must be dropped, and the reused report must start over too.
  ASSERT_TRUE(ProgressJson::Read(known, again, report));
  EXPECT_TRUE(again.otherKeys.empty());
  EXPECT_TRUE(report.clean());
}

TEST(ProgressJsonTest, TheKeysATextLacksAreNamedInTheOrderTheGameWritesThem) {
  const std::vector<std::string>& all = ProgressJson::KnownKeys();
  // Filters the full list, so the result follows the order of KnownKeys whatever the order of the
  // names passed in.
  const auto allBut = [&all](std::initializer_list<const char*> present) {
    std::vector<std::string> keys;
    for (const std::string& k : all)
      if (std::none_of(present.begin(), present.end(), [&k](const char* p) { return k == p; })) keys.push_back(k);
    return keys;
  };
  const std::string written = ProgressJson::Write(ProgressFields{});
  std::string withoutLevel = written;
  // 12 is the length of the pair with its comma. This relies on a new ProgressFields having level
  // 1; with another default, find would return npos and erase would throw.
  withoutLevel.erase(withoutLevel.find(R"("m_level":1,)"), 12);
  struct Case {
    std::string text;
    std::vector<std::string> missing;
  };
  const std::vector<Case> cases = {
      {"{}", all},
      {written, {}},
      {withoutLevel, {"m_level"}},
      {R"({"m_level":2,"m_coins":"many"})", allBut({"m_level", "m_coins"})},  // there, if of the wrong type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgressFields f;
    ProgressJson::ReadReport report;
    ASSERT_TRUE(ProgressJson::Read(c.text, f, report));
    EXPECT_EQ(report.missingKeys, c.missing);
  }
  // The game writes every key it knows, in that order.
  std::vector<std::string> keys;
  // The default nlohmann::json sorts its keys by name; ordered_json keeps them as they stand in
  // the text, which the comparison below depends on.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(written);
  for (const auto& item : parsed.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, all);
}

TEST(ProgressJsonTest, WhatItWritesReadsBackTheSame) {
  ProgressFields f;
  f.icecreamNames = {"A", "B\u00e9"};
  f.itemNames = {"Candy"};
  f.toUnlockDataName = "B\u00e9";
  f.unlockPercent = 2147483647;
  f.coins = -2147483647 - 1;
  f.fullContent = true;
  // Comparing the written texts covers all the written keys at once. It works only while f has no
  // ids: the reader ignores reference keys, so an id set above would be missing from the second
  // text.
  ProgressFields back;
  size_t at = 0;
  std::string fault;
  std::vector<std::string> wrongKeys;
  ASSERT_TRUE(ReadWithParts(ProgressJson::Write(f), back, at, fault, wrongKeys)) << fault;
  EXPECT_TRUE(wrongKeys.empty());
  EXPECT_EQ(ProgressJson::Write(back), ProgressJson::Write(f));
}

TEST(ProgressJsonTest, ATextThatIsNoObjectChangesNothingAndSaysWhy) {
  struct Case {
    const char* text;
    size_t offset;
    const char* fragment;
  };
  // A text cut short faults at its end (11 bytes, offset 11) and a stray comma at the brace after
  // it (13). The broken UTF-8 pair faults at its second byte: 0xC3 stands at 23, and the 0x28 at
  // 24 cannot follow it.
  const Case cases[] = {
      {R"({"m_level":)", 11, "not valid JSON"},
      {R"({"m_level":1,})", 13, "not valid JSON"},
      {"[1,2]", 0, "expected a JSON object, found array"},
      {R"("just text")", 0, "found string"},
      {"{\"m_toUnlockDataName\":\"\xC3\x28\"}", 24, "not valid JSON"},
  };
  for (const Case& c : cases) {
    ProgressFields f;
    f.level = 5;
    f.unlockPercent = 30;
    size_t at = 999;
    std::string fault;
    std::vector<std::string> wrongKeys;
    // A valid key before the fault must not be applied either.
    std::string text = c.text;
    if (text.size() > 1 && text[0] == '{') text.insert(1, R"("m_unlockPercent":77,)");
    // The inserted pair is 21 bytes long, so the first case is expected at 32 instead of 11. Texts
    // that are not objects get nothing inserted and shift by 0.
    const size_t shift = text.size() - std::string(c.text).size();
    EXPECT_FALSE(ReadWithParts(text, f, at, fault, wrongKeys)) << c.text;
    EXPECT_NE(fault.find(c.fragment), std::string::npos) << c.text << " -> " << fault;
    // For an offset of 0 in the table only the message is compared.
    if (c.offset) {
      EXPECT_EQ(at, c.offset + shift) << c.text << " -> " << fault;
    }
    EXPECT_EQ(f.level, 5);
    EXPECT_EQ(f.unlockPercent, 30) << c.text;
  }
}

TEST(ProgressJsonTest, AKeyOfTheWrongTypeKeepsItsValueAndTheOtherKeysAreRead) {
  struct Case {
    const char* pair;  // the bad key and its value
    const char* fragment;
  };
  // 7.0 is refused although its value is whole. 2147483648 and -2147483649 lie one past either end
  // of the 32-bit range and are reported as out of range, not as a wrong type.
  const Case cases[] = {
      {R"("m_level":"3")", R"(key "m_level" holds string; expected a 32-bit whole number)"},
      {R"("m_level":7.0)", R"(key "m_level" holds number)"},
      {R"("m_coins":2147483648)", R"(key "m_coins" holds a number out of range)"},
      {R"("m_coins":-2147483649)", "out of range"},
      {R"("m_noAds":1)", R"(key "m_noAds" holds number; expected true or false)"},
      {R"("m_unlockedSaucesName":"Red")", R"(key "m_unlockedSaucesName" holds string; expected an array of texts)"},
      {R"("m_toUnlockDataName":null)", R"(key "m_toUnlockDataName" holds null; expected a text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    ProgressFields f;
    f.level = 5;
    f.coins = 10;
    f.noAds = true;
    f.sauceNames = {"Berry"};
    f.toUnlockDataName = "Candy";
    size_t at = 0;
    std::string fault;
    std::vector<std::string> wrongKeys;
    // Good keys stand on both sides of the bad one: a reader that stopped at the fault would lose
    // m_fullContent, and one that dropped everything before it would lose m_unlockPercent.
    const std::string text =
        std::string(R"({"m_unlockPercent":77,)") + c.pair + R"(,"m_itemNames":[],"m_fullContent":true})";
    ASSERT_TRUE(ReadWithParts(text, f, at, fault, wrongKeys)) << fault;
    ASSERT_EQ(wrongKeys.size(), 1u);
    EXPECT_NE(wrongKeys[0].find(c.fragment), std::string::npos) << wrongKeys[0];
    EXPECT_EQ(f.unlockPercent, 77) << "the keys around it are read";
    EXPECT_TRUE(f.fullContent);
    EXPECT_EQ(f.level, 5);
    EXPECT_EQ(f.coins, 10);
    EXPECT_TRUE(f.noAds);
    EXPECT_EQ(f.sauceNames, (std::vector<std::string>{"Berry"}));
    EXPECT_EQ(f.toUnlockDataName, "Candy");
  }

  // A name list keeps the names it holds beside values that are not names.
  ProgressFields f;
  size_t at = 0;
  std::string fault;
  std::vector<std::string> wrongKeys;
  // The 3 costs only its own place in the list and is reported once, under the key that holds the
  // list.
  ASSERT_TRUE(ReadWithParts(R"({"m_unlockedSaucesName":["Red",3,"Blue"],"m_level":4})", f, at, fault, wrongKeys));
  EXPECT_EQ(f.sauceNames, (std::vector<std::string>{"Red", "Blue"}));
  EXPECT_EQ(f.level, 4);
  ASSERT_EQ(wrongKeys.size(), 1u);
  EXPECT_NE(wrongKeys[0].find(R"(key "m_unlockedSaucesName" holds an array holding number)"), std::string::npos)
      << wrongKeys[0];
}

TEST(ProgressJsonTest, CompactKeepsKeyOrderAndRejectsAllButAnObject) {
  std::string out, fault;
  // Spaces between tokens go, z stays ahead of a, and the escape becomes the two UTF-8 bytes of
  // the letter.
  ASSERT_TRUE(ProgressJson::Compact("{ \"z\" : 1,\n  \"a\" : [ true, \"\\u00e9\" ] }\n", out, fault));
  EXPECT_EQ(out, "{\"z\":1,\"a\":[true,\"\xC3\xA9\"]}");
  for (const char* bad : {"", "  ", "[]", "42", "null", "{\"a\":1} {\"b\":2}", "{\"a\":"}) {
    EXPECT_FALSE(ProgressJson::Compact(bad, out, fault)) << bad;
    EXPECT_FALSE(fault.empty());
  }
  // Deep nesting is refused instead of exhausting the stack; brackets inside texts do not count.
  const auto nested = [](int n) { return "{\"a\":" + std::string(n, '[') + std::string(n, ']') + "}"; };
  // 100 arrays inside the object make 101 levels, under the limit of 128.
  EXPECT_TRUE(ProgressJson::Compact(nested(100), out, fault)) << fault;
  // The escaped quote after the brackets does not end the text; a level count that took it for the
  // end would go wrong from there.
  EXPECT_TRUE(ProgressJson::Compact("{\"a\":\"" + std::string(100000, '[') + "\\\"\"}", out, fault)) << fault;
  EXPECT_FALSE(ProgressJson::Compact(nested(1000000), out, fault));
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest of the path open.
  EXPECT_EQ(fault.rfind("nested deeper than 128 levels at a[0][0]", 0), 0u) << fault;
}

}  // namespace
}  // namespace sundae::test
