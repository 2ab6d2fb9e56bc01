// node_ref: a file system node by device and inode.
#ifndef _NODE_REF_H
#define _NODE_REF_H

#include <SupportDefs.h>

struct node_ref {
    node_ref() : device(-1), node(-1) {}
    node_ref(dev_t device, ino_t node) : device(device), node(node) {}

    bool operator==(const node_ref& other) const {
        return device == other.device && node == other.node;
    }
    bool operator!=(const node_ref& other) const { return !(*this == other); }

    dev_t device;
    ino_t node;
};

#endif  // _NODE_REF_H
