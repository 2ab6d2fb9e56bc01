// The placeholder inspectors of the OpenGL kit.
#include "inspect/PlaceholderInspector.h"

WISP_OPENGL_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
