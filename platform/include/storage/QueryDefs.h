// query_op: the operators of a query's predicate, in the order a query pushes them.
#ifndef _QUERY_DEFS_H
#define _QUERY_DEFS_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
enum query_op : int32 {
    B_INVALID_OP = 0,
    B_EQ,
    B_GT,
    B_GE,
    B_LT,
    B_LE,
    B_NE,
    B_CONTAINS,
    B_BEGINS_WITH,
    B_ENDS_WITH,
    B_AND = 0x101,
    B_OR,
    B_NOT,
    _B_RESERVED_OP_ = 0x100000
};

#endif  // _QUERY_DEFS_H
