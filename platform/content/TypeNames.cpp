/*
 * Turns a mangled type name into a readable one, trying registered components, then registered
 * assets, then the demangler, and falling back to the mangled text.
 */
#include "platform/content/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>

#include "platform/content/Registry.h"

namespace sundae {

std::string DisplayTypeName(const char* mangled) {
  for (auto& c : Registry::Components())
    if (std::strcmp(c.type->name(), mangled) == 0) return c.name;
  for (auto& a : Registry::Assets())
    if (std::strcmp(a.type->name(), mangled) == 0) return a.name;
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && plain) ? plain : mangled;
  // The demangler allocates with malloc; after a failure this is null, which free accepts.
  std::free(plain);
  const std::string prefix = "sundae::";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

}  // namespace sundae
