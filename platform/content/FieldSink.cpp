#include "platform/content/FieldSink.h"

#include <cstdio>

namespace sundae {

namespace {

// Numbers as a designer writes them: 0.5, 20, 2000000000, 3e+38.
std::string NumberText(double v) {
  char buf[32];
  // The range test comes first: converting a number beyond long long's range is undefined.
  const bool whole = v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v));
  std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%g", v);
  return buf;
}

}  // namespace

std::string FieldSink::RangeText(const char* kind, double min, double max, double got) {
  return std::string("expected ") + kind + " from " + NumberText(min) + " to " + NumberText(max) + ", got " +
         NumberText(got);
}

}  // namespace sundae
