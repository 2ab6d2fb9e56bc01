// The inspectors of the support kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_SUPPORT_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
