/*
 * Compiles a vertex and a fragment source, links them into one program and keeps just the linked
 * program's id. The constructor sets the id last, after a successful link, so a failure in any
 * stage leaves it 0. Building a program, looking up its uniforms and deleting it all call GL, so
 * the context must be current for each. A move hands the id over and leaves 0 behind, so one
 * object at a time deletes it.
 */
#include "render/GlProgram.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "render/Gl.h"

namespace sundae::render {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero byte; keeping at least one byte lets a missing log read as
  // an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  GLuint shader = glCreateShader(kind);
  // GL joins the parts in order, and a #version line must come before other code, so the header
  // goes first. The null lengths below mean each part ends at its zero byte.
  const char* parts[] = {GlProgram::SourceHeader(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error("Renderer: the " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* GlProgram::SourceHeader() {
  // ES contexts name themselves "OpenGL ES ..." (WebGL 2 too); ES shaders have no default
  // float precision in the fragment stage, and medium precision breaks depth on some drivers.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::strncmp(version, "OpenGL ES", 9) == 0)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (vs && fs) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) {
      id_ = program;
    } else {
      Log::Error("Renderer: the " + name + " shaders do not link: " + InfoLog(program, true));
      glDeleteProgram(program);
    }
  }
  // A linked program keeps its attached shaders alive; deleting them here only marks them, and
  // they go when the program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

// GL ignores values set at location -1, so callers can set a uniform that was not found.
int GlProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace sundae::render
