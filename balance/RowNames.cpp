/*
 * Numbers names in the order they first appear, so a name's number is its index in the deque; one
 * mutex guards both lookups.
 */
#include "balance/RowNames.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace sundae {

namespace {

struct Table {
  std::mutex mutex;
  std::deque<std::string> names;  // a deque keeps its elements in place as it grows
  std::unordered_map<std::string_view, RowName> ids;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

RowName RowNames::Of(std::string_view name) {
  Table& t = TheTable();
  const std::lock_guard<std::mutex> lock(t.mutex);
  if (const auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  const auto id = static_cast<RowName>(t.names.size());
  // The key must view the stored string, not the caller's, which may be gone by the next lookup.
  t.ids.emplace(t.names.emplace_back(name), id);
  return id;
}

const std::string& RowNames::Name(RowName id) {
  Table& t = TheTable();
  const std::lock_guard<std::mutex> lock(t.mutex);
  return t.names.at(id);
}

}  // namespace sundae
