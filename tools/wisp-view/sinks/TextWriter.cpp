// Text blocks. The texts come from other processes: control bytes are shown as \xNN, so that
// no trace can move the cursor or change the colours of the terminal.
#include "sinks/TextWriter.h"

#include <stdio.h>
#include <string.h>

#include <charconv>

#include "core/Elapsed.h"
#include "sinks/AppendNumber.h"

namespace wisp_view {

namespace {

constexpr const char* kReset = "\033[0m";
constexpr const char* kBold = "\033[1m";
constexpr const char* kDim = "\033[2m";
constexpr const char* kRed = "\033[31m";
constexpr const char* kGreen = "\033[32m";
constexpr const char* kYellow = "\033[33m";
constexpr const char* kCyan = "\033[36m";

constexpr const char* kMethodIndent = "  ";
constexpr const char* kDetailIndent = "    ";

struct EventColor {
    uint32_t event;
    const char* color;
};

constexpr EventColor kEventColors[] = {
    {wisp::kMethodEntryEvent, kGreen},
    {wisp::kMethodExitEvent, kYellow},
};

const char* ColorOfEvent(uint32_t event) {
    for (const EventColor& row : kEventColors) {
        if (row.event == event) return row.color;
    }
    return kCyan;
}

// Control bytes but the tab, and DEL; the line end is one of them.
bool IsHidden(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7f; }

// The length of the run of visible bytes at the start of the text. Eight bytes are looked at
// at once, as one word: a word with no byte below 0x20 and none equal to 0x7f is all visible
// (the usual case); any other word, a tab's too, is looked at byte by byte.
size_t VisiblePrefix(const char* text, size_t length) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        memcpy(&word, text + i, sizeof(word));
        uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;  // some byte < 0x20
        uint64_t del = word ^ (kOnes * 0x7f);
        uint64_t isDel = (del - kOnes) & ~del & kHighs;  // some byte == 0x7f
        if ((below | isDel) != 0) break;
    }
    for (; i < length; i++) {
        if (IsHidden(static_cast<unsigned char>(text[i]))) return i;
    }
    return length;
}

// Runs of visible bytes are appended at once: nearly every text is all visible.
void AppendVisible(std::string& out, const char* text, size_t length) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    for (size_t i = 0;;) {
        size_t run = VisiblePrefix(text + i, length - i);
        out.append(text + i, run);
        i += run;
        if (i == length) return;
        unsigned char byte = static_cast<unsigned char>(text[i]);
        const char escape[4] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
        out.append(escape, sizeof(escape));
        i++;
    }
}

void AppendVisible(std::string& out, const std::string& text) {
    AppendVisible(out, text.data(), text.size());
}

// Appends each line of the text after the indent, in the colour when there is one; a last
// line end adds no empty line.
void AppendIndentedLines(std::string& out, const char* text, size_t size, const char* indent,
                         const char* color = nullptr) {
    if (size > 0 && VisiblePrefix(text, size) == size) {
        // One line, all visible: the usual method and description.
        out += indent;
        if (color) out += color;
        out.append(text, size);
        if (color) out += kReset;
        out += '\n';
        return;
    }
    size_t start = 0;
    while (start < size) {
        const void* found = memchr(text + start, '\n', size - start);
        size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - text) : size;
        if (end > start) {
            out += indent;
            if (color) out += color;
            AppendVisible(out, text + start, end - start);
            if (color) out += kReset;
        }
        out += '\n';
        start = end + 1;
    }
}

void AppendIndentedLines(std::string& out, const std::string& text, const char* indent,
                         const char* color = nullptr) {
    AppendIndentedLines(out, text.data(), text.size(), indent, color);
}

// The texts of a heading line that are copied into it as they are (longer ones are appended
// to the output the careful way), and the buffer that then holds the longest line: the
// numbers, the time, the colours, the event's name, and two such texts.
constexpr size_t kInlineText = 128;
constexpr size_t kHeadingBytes = 256 + 2 * kInlineText;

