// BMessage::PrintToStream: one line per item, typed values shown as values, the rest in hex;
// and the same dump for fields given without a message.
#include <Entry.h>
#include <Message.h>
#include <WispMessageDump.h>
#include <stdio.h>
#include <string.h>

#include "app/DumpWriter.h"

namespace {

using wisp_app::DumpWriter;

// Deeper messages are shown as "..." so that a hostile nesting cannot exhaust the stack.
constexpr int kMaxDepth = 32;

void PrintMessage(DumpWriter& out, const BMessage& message, int depth) {
    out.MessageHead(message.what, depth);
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        for (int32 index = 0; index < count; index++) {
            const void* data = nullptr;
            ssize_t size = 0;
            if (message.FindData(name, type, index, &data, &size) != B_OK) continue;
            out.ItemHead(name, index, type, size, depth + 1);
            if (type == B_MESSAGE_TYPE) {
                if (depth >= kMaxDepth) {
                    out.Text("...\n", 4);
                    continue;
                }
                BMessage nested;
                if (message.FindMessage(name, index, &nested) == B_OK) {
                    out.Char('\n');
                    PrintMessage(out, nested, depth + 2);
                    continue;
                }
            } else if (type == B_REF_TYPE) {
                entry_ref ref;
                if (message.FindRef(name, index, &ref) == B_OK) {
                    out.RefValue(ref);
                    continue;
                }
            }
            out.ItemValue(type, data, size);
        }
    }
    out.MessageTail(depth);
}

// True when the items print as they are: what a message built from them holds and shows
// without decoding an item (a nested message, an entry_ref), in the order given.
bool PrintableAsGiven(const wisp_dump_item* items, int32 count) {
    for (int32 i = 0; i < count; i++) {
        const wisp_dump_item& item = items[i];
        if (item.name == nullptr || item.type == B_ANY_TYPE || item.type == B_MESSAGE_TYPE ||
            item.type == B_REF_TYPE || item.size < 0 || (item.data == nullptr && item.size > 0)) {
            return false;
        }
        // A second item of a name joins the first one's field.
        for (int32 j = 0; j < i; j++) {
            if (items[j].name[0] == item.name[0] && strcmp(items[j].name, item.name) == 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void BMessage::PrintToStream() const {
    DumpWriter out(stdout);
    PrintMessage(out, *this, 0);
    out.Finish();
}

void wisp_print_message_items(uint32 what, const wisp_dump_item* items, int32 count) {
    if (!PrintableAsGiven(items, count)) {
        BMessage message(what);
        for (int32 i = 0; i < count; i++) {
            message.AddData(items[i].name, items[i].type, items[i].data, items[i].size, true, 1);
        }
        message.PrintToStream();
        return;
    }
    DumpWriter out(stdout);
    out.MessageHead(what, 0);
    for (int32 i = 0; i < count; i++) {
        out.ItemHead(items[i].name, 0, items[i].type, items[i].size, 1);
        out.ItemValue(items[i].type, items[i].data, items[i].size);
    }
    out.MessageTail(0);
    out.Finish();
}
