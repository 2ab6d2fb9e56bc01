// BMediaEventLooper: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIAEVENTLOOPER_H
#define _MEDIAEVENTLOOPER_H

class BMediaEventLooper {
public:
    BMediaEventLooper() {}
    virtual ~BMediaEventLooper() {}
};

#endif  // _MEDIAEVENTLOOPER_H
