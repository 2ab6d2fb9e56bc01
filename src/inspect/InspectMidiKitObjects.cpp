// The inspectors of the MIDI kit: placeholders for now.
#include "inspect/PlaceholderInspector.h"

WISP_MIDI_KIT_PLACEHOLDERS(WISP_DEFINE_PLACEHOLDER)
