// BTimeSource: a media kit class the library names in its traces; it has no state yet.
#ifndef _TIMESOURCE_H
#define _TIMESOURCE_H

class BTimeSource {
public:
    BTimeSource() {}
    virtual ~BTimeSource() {}
};

#endif  // _TIMESOURCE_H
