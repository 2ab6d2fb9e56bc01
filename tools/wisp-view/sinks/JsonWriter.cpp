// JSON Lines output.
#include "sinks/JsonWriter.h"

#include "Summary.h"
#include "core/Elapsed.h"
#include "core/JsonText.h"

namespace wisp_view {

namespace {

void AppendNumberField(std::string& out, const char* name, int64_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += std::to_string(value);
}

void AppendTextField(std::string& out, const char* name, const std::string& value) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendJsonString(out, value);
}

}  // namespace

void JsonWriter::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    std::string& out = fOutput.Buffer();
    out += "{\"kind\":\"trace\"";
    AppendNumberField(out, "sequence", record.sequence);
    AppendNumberField(out, "time", record.time);
    AppendNumberField(out, "team", record.team);
    AppendNumberField(out, "thread", record.thread);
    AppendNumberField(out, "category", record.category);
    AppendTextField(out, "category_name", fNames.Label(record.category));
    AppendNumberField(out, "event", record.event);
    AppendTextField(out, "event_name", EventName(record.event));
    AppendTextField(out, "file", trace.file);
    AppendNumberField(out, "line", record.line);
    AppendTextField(out, "method", trace.method);
    AppendTextField(out, "description", trace.description);
    int64_t elapsed = 0;
    if (record.event == wisp::kMethodExitEvent && ParseElapsed(trace.description, &elapsed)) {
        AppendNumberField(out, "elapsed_us", elapsed);
    }
    AppendTextField(out, "details", trace.details);
    out += "}\n";
    fOutput.Commit();
}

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

void JsonWriter::WriteSummary(const SummaryFigures& figures) {
    fOutput.Buffer() += SummaryJson(figures, fNames);
    fOutput.Commit();
}

}  // namespace wisp_view
