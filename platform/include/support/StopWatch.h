// BStopWatch: a support kit class the library names in its traces; it has no state yet.
#ifndef _STOPWATCH_H
#define _STOPWATCH_H

class BStopWatch {
public:
    BStopWatch() {}
    virtual ~BStopWatch() {}
};

#endif  // _STOPWATCH_H
