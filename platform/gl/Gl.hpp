#pragma once
// The one place the platform pulls in OpenGL. libepoxy resolves entry points at run time,
// so the same code runs on desktop GL 3.3 core and on GLES 3.0.
#include <epoxy/gl.h>
