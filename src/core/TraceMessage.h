// A trace message written to the viewer's port as it is, without a BMessage: the flattened
// bytes of the message P, F, M, D, X (docs/wire-format.md) are a few small headers on the
// stack and the caller's record and texts, handed to the port as pieces, so that each text is
// copied once, by the port.
#ifndef WISP_CORE_TRACE_MESSAGE_H
#define WISP_CORE_TRACE_MESSAGE_H

#include <WispPorts.h>
#include <stddef.h>
#include <string.h>
#include <wisp/Protocol.h>

namespace wisp {

// A text of the message: its bytes, then the terminating zero at bytes[length].
struct FieldText {
    const char* bytes;
    size_t length;
};

// A zero-terminated text; NULL goes into the message as "".
inline FieldText TextOf(const char* text) {
    return text ? FieldText{text, strlen(text)} : FieldText{"", 0};
}

// Room for a text as pieces, without its terminating zero (the message supplies it).
struct TextPieces {
    static constexpr int kMaxPieces = 8;
    wisp_port_piece pieces[kMaxPieces];
    int count;
    size_t length;
};

// A text given as pieces, without its terminating zero.
struct PiecedText {
    const wisp_port_piece* pieces;
    int count;
    size_t length;
};

inline PiecedText ViewOf(const TextPieces& text) { return {text.pieces, text.count, text.length}; }

// The order in which the texts follow the record.
enum class FieldOrder {
    kDetailsLast,      // F, M, D, X: every trace but the method entry
    kDescriptionLast,  // F, M, X, D: the method entry
};

// Writes the message to the port that the control area names now, without waiting. Takes no
// lock and allocates nothing; a message that the port has no room for is lost. `stamp` is the
// ring's stamp that FillRecord read with the record's time (0: the port reads one).
__attribute__((visibility("hidden"))) void SendTrace(const FingerPrint& record, FieldText file,
                                                     FieldText method, PiecedText description,
                                                     FieldText details, FieldOrder order,
                                                     uint64 stamp = 0);

// The same with a description in one.
inline void SendTrace(const FingerPrint& record, FieldText file, FieldText method,
                      FieldText description, FieldText details, FieldOrder order,
                      uint64 stamp = 0) {
    const wisp_port_piece piece = {description.bytes, description.length};
    SendTrace(record, file, method, PiecedText{&piece, 1, description.length}, details, order,
              stamp);
}

}  // namespace wisp

#endif  // WISP_CORE_TRACE_MESSAGE_H
