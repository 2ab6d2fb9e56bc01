// The inspectors of the device kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_DEVICE_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
