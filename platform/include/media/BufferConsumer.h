// BBufferConsumer: a media kit class the library names in its traces; it has no state yet.
#ifndef _BUFFERCONSUMER_H
#define _BUFFERCONSUMER_H

class BBufferConsumer {
public:
    BBufferConsumer() {}
    virtual ~BBufferConsumer() {}
};

#endif  // _BUFFERCONSUMER_H
