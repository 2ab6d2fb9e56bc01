// JSON Lines output.
#include "sinks/JsonWriter.h"

#include "Summary.h"
#include "core/Elapsed.h"
#include "core/JsonText.h"
#include "sinks/AppendNumber.h"

namespace wisp_view {

namespace {

// The leading comma means that a member must come first; each line opens with "kind" for that. A
// uint32_t passed as value widens to int64_t without turning negative.
void AppendNumberField(std::string& out, const char* name, int64_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendNumber(out, value);
}

// Only the value is escaped, so name must be a plain literal.
void AppendTextField(std::string& out, const char* name, const std::string& value) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendJsonString(out, value);
}

// "category_name" and "event_name" without building their texts: a text of plain ASCII bytes
// needs no escape, so "category 7" and "event 1" are written as they are.
void AppendNumberedName(std::string& out, const char* name, const char* prefix, int64_t value) {
    out += ",\"";
    out += name;
    out += "\":\"";
    out += prefix;
    AppendNumber(out, value);
    out += '"';
}

}  // namespace

// Builds the object directly in the output's buffer. Keeping it on one line relies on
// AppendJsonString escaping line ends inside the texts.
void JsonWriter::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    std::string& out = fOutput.Buffer();
    out += "{\"kind\":\"trace\"";
    AppendNumberField(out, "sequence", record.sequence);
    AppendNumberField(out, "time", record.time);
    AppendNumberField(out, "team", record.team);
    AppendNumberField(out, "thread", record.thread);
    AppendNumberField(out, "category", record.category);
    // The number is written in either case; a category without a name gets a made-up one, so that
    // 7 becomes "category 7" and the member is never missing.
    const std::string& name = fNames.Name(record.category);
    if (name.empty()) {
        AppendNumberedName(out, "category_name", "category ", record.category);
    } else {
        AppendTextField(out, "category_name", name);
    }
    AppendNumberField(out, "event", record.event);
    // A null pointer means that the event has no known name, and the numbered form stands in for
    // it.
    if (const char* known = KnownEventName(record.event)) {
        AppendTextField(out, "event_name", known);
    } else {
        AppendNumberedName(out, "event_name", "event ", record.event);
    }
    AppendTextField(out, "file", trace.file);
    AppendNumberField(out, "line", record.line);
    AppendTextField(out, "method", trace.method);
    AppendTextField(out, "description", trace.description);
    int64_t elapsed = 0;
    // The member is written only for an exit whose description parses as a duration. Otherwise it
    // is left out, so a reader can tell an unknown duration from one of 0.
    if (record.event == wisp::kMethodExitEvent && ParseElapsed(trace.description, &elapsed)) {
        AppendNumberField(out, "elapsed_us", elapsed);
    }
    AppendTextField(out, "details", trace.details);
    out += "}\n";
    fOutput.Commit();
}

// A loss line has no time member; its place among the other lines is the only hint of when it
// happened.
void JsonWriter::WriteLoss(int32_t team, uint32_t lost) {
    std::string& out = fOutput.Buffer();
    out += "{\"kind\":\"loss\"";
    AppendNumberField(out, "team", team);
    AppendNumberField(out, "lost", lost);
    out += "}\n";
    fOutput.Commit();
}

void JsonWriter::WriteMalformed(const MalformedMessage& message) {
    std::string& out = fOutput.Buffer();
    out += "{\"kind\":\"malformed\"";
    // Going through uint32_t keeps a code with its top bit set positive: -1 is written as
    // 4294967295.
    AppendNumberField(out, "code", static_cast<uint32_t>(message.code));
    AppendNumberField(out, "size", static_cast<int64_t>(message.size));
    AppendTextField(out, "reason", message.reason);
    out += "}\n";
    fOutput.Commit();
}

void JsonWriter::WriteOutput(const OutputLine& line) {
    std::string& out = fOutput.Buffer();
    out += "{\"kind\":\"output\"";
    AppendTextField(out, "stream", StreamName(line.stream));
    AppendNumberField(out, "time", line.time);
    AppendNumberField(out, "team", line.team);
    AppendTextField(out, "text", line.text);
    out += "}\n";
    fOutput.Commit();
}

// The text of SummaryJson goes in as it is; no comma, brace or line end is added here.
void JsonWriter::WriteSummary(const SummaryFigures& figures) {
    fOutput.Buffer() += SummaryJson(figures, fNames);
    fOutput.Commit();
}

}  // namespace wisp_view
