#pragma once
// The one place that pulls in OpenGL ES 2.0.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES2/gl2.h>
