#pragma once
// A linked GLSL program built from vertex and fragment source. A compile or link failure is
// logged with the driver's message and leaves the program invalid (id 0).
//
// Sources are written without a #version line, in the language GLSL 3.30 and GLSL ES 3.00
// share; the program puts in front the version line of the context that is current (3.30
// core on the desktop, ES 3.00 with high precision in a browser's WebGL 2 or on an OpenGL ES
// context), so one source serves both.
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

  // The lines put in front of every shader's source on the current context.
  static const char* SourceHeader();

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace sundae::render
