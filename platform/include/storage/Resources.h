// BResources: a storage kit class the library names in its traces; it has no state yet.
#ifndef _RESOURCES_H
#define _RESOURCES_H

class BResources {
public:
    BResources() {}
    virtual ~BResources() {}
};

#endif  // _RESOURCES_H
