# OpenGL for the web build: WebGL 2 comes with Emscripten (its headers in the system root, its
# functions linked by the WebGL options of web/CMakeLists.txt), so the target is empty.
if(NOT TARGET OpenGL::GL)
  add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
endif()
set(OpenGL_FOUND TRUE)
set(OPENGL_FOUND TRUE)
