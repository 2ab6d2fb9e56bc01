// The inspectors of the translation kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_TRANSLATION_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
