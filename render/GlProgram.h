#pragma once
// A linked GLSL program built from vertex and fragment source. A compile or link failure is
// logged with the driver's message and leaves the program invalid (id 0).
#include <string>

namespace sundae::render {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& o) noexcept;
  GlProgram& operator=(GlProgram&& o) noexcept;

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace sundae::render
