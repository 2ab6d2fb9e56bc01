// Text blocks. The texts come from other processes: control bytes are shown as \xNN, so that
// no trace can move the cursor or change the colours of the terminal.
#include "sinks/TextWriter.h"

#include <stdio.h>

#include "core/Elapsed.h"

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

void AppendVisible(std::string& out, const char* text, size_t length) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < length; i++) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xf];
        } else {
            out += static_cast<char>(byte);
        }
    }
}

// Appends each line of the text after the indent, in the colour when there is one; a last
// line end adds no empty line.
void AppendIndentedLines(std::string& out, const std::string& text, const char* indent,
                         const char* color = nullptr) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            out += indent;
            if (color) out += color;
            AppendVisible(out, text.data() + start, end - start);
            if (color) out += kReset;
        }
        out += '\n';
        start = end + 1;
    }
}

void AppendVisible(std::string& out, const std::string& text) {
    AppendVisible(out, text.data(), text.size());
}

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
    AppendColored(out, kBold, "#" + Number(record.sequence));
    out += "  ";
    fTime.Append(out, record.time);
    out += "  team " + Number(record.team) + "  thread " + Number(record.thread);
    out += "  ";
    AppendVisible(out, fNames.Heading(record.category));
    out += "  ";
    AppendColored(out, ColorOfEvent(record.event), EventName(record.event));
    out += "  ";
    std::string location;
    AppendVisible(location, trace.file.data(), trace.file.size());
    AppendColored(out, kDim, location + ":" + Number(record.line));
    out += '\n';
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
