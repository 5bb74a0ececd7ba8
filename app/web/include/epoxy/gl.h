#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose entry points
// emscripten declares and links directly, so there is nothing to resolve at run time.
#include <GLES3/gl3.h>
