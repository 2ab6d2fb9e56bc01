// The inspectors of the media kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_MEDIA_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
