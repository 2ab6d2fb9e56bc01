// BSamples: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _SAMPLES_H
#define _SAMPLES_H

class BSamples {
public:
    BSamples() {}
    virtual ~BSamples() {}
};

#endif  // _SAMPLES_H
