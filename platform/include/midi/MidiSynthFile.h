// BMidiSynthFile: a MIDI kit class the library names in its traces; it has no state yet.
#ifndef _MIDISYNTHFILE_H
#define _MIDISYNTHFILE_H

class BMidiSynthFile {
public:
    BMidiSynthFile() {}
    virtual ~BMidiSynthFile() {}
};

#endif  // _MIDISYNTHFILE_H
