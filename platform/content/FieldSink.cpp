/*
 * Holds the rule checks and message wording that FieldSink's header templates share. A Field
 * overload with a rule first reads the value through the sink's own virtual method and then tests
 * the field as it now stands, so a default that the content left in place is tested too. What
 * fails goes to Refuse, which a sink may ignore.
 */
#include "platform/content/FieldSink.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "platform/content/Template.h"

namespace sundae {

namespace {

// Numbers as a designer writes them: 0.5, 20, 2000000000, 3e+38.
std::string NumberText(double v) {
  char buf[32];
  // The range test comes first: converting a number beyond long long's range is undefined.
  const bool whole = v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v));
  // Plain %g would turn 2000000000 into 2e+09, so whole numbers take %.0f; below 1e15 they fit the
  // buffer easily.
  std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%g", v);
  return buf;
}

}  // namespace

std::string FieldSink::RangeText(const char* kind, double min, double max, double got) {
  return std::string("expected ") + kind + " from " + NumberText(min) + " to " + NumberText(max) + ", got " +
         NumberText(got);
}

// `axes` points at the first of `count` floats lying side by side, at most four, as kAxes has four
// names.
void FieldSink::RefuseOutside(const char* name, const float* axes, int count, Range<float> each) {
  static const char* const kAxes[] = {"x", "y", "z", "w"};
  for (int i = 0; i < count; ++i) {
    // Asks for the accepted case, so a NaN, which fails both comparisons, is refused.
    if (axes[i] >= each.min && axes[i] <= each.max) continue;
    Refuse(name, std::string("expected ") + (count == 2 ? "x and y" : "x, y and z") + " each from " +
                     NumberText(each.min) + " to " + NumberText(each.max) + ", got " + kAxes[i] + " " +
                     NumberText(axes[i]));
    return;
  }
}

void FieldSink::Field(const char* name, const Template*& v, const Carries& carries) {
  Field(name, v);
  if (!v || !v->root()) return;  // none, or one whose own file is at fault
  // Root types are checked before tree types, and the first one missing ends the check.
  for (const auto& [types, anywhere] : {std::pair{&carries.onRoot, false}, std::pair{&carries.inTree, true}})
    for (const std::string& type : *types)
      if (!TemplateCarries(*v, type, anywhere)) {
        Refuse(name, "the template \"" + v->resourcePath() + "\" has no " + type +
                         (anywhere ? " in its objects" : " on its root object") + ", which " + carries.needer +
                         " needs");
        return;
      }
}

}  // namespace sundae
