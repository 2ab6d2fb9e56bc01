// BSynth: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _SYNTH_H
#define _SYNTH_H

#include <MidiDefs.h>

class BSynth {
public:
    BSynth() {}
    virtual ~BSynth() {}
};

#endif  // _SYNTH_H
