// The flattened trace message, piece by piece. The bytes are those BMessage::Flatten gives for
// the same message (tests/trace_wire_test.cpp compares them for every kind of trace):
//
//   "WMSG", version 1, what 0, field count 5                       message header
//   'RAWT', flags 1 (fixed size), name length 1, "P", 1 item, 32   field P up to its item
//   the 32 bytes of the record
//   four times, in the order of the trace:
//   'CSTR', flags 0, name length 1, name, 1 item, length + 1       a text field up to its item
//   the text and its terminating zero
#include "core/TraceMessage.h"

#include <OS.h>
#include <TypeConstants.h>
#include <WispPorts.h>
#include <stdint.h>

#include "core/Enablement.h"

namespace wisp {

namespace {

constexpr uint32_t kMessageMagic = 0x47534D57;  // "WMSG" in memory order
constexpr uint32_t kMessageVersion = 1;
constexpr uint32_t kTraceWhat = 0;
constexpr uint32_t kTraceFieldCount = 5;
constexpr uint32_t kFixedSizeFlag = 1;
constexpr int kTextFieldCount = 4;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the record and the words below are written in host order, which is the wire's");

constexpr bool OneCharacter(const char* name) { return name[0] != '\0' && name[1] == '\0'; }
static_assert(OneCharacter(kRecordField) && OneCharacter(kFileField) &&
              OneCharacter(kMethodField) && OneCharacter(kDescriptionField) &&
              OneCharacter(kDetailsField));

template <size_t N>
struct Bytes {
    unsigned char data[N];
};

// Appends little-endian words and name bytes to a constant image.
class ImageWriter {
public:
    constexpr explicit ImageWriter(unsigned char* out) : fOut(out) {}
    constexpr ImageWriter& Word(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            *fOut++ = static_cast<unsigned char>(value >> shift);
        return *this;
    }
    // A one-character name: its length, then the character.
    constexpr ImageWriter& Name(char name) {
        Word(1);
        *fOut++ = static_cast<unsigned char>(name);
        return *this;
    }

private:
    unsigned char* fOut;
};

constexpr size_t kRecordHeadSize = 4 * 4 + 3 * 4 + 1 + 4 + 4;
constexpr size_t kTextHeadSize = 3 * 4 + 1 + 4 + 4;

constexpr Bytes<kRecordHeadSize> MakeRecordHead() {
    Bytes<kRecordHeadSize> head{};
    ImageWriter(head.data)
        .Word(kMessageMagic)
        .Word(kMessageVersion)
        .Word(kTraceWhat)
        .Word(kTraceFieldCount)
        .Word(B_RAW_TYPE)
        .Word(kFixedSizeFlag)
        .Name(kRecordField[0])
        .Word(1)
        .Word(sizeof(FingerPrint));
    return head;
}

// A text field's head with the item size still 0.
constexpr Bytes<kTextHeadSize> MakeTextHead(char name) {
    Bytes<kTextHeadSize> head{};
    ImageWriter(head.data).Word(B_STRING_TYPE).Word(0).Name(name).Word(1).Word(0);
    return head;
}

constexpr Bytes<kRecordHeadSize> kRecordHead = MakeRecordHead();
constexpr Bytes<kTextHeadSize> kTextHeads[] = {
    MakeTextHead(kFileField[0]),
    MakeTextHead(kMethodField[0]),
    MakeTextHead(kDescriptionField[0]),
    MakeTextHead(kDetailsField[0]),
};
enum TextField { kFile, kMethod, kDescription, kDetails };

// Which text comes at each place, per order.
constexpr TextField kOrders[][kTextFieldCount] = {
    {kFile, kMethod, kDescription, kDetails},  // FieldOrder::kDetailsLast
    {kFile, kMethod, kDetails, kDescription},  // FieldOrder::kDescriptionLast
};

// An item size is a 32-bit word: a longer text cannot be flattened.
constexpr size_t kLongestText = UINT32_MAX - 1;

// Texts of at most this many bytes are copied beside the heads: a piece of their own would cost
// the port more than the copy.
constexpr size_t kInlineBytes = 16;

// The pieces of one message. Bytes of its own (heads, zeros, short texts) go into one buffer,
// and a piece of them that follows another of them just extends it: a simple trace is a handful
// of pieces. Each thing written makes at most one piece: the message head with the record, and
// per text its head, its bytes (or the description's pieces) and its zero.
class MessagePieces {
public:
    static constexpr int kMostPieces = 1 + kTextFieldCount * 3 + TextPieces::kMaxPieces;
    static_assert(kMostPieces <= WISP_PORT_MAX_PIECES);

