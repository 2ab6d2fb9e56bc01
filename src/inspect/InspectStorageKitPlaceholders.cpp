// The placeholder inspectors of the storage kit.
#include "inspect/PlaceholderInspector.h"

WISP_STORAGE_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
