// BMediaAddOn and the records of the node flavors that add-ons offer.
#ifndef _MEDIA_ADD_ON_H
#define _MEDIA_ADD_ON_H

#include <MediaDefs.h>
#include <SupportDefs.h>

// Describes a node flavor in two parts, its properties and the add-on it comes from, and joins
// them in dormant_flavor_info by inheritance and a member.
struct dormant_node_info {
    media_addon_id addon = -1;
    int32 flavor_id = 0;
    char name[B_MEDIA_NAME_LENGTH] = {};
};

struct flavor_info {
    // Copying the record copies this pointer, not the text, and no destructor here frees it.
    char* name = nullptr;
    char* info = nullptr;
    uint64 kinds = 0;
    uint32 flavor_flags = 0;
    int32 internal_id = 0;
    int32 possible_count = 0;
    int32 in_format_count = 0;
    uint32 in_format_flags = 0;
    const media_format* in_formats = nullptr;
    int32 out_format_count = 0;
    uint32 out_format_flags = 0;
    const media_format* out_formats = nullptr;
};

struct dormant_flavor_info : public flavor_info {
    dormant_node_info node_info;
};

class BMediaAddOn {
public:
    BMediaAddOn() {}
    virtual ~BMediaAddOn() {}
};

#endif  // _MEDIA_ADD_ON_H
