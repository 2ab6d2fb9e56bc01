// The placeholder inspectors of the interface kit.
#include "inspect/PlaceholderInspector.h"

WISP_INTERFACE_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
