// BPrintJob: a interface kit class the library names in its traces; it has no state yet.
#ifndef _PRINTJOB_H
#define _PRINTJOB_H

class BPrintJob {
public:
    BPrintJob() {}
    virtual ~BPrintJob() {}
};

#endif  // _PRINTJOB_H
