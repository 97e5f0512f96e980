#pragma once
// Readable names of component types and asset kinds for content messages: the registered
// name when there is one ("Holder"), otherwise the demangled class name without the namespace.
#include <string>

namespace sundae {

// `mangled` is a `typeid(T).name()`.
std::string DisplayTypeName(const char* mangled);

}  // namespace sundae
