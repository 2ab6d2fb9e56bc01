// BQuery: a storage kit class the library names in its traces; it has no state yet.
#ifndef _QUERY_H
#define _QUERY_H

#include <QueryDefs.h>

class BQuery {
public:
    BQuery() {}
    virtual ~BQuery() {}
};

#endif  // _QUERY_H
