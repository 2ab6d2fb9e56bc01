// BBufferProducer: a media kit class the library names in its traces; it has no state yet.
#ifndef _BUFFERPRODUCER_H
#define _BUFFERPRODUCER_H

class BBufferProducer {
public:
    BBufferProducer() {}
    virtual ~BBufferProducer() {}
};

#endif  // _BUFFERPRODUCER_H
