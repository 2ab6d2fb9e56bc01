// BTranslator: a translation kit class the library names in its traces; it has no state yet.
#ifndef _TRANSLATOR_H
#define _TRANSLATOR_H

class BTranslator {
public:
    BTranslator() {}
    virtual ~BTranslator() {}
};

#endif  // _TRANSLATOR_H
