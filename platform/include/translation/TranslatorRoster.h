// BTranslatorRoster: a translation kit class the library names in its traces; it has no state yet.
#ifndef _TRANSLATORROSTER_H
#define _TRANSLATORROSTER_H

class BTranslatorRoster {
public:
    BTranslatorRoster() {}
    virtual ~BTranslatorRoster() {}
};

#endif  // _TRANSLATORROSTER_H
