#pragma once
// A named parameter an animator controller declares. Bools hold their value until set again;
// a trigger stays set until a transition that tests it fires (or it is reset by hand).
#include <string>

namespace sundae {

class FieldSink;

struct AnimatorParameter {
  std::string name;
  bool trigger = false;       // false: a bool parameter
  bool defaultValue = false;  // starting value of a bool (triggers always start clear)

  void Reflect(FieldSink& f);
};

}  // namespace sundae
