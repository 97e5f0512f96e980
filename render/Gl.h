#pragma once
// OpenGL entry points: 3.3 core on the desktop, where the system's GL library exports them
// directly, so no loader is needed; OpenGL ES 3.0 (WebGL 2) in the web build. The renderer uses
// only what both have. Only render/ and the window include this header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
