// BMidiPort: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDIPORT_H
#define _MIDIPORT_H

class BMidiPort {
public:
    BMidiPort() {}
    virtual ~BMidiPort() {}
};

#endif  // _MIDIPORT_H
