// BMidi: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDI_H
#define _MIDI_H

class BMidi {
public:
    BMidi() {}
    virtual ~BMidi() {}
};

#endif  // _MIDI_H
