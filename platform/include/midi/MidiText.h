// BMidiText: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDITEXT_H
#define _MIDITEXT_H

class BMidiText {
public:
    BMidiText() {}
    virtual ~BMidiText() {}
};

#endif  // _MIDITEXT_H
