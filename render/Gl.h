#pragma once
// OpenGL 3.3 core entry points. The system's GL library exports them directly, so no loader is
// needed; only render/ includes this header.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
