// The enumerations of the MIDI kit: instruments, synthesizer modes, reverb and sample
// interpolation.
#ifndef _MIDI_DEFS_H
#define _MIDI_DEFS_H

#include <SupportDefs.h>

// Every enumeration of the platform layer has a fixed 32-bit underlying type: any 32-bit
// value that a caller stores in one, named or not, is then a valid value of the type.

// The General MIDI programs, numbered from 0; the piano family and the last program.
enum midi_axe : int32 {
    B_ACOUSTIC_GRAND = 0,
    B_BRIGHT_GRAND,
    B_ELECTRIC_GRAND,
    B_HONKY_TONK,
    B_ELECTRIC_PIANO_1,
    B_ELECTRIC_PIANO_2,
    B_HARPSICHORD,
    B_CLAVICHORD,
    B_GUNSHOT = 127
};

enum synth_mode : int32 {
    B_NO_SYNTH,
    B_BIG_SYNTH,
    B_LITTLE_SYNTH,
    B_DEFAULT_SYNTH,
    B_SAMPLES_ONLY
};

enum reverb_mode : int32 {
    B_REVERB_NONE = 1,
    B_REVERB_CLOSET,
    B_REVERB_GARAGE,
    B_REVERB_BALLROOM,
    B_REVERB_CAVERN,
    B_REVERB_DUNGEON
};

enum interpolation_mode : int32 {
    B_DROP_SAMPLE = 0,
    B_2_POINT_INTERPOLATION,
    B_LINEAR_INTERPOLATION
};

#endif  // _MIDI_DEFS_H
