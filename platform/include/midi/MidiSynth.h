// BMidiSynth: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDISYNTH_H
#define _MIDISYNTH_H

class BMidiSynth {
public:
    BMidiSynth() {}
    virtual ~BMidiSynth() {}
};

#endif  // _MIDISYNTH_H
