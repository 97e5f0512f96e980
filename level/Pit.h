#pragma once
// A pit zone of the track: entering it lifts the runner and tints the stack with the colour
// of the pit's record. The pit only carries the record; the runner and the level controller
// do the rest.
#include "platform/Component.h"

namespace sundae {

class IcecreamData;

class Pit : public Component {
 public:
  const IcecreamData* Data() const { return m_icecreamData; }

  void SetData(const IcecreamData* data) { m_icecreamData = data; }
  void Reflect(FieldSink& f) override;

 private:
  const IcecreamData* m_icecreamData = nullptr;
};

}  // namespace sundae
