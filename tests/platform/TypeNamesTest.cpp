// Readable type names in content messages: a registered type by its registered name, another
// class by its name without the game's namespace, anything that is not a plain class name
// (a template, a damaged name) as it is.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "platform/Transform.h"
#include "platform/content/TypeNames.h"
#include "tests/platform/ContentTestTypes.h"

struct TypeNamesTestGlobal {};

namespace sundae::test {
namespace {

struct Inner {};

}  // namespace

namespace outer {
struct Nested {};
}  // namespace outer

TEST(TypeNamesTest, NamesWhatContentMessagesShow) {
  const struct {
    const char* mangled;
    std::string shown;
  } cases[] = {
      {typeid(ContentTestRecord).name(), "ContentTestRecord"},  // registered
      {typeid(Transform).name(), "Transform"},
      {typeid(outer::Nested).name(), "test::outer::Nested"},
      {typeid(TypeNamesTestGlobal).name(), "TypeNamesTestGlobal"},
      {typeid(std::vector<int>).name(), typeid(std::vector<int>).name()},
      {"N6sundae9Transfo", "N6sundae9Transfo"},
      {"N6sundae10TransformE", "N6sundae10TransformE"},
      {"N6sundae0E", "N6sundae0E"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayTypeName(c.mangled), c.shown) << c.mangled;
  EXPECT_NE(DisplayTypeName(typeid(Inner).name()).find("Inner"), std::string::npos);
}

}  // namespace sundae::test
