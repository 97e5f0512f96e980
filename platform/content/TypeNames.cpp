#include "platform/content/TypeNames.h"

#include <cctype>
#include <cstring>

#include "platform/content/Registry.h"

namespace sundae {

namespace {

// Reads a plain class name in the compiler's mangling ("8Collider", "N6sundae8ColliderE":
// names of identifiers, nested or not) as "sundae::Collider"; false for anything else
// (templates, functions), which stays as it is. Our own few lines instead of the C++
// library's full demangler, which would be a large part of the web page.
bool PlainClassName(const char* mangled, std::string& out) {
  const char* p = mangled;
  const bool nested = *p == 'N';
  if (nested) ++p;
  out.clear();
  do {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    size_t length = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) length = length * 10 + static_cast<size_t>(*p++ - '0');
    if (length == 0 || std::strlen(p) < length) return false;
    if (!out.empty()) out += "::";
    out.append(p, length);
    p += length;
  } while (nested && *p != 'E');
  return nested ? p[0] == 'E' && p[1] == '\0' : *p == '\0';
}

}  // namespace

std::string DisplayTypeName(const char* mangled) {
  for (auto& c : Registry::Components())
    if (std::strcmp(c.type->name(), mangled) == 0) return c.name;
  for (auto& a : Registry::Assets())
    if (std::strcmp(a.type->name(), mangled) == 0) return a.name;
  std::string name;
  if (!PlainClassName(mangled, name)) name = mangled;
  const std::string prefix = "sundae::";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

}  // namespace sundae
