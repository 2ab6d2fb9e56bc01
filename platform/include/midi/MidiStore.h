// BMidiStore: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDISTORE_H
#define _MIDISTORE_H

class BMidiStore {
public:
    BMidiStore() {}
    virtual ~BMidiStore() {}
};

#endif  // _MIDISTORE_H
