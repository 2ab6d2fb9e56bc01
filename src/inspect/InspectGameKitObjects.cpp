// The inspectors of the game kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_GAME_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
