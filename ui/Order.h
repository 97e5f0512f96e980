#pragma once
// The label of one slot of the top order strip: which catalog record the slot shows, by
// asset name. The strip writes it when it fills its slots and compares it when it ticks
// collected items. It has no behaviour of its own.
#include <string>

#include "platform/Component.h"

namespace sundae {

class FieldSink;

class Order : public Component {
 public:
  // Asset name of the record the slot shows; empty while the slot shows nothing.
  const std::string& DataName() const { return m_dataName; }
  void SetDataName(std::string name) { m_dataName = std::move(name); }

  void Reflect(FieldSink& f) override;

 private:
  std::string m_dataName;
};

}  // namespace sundae