// Writes into a buffer that the caller sized for the longest text.
class HeadingWriter {
public:
    explicit HeadingWriter(char* start) : fStart(start), fAt(start) {}
    template <size_t N>
    void Put(const char (&text)[N]) {
        memcpy(fAt, text, N - 1);
        fAt += N - 1;
    }
    void Put(const char* text) { Put(text, strlen(text)); }
    void Put(const char* text, size_t length) {
        memcpy(fAt, text, length);
        fAt += length;
    }
    void Number(int64_t value) { fAt = std::to_chars(fAt, fAt + 24, value).ptr; }
    char* At() const { return fAt; }
    void Skip(char* end) { fAt = end; }
    size_t Size() const { return static_cast<size_t>(fAt - fStart); }

private:
    char* fStart;
    char* fAt;
};

std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace

void TextWriter::AppendColored(std::string& out, const char* color, const std::string& text) {
    if (fColor) out += color;
    out += text;
    if (fColor) out += kReset;
}

void TextWriter::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    std::string& out = fOutput.Buffer();
    // The heading line is put together on the stack and appended at once (a dozen small
    // appends were a large share of the time). Its texts (the category's name and the file)
    // are copied in when they are short and all visible, the usual case; any other is
    // appended the careful way, after what the buffer holds so far.
    char heading[kHeadingBytes];
    HeadingWriter line(heading);
    auto putVisible = [&](const std::string& text) {
        if (text.size() <= kInlineText && VisiblePrefix(text.data(), text.size()) == text.size()) {
            line.Put(text.data(), text.size());
            return;
        }
        out.append(heading, line.Size());
        line = HeadingWriter(heading);
        AppendVisible(out, text);
    };
    if (fColor) line.Put(kBold);
    line.Put("#");
    line.Number(record.sequence);
    if (fColor) line.Put(kReset);
    line.Put("  ");
    line.Skip(fTime.Write(line.At(), record.time));
    line.Put("  team ");
    line.Number(record.team);
    line.Put("  thread ");
    line.Number(record.thread);
    line.Put("  category ");
    line.Number(record.category);
    const std::string& name = fNames.Name(record.category);
    if (!name.empty()) {
        line.Put(" (");
        putVisible(name);
        line.Put(")");
    }
    line.Put("  ");
    if (fColor) line.Put(ColorOfEvent(record.event));
    if (const char* known = KnownEventName(record.event)) {
        line.Put(known);
    } else {
        line.Put("event ");  // as EventName writes it, without a string of its own
        line.Number(record.event);
    }
    if (fColor) line.Put(kReset);
    line.Put("  ");
    if (fColor) line.Put(kDim);
    putVisible(trace.file);
    line.Put(":");
    line.Number(record.line);
    if (fColor) line.Put(kReset);
    line.Put("\n");
    out.append(heading, line.Size());
    AppendIndentedLines(out, trace.method, kMethodIndent, fColor ? kBold : nullptr);
    int64_t elapsed = 0;
    if (record.event == wisp::kMethodExitEvent && ParseElapsed(trace.description, &elapsed)) {
        AppendIndentedLines(out, trace.description + " (" + ElapsedWithUnit(elapsed) + ")",
                            kMethodIndent);
    } else {
        AppendIndentedLines(out, trace.description, kMethodIndent);
    }
    AppendIndentedLines(out, trace.details, kDetailIndent);
    fOutput.Commit();
}

void TextWriter::WriteLoss(int32_t team, uint32_t lost) {
    std::string& out = fOutput.Buffer();
    AppendColored(out, kRed, "lost " + Number(lost) + " traces from team " + Number(team));
    out += '\n';
    fOutput.Commit();
}

void TextWriter::WriteMalformed(const MalformedMessage& message) {
    std::string line =
        "malformed message (" + Number(static_cast<int64_t>(message.size)) + " bytes): ";
    AppendVisible(line, message.reason.data(), message.reason.size());
    std::string& out = fOutput.Buffer();
    AppendColored(out, kRed, line);
    out += '\n';
    fOutput.Commit();
}

void TextWriter::WriteOutput(const OutputLine& line) {
    std::string& out = fOutput.Buffer();
    AppendColored(out, kDim, StreamName(line.stream));
    out += "  ";
    fTime.Append(out, line.time);
    out += "  team " + Number(line.team) + "  | ";
    AppendVisible(out, line.text);
    out += '\n';
    fOutput.Commit();
}

}  // namespace wisp_view
