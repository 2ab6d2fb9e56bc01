// What this platform layer's messages offer beyond the application kit's calls: the dump of
// BMessage::PrintToStream for fields that a caller holds without a message.
#ifndef _WISP_MESSAGE_DUMP_H
#define _WISP_MESSAGE_DUMP_H

#include <SupportDefs.h>
#include <TypeConstants.h>

// A field of one item.
typedef struct wisp_dump_item {
    const char* name;
    type_code type;
    const void* data;
    ssize_t size;
} wisp_dump_item;

// Prints to standard output, and flushes it, what BMessage::PrintToStream prints for a message
// with the command code `what` and these fields, in this order, each added with AddData: the
// same bytes, without building the message.
void wisp_print_message_items(uint32 what, const wisp_dump_item* items, int32 count);

#endif  // _WISP_MESSAGE_DUMP_H
