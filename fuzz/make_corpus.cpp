// Writes the seed corpus of the fuzz harnesses: a few small, valid inputs of each, from which
// libFuzzer mutates. scripts/fuzz --make-corpus runs it into fuzz/corpus/.
//   wisp_fuzz_corpus DIRECTORY
#include <Entry.h>
#include <Message.h>
#include <Rect.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <wisp/Protocol.h>

#include "core/RecordingFormat.h"

#include <string>

namespace {

// Builds a fixed set of messages, turns each into the byte form its harness reads, and writes one
// file per seed as DIRECTORY/harness/name. Two harnesses take a bare flattened message, the trace
// decoder takes one with a code in front, and the recording reader takes a header followed by
// frames. The same builders serve several harnesses, so a change to one alters more than one seed.
// All seeds are built in memory before the first is written.
std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// A port packet: the code, then the bytes.
std::string Packet(const BMessage& message) {
    // The code is copied in the machine's own byte order, with no conversion.
    int32_t code = wisp::kTraceMessageCode;
    return std::string(reinterpret_cast<const char*>(&code), sizeof(code)) + Flat(message);
}

// Builds one trace message around a record with constant time, thread and sequence values, so
// these don't vary from run to run. The event decides the field order as well as the record's
// content.
BMessage Trace(uint32_t event, const char* description, const char* details) {
    wisp::FingerPrint record = {};
    record.category = 3;
    record.event = event;
    record.thread = 101;
    record.team = 100;
    record.time = 1700000000000000;
    record.line = 42;
    record.sequence = 1;
    BMessage message;
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString(wisp::kFileField, "a.cpp");
    message.AddString(wisp::kMethodField, "A::B()");
    // A method entry carries its details before its description, other events the reverse, so the
    // seeds cover both orders.
    bool entry = event == wisp::kMethodEntryEvent;
    if (!entry) message.AddString(wisp::kDescriptionField, description);
    message.AddString(wisp::kDetailsField, details);
    if (entry) message.AddString(wisp::kDescriptionField, description);
    return message;
}

// A recording: its header, then a trace, a line of output and the port's counters.
std::string Recording() {
    std::string nameSpace = "ns", host = "host";
    wisp_view::RecordingHeader header = {};
    memcpy(header.magic, wisp_view::kRecordingMagic, sizeof(header.magic));
    header.version = wisp_view::kRecordingVersion;
    // The header size includes the two names that follow the structure: here sizeof(header) + 2 +
    // 4. The names have no terminating zero, so their lengths must be stored separately.
    header.headerSize = static_cast<uint32_t>(sizeof(header) + nameSpace.size() + host.size());
    header.nameSpaceLength = static_cast<uint16_t>(nameSpace.size());
    header.hostLength = static_cast<uint16_t>(host.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes += nameSpace + host;
    // Appends to bytes through the reference capture, so the order of the calls below is the order
    // of the frames. Each payload's size goes into its frame header, which is written first.
    auto frame = [&](uint16_t kind, int32_t code, const std::string& payload) {
        wisp_view::FrameHeader head{wisp_view::kFrameMarker, kind, 0, code,
                                    static_cast<uint32_t>(payload.size()), 1700000000000000};
        bytes.append(reinterpret_cast<const char*>(&head), sizeof(head));
        bytes += payload;
    };
    frame(1, wisp::kTraceMessageCode, Flat(Trace(1, "value 7", "")));
    frame(2, 4242, "a line");
    frame(4, 0, std::string(24, '\0'));
    return bytes;
}

// One field of each kind of item the platform writes, small.
BMessage EveryType() {
    BMessage message('abcd');
    message.AddBool("b", true);
    message.AddInt8("i8", -8);
    message.AddInt16("i16", -16);
    message.AddInt32("i32", -32);
    // The second value under the same name gives this field two items, unlike the others.
    message.AddInt32("i32", 32);
    message.AddInt64("i64", 1LL << 40);
    message.AddFloat("f", 1.5f);
    message.AddDouble("d", 0.1);
    message.AddString("s", "text");
    message.AddPoint("pt", BPoint(1, 2));
    message.AddRect("r", BRect(1, 2, 3, 4));
    message.AddPointer("p", reinterpret_cast<const void*>(0x12345678));  // the same every run
    entry_ref ref(3, 12, "leaf");
    message.AddRef("ref", &ref);
    unsigned char raw[3] = {1, 2, 3};
    message.AddData("raw", B_RAW_TYPE, raw, sizeof(raw));
    return message;
}

// Three levels, built from the inside out, because each message must be complete before it is
// added to its parent. The count follows the nested message, so a reader has to continue correctly
// after it.
BMessage Nested() {
    BMessage inner('innr');
    inner.AddString("deep", "inside");
    BMessage middle('midl');
    middle.AddMessage("inner", &inner);
    BMessage outer('outr');
    outer.AddMessage("middle", &middle);
    outer.AddInt32("count", 2);
    return outer;
}

// Messages inside messages, deeper than the message inspector descends.
BMessage Deep(int levels) {
    // The level counts down to 0, where the recursion ends: Deep(12) makes 13 messages, the
    // outermost with level 12 and the innermost with level 0.
    BMessage message('deep');
    message.AddInt32("level", levels);
    if (levels > 0) {
        BMessage inner = Deep(levels - 1);
        message.AddMessage("inner", &inner);
    }
    return message;
}

bool Write(const std::string& directory, const char* harness, const char* name,
           const std::string& bytes) {
    std::string path = directory + "/" + harness;
    // The result is ignored because the directory usually exists from an earlier seed; a real
    // failure shows up when fopen fails.
    mkdir(path.c_str(), 0755);
    path += std::string("/") + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        perror(path.c_str());
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may fail only then.
    return fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wisp_fuzz_corpus DIRECTORY\n");
        return 2;
    }
    std::string directory = argv[1];
    // Creates just the last path component, so the parent directory must already exist.
    mkdir(directory.c_str(), 0755);
    struct Seed {
        const char* harness;
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"message_unflatten", "empty", Flat(BMessage())},
        {"message_unflatten", "every-type", Flat(EveryType())},
        {"message_unflatten", "nested", Flat(Nested())},
        {"inspect_message", "every-type", Flat(EveryType())},
        {"inspect_message", "nested", Flat(Nested())},
        {"inspect_message", "deep", Flat(Deep(12))},
        {"trace_decoder", "simple", Packet(Trace(1, "value 7", ""))},
        {"trace_decoder", "method-entry", Packet(Trace(wisp::kMethodEntryEvent, "x=1", ""))},
        {"trace_decoder", "object", Packet(Trace(2, "it", "Inspecting a T:\n  |  a: \"b\"\n"))},
        {"recording_reader", "three-frames", Recording()},
    };
    for (const Seed& seed : seeds) {
        // The first failure ends the run with status 1; files written before it stay.
        if (!Write(directory, seed.harness, seed.name, seed.bytes)) return 1;
    }
    return 0;
}