    void Own(const void* bytes, size_t size) {
        unsigned char* at = fOwn + fOwnUsed;
        memcpy(at, bytes, size);
        fOwnUsed += size;
        if (EndsLastPiece(at)) {
            fPieces[fCount - 1].size += size;
        } else {
            fPieces[fCount++] = {at, size};
        }
    }

    // Bytes that stay where they are until the message is written.
    void Borrow(const void* bytes, size_t size) {
        if (size <= kInlineBytes) return Own(bytes, size);
        fPieces[fCount++] = {bytes, size};
    }

    void Head(TextField field, size_t itemSize) {
        Own(kTextHeads[field].data, kTextHeadSize);
        uint32_t size = static_cast<uint32_t>(itemSize);
        memcpy(fOwn + fOwnUsed - sizeof(size), &size, sizeof(size));
    }

    void Write(int32_t port, uint64 stamp) const {
        wisp_write_port_pieces_stamped(port, kTraceMessageCode, fPieces, fCount, B_TIMEOUT, 1,
                                       stamp);
    }

private:
    bool EndsLastPiece(const unsigned char* at) const {
        if (fCount == 0) return false;
        const wisp_port_piece& last = fPieces[fCount - 1];
        return static_cast<const unsigned char*>(last.data) + last.size == at;
    }

    // The heads and zeros, and every text short enough to be copied.
    static constexpr size_t kOwnSize = kRecordHeadSize + sizeof(FingerPrint) +
                                       kTextFieldCount * (kTextHeadSize + 1 + kInlineBytes) +
                                       TextPieces::kMaxPieces * kInlineBytes;
    unsigned char fOwn[kOwnSize];
    size_t fOwnUsed = 0;
    // Every piece is set before it is read: an initialiser would clear the array first.
    wisp_port_piece fPieces[kMostPieces];
    int fCount = 0;
};

// The message in one order: with the order a constant, the loop below unrolls into straight
// code for each text.
template <FieldOrder kOrder>
void WriteInOrder(const FingerPrint& record, const FieldText (&texts)[kTextFieldCount],
                  PiecedText description, uint64 stamp) {
    MessagePieces message;
    message.Own(kRecordHead.data, kRecordHeadSize);
    message.Own(&record, sizeof(record));
#pragma GCC unroll 4
    for (int place = 0; place < kTextFieldCount; place++) {
        TextField field = kOrders[static_cast<int>(kOrder)][place];
        const FieldText& text = texts[field];
        if (text.length > kLongestText) {
            debugger("msg.Flatten failed!\n");
            return;  // there is no image of it to write
        }
        message.Head(field, text.length + 1);
        if (field == kDescription) {
            for (int i = 0; i < description.count; i++) {
                message.Borrow(description.pieces[i].data, description.pieces[i].size);
            }
            message.Own("", 1);
        } else {
            message.Borrow(text.bytes, text.length + 1);
        }
    }
    message.Write(CurrentPort(), stamp);
}

}  // namespace

void SendTrace(const FingerPrint& record, FieldText file, FieldText method, PiecedText description,
               FieldText details, FieldOrder order, uint64 stamp) {
    const FieldText texts[kTextFieldCount] = {file, method, {nullptr, description.length}, details};
    if (order == FieldOrder::kDetailsLast) {
        WriteInOrder<FieldOrder::kDetailsLast>(record, texts, description, stamp);
    } else {
        WriteInOrder<FieldOrder::kDescriptionLast>(record, texts, description, stamp);
    }
}

}  // namespace wisp
