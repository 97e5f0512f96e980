// Parsing JSON from outside the program: every fault becomes a message with the key path of
// the value at fault, never an exception.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/SafeJson.h"

namespace sundae {
namespace {

// Runs each text through the same three checks: the parse is refused, the fault carries the exact
// message and key path, and the output value stays untouched.
TEST(SafeJsonTest, FaultsSayWhatAndWhere) {
  struct Case {
    // A std::string rather than a C string, because two of the texts hold a NUL and are built with
    // an explicit length to keep what follows it.
    std::string text;
    const char* what;
    // Empty when the fault lies at the top level, outside any key or index.
    const char* where;
  };
  // A trailing comma is reported at the element that should have followed: after 1 and 2 in a.b
  // that is index 2. The deep text has balanced brackets, so depth is its only fault, and its long
  // path is cut after five indices.
  const Case cases[] = {
      {R"({"m_rows": [{"a": 1}, {"a": 2}, {"chunkCount": 1e999}]})", "a number too large to represent",
       "m_rows[2].chunkCount"},
      {R"([1, 2, -1e999])", "a number too large to represent", "[2]"},
      {R"({"a": {"b": [1, 2,]}})", "not valid JSON", "a.b[2]"},
      {R"({"a": 1} trailing)", "not valid JSON", ""},
      {"", "not valid JSON", ""},
      {R"({"a": [)" + std::string(200, '[') + std::string(201, ']') + "}", "nested deeper than 128 levels",
       "a[0][0][0][0][0]..."},
      // The library takes a NUL for the end of the text: what follows it would go unread.
      {std::string("{\"a\": 1}\0garbage{{{", 19), "not valid JSON", ""},
      {std::string("{\"a\": \"x\0y\"}", 12), "not valid JSON", ""},
  };
  for (const Case& c : cases) {
    nlohmann::json out = "untouched";
    SafeJson::Fault fault;
    EXPECT_FALSE(SafeJson::Parse(c.text, out, fault)) << c.text;
    EXPECT_EQ(fault.what, c.what) << c.text;
    EXPECT_EQ(fault.where, c.where) << c.text;
    EXPECT_EQ(out, "untouched") << "a refused text leaves the value as it was";
  }
}

TEST(SafeJsonTest, ValuesAndKeyOrderAreThoseOfTheLibrary) {
  // The key z appears twice, and 18446744073709551615 is the largest unsigned 64-bit integer,
  // which would lose digits if read as a double.
  const std::string text =
      R"({"z": [1, -2, 3.5, "x", null, true, {"k": []}], "a": {"b": 18446744073709551615}, "z": 0})";
  std::vector<std::string> repeated;
  nlohmann::json plain;
  SafeJson::Fault fault;
  // The callback gets the path of the object holding the repeated key, which is empty for the
  // root, hence "/z".
  ASSERT_TRUE(SafeJson::Parse(text, plain, fault, [&](const std::string& where, const std::string& key) {
    repeated.push_back(where + "/" + key);
  })) << fault.Describe();
  EXPECT_EQ(repeated, std::vector<std::string>{"/z"});
  EXPECT_EQ(plain, nlohmann::json::parse(text));  // the library keeps the last of two equal keys too

  // A plain json sorts its keys, so only the ordered kind can show that the order of the text
  // survives.
  nlohmann::ordered_json ordered;
  ASSERT_TRUE(SafeJson::Parse(text, ordered, fault)) << fault.Describe();
  EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(text).dump());
}

TEST(SafeJsonTest, ReadingFaultsAndFloatRangeAreCaught) {
  const nlohmann::json j = {{"n", 1}};
  SafeJson::Fault fault;
  EXPECT_FALSE(SafeJson::Guard([&] { (void)j.at("missing"); }, fault));
  EXPECT_EQ(fault.what, "holds a value of an unexpected kind");
  // The key exists but holds a number, so this fails on the type where the read above fails on the
  // missing key.
  EXPECT_FALSE(SafeJson::Guard([&] { (void)j.at("n").get<std::string>(); }, fault));
  EXPECT_TRUE(SafeJson::Guard([&] { (void)j.at("n").get<int>(); }, fault));

  float f = 7;
  // 3e38 is just below the largest float, about 3.4e38, while 1e39 below fits a double but no
  // float.
  EXPECT_TRUE(SafeJson::ToFloat(nlohmann::json(3e38), f));
  EXPECT_FLOAT_EQ(f, 3e38f);
  for (const nlohmann::json& bad :
       {nlohmann::json(1e39), nlohmann::json(-1e300), nlohmann::json("1"), nlohmann::json()})
    EXPECT_FALSE(SafeJson::ToFloat(bad, f)) << bad;
  // Still the last accepted value: a refused conversion does not write to its output.
  EXPECT_FLOAT_EQ(f, 3e38f);
}

}  // namespace
}  // namespace sundae
