// Trace Event output.
#include "sinks/ChromeTraceWriter.h"

#include <stdio.h>

#include "core/JsonText.h"

namespace wisp_view {

namespace {

// The name of a process or thread in /proc, "" when it is gone.
std::string ProcName(const std::string& path) {
    // The "e" opens the file close-on-exec, so a program started meanwhile does not inherit the
    // descriptor.
    FILE* file = fopen(path.c_str(), "re");
    if (file == nullptr) return "";
    char name[64] = "";
    // At most 63 characters are read. After a failed read the buffer is emptied, so the caller
    // sees "" and uses its fallback name.
    if (fgets(name, sizeof(name), file) == nullptr) name[0] = '\0';
    fclose(file);
    std::string text = name;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Starts with a comma, so the object must already hold a member.
void AppendIds(std::string& out, int32_t team, int32_t thread) {
    out += ",\"pid\":" + std::to_string(team) + ",\"tid\":" + std::to_string(thread);
}

// Only the value is escaped; the name goes out as it stands and must need no escaping. Pass first
// as true for the member that directly follows the opening brace.
void AppendTextArg(std::string& out, const char* name, const std::string& value, bool first) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
    AppendJsonString(out, value);
}

// A metadata event ("M") gives a process or thread its display name: kind says which of the two,
// and args.name holds the text.
void AppendMetadata(std::string& out, const char* kind, int32_t team, int32_t thread,
                    const std::string& name) {
    out += "{\"name\":\"";
    out += kind;
    out += "\",\"ph\":\"M\"";
    AppendIds(out, team, thread);
    out += ",\"args\":{";
    AppendTextArg(out, "name", name, true);
    out += "}}";
}

// The teams, threads and open scopes remembered; any process of the user can send records with
// any ids, so past this many they are forgotten (a thread named again costs one more metadata
// event; a scope forgotten ends as an instant).
constexpr size_t kMaxRemembered = 65536;

}  // namespace

ChromeTraceWriter::ChromeTraceWriter(OutputFile& output, const CategoryNames& names)
    : fOutput(output), fNames(names) {
    fOutput.Buffer() += "[";
}

// The separator goes before an event, not after it, because the last event is not known in
// advance: "[", "\n" and the first event, ",\n" and the second. The caller must close its object
// before anything calls this again.
std::string& ChromeTraceWriter::BeginEvent() {
    std::string& out = fOutput.Buffer();
    out += fFirstEvent ? "\n" : ",\n";
    fFirstEvent = false;
    return out;
}

// Writes whole events of its own, so it has to run before the caller's BeginEvent; called later,
// it would put an event inside a half-written one.
void ChromeTraceWriter::NameTeamAndThread(int32_t team, int32_t thread) {
    // Checking the threads alone bounds both sets: each call adds its team along with a thread, so
    // there are never more teams than threads.
    if (fNamedThreads.size() >= kMaxRemembered) {
        fNamedThreads.clear();
        fNamedTeams.clear();
    }
    // insert tells whether the team is new, so /proc is read once per team until the sets are
    // cleared.
    if (fNamedTeams.insert(team).second) {
        std::string name = ProcName("/proc/" + std::to_string(team) + "/comm");
        if (name.empty()) name = "team " + std::to_string(team);
        AppendMetadata(BeginEvent(), "process_name", team, thread, name);
    }
    if (fNamedThreads.insert({team, thread}).second) {
        std::string name =
            ProcName("/proc/" + std::to_string(team) + "/task/" + std::to_string(thread) + "/comm");
        if (name.empty()) name = "thread " + std::to_string(thread);
        AppendMetadata(BeginEvent(), "thread_name", team, thread, name);
    }
}

void ChromeTraceWriter::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    NameTeamAndThread(record.team, record.thread);
    // Kept for WriteLoss, which has no time to go by.
    fLastTime = record.time;
    ThreadKey key{record.team, record.thread};
    const char* phase = "i";
    if (record.event == wisp::kMethodEntryEvent) {
        // This clears the scopes of every thread, the current one included; the entry then counts
        // from 1 again, and exits of the forgotten scopes turn into instants.
        if (fOpenScopes.size() >= kMaxRemembered) fOpenScopes.clear();
        phase = "B";
        fOpenScopes[key]++;
    } else if (record.event == wisp::kMethodExitEvent) {
        // The value is the thread's nesting depth. Two entries and two exits take it through 1, 2,
        // 1 and 0, where the element is erased; a third exit finds nothing and stays an "i".
        // Erasing at 0 leaves only threads with open scopes in the map.
        auto open = fOpenScopes.find(key);
        if (open != fOpenScopes.end()) {
            phase = "E";
            if (--open->second == 0) fOpenScopes.erase(open);
        }
    }

    std::string& out = BeginEvent();
    out += "{\"name\":";
    // Scopes are named by their method; an instant by its description when it has one.
    bool instant = phase[0] == 'i';
    // An exit without its entry is an instant too, but keeps the method as its name; its
    // description still appears in the args.
    bool named = instant && record.event != wisp::kMethodExitEvent && !trace.description.empty();
    const std::string& name = named ? trace.description : trace.method;
    AppendJsonString(out, name);
    out += ",\"cat\":";
    AppendJsonString(out, fNames.Label(record.category));
    out += ",\"ph\":\"";
    out += phase;
    out += '"';
    // An instant needs a scope, here its thread ("t"); begin and end events have none.
    if (instant) out += ",\"s\":\"t\"";
    out += ",\"ts\":" + std::to_string(record.time);
    AppendIds(out, record.team, record.thread);
    out += ",\"args\":{";
    if (instant) {
        AppendTextArg(out, "method", trace.method, true);
        AppendTextArg(out, "description", trace.description, false);
        if (!trace.details.empty()) AppendTextArg(out, "details", trace.details, false);
        AppendTextArg(out, "location", trace.file + ":" + std::to_string(record.line), false);
        out += ",\"sequence\":" + std::to_string(record.sequence);
        out += ",\"event\":" + std::to_string(record.event);
    } else {
        AppendTextArg(out, "location", trace.file + ":" + std::to_string(record.line), true);
    }
    out += "}}";
    // Committed once the object is closed, together with any naming events written before it.
    fOutput.Commit();
}

void ChromeTraceWriter::WriteOutput(const OutputLine& line) {
    // The team is passed as the thread as well: on Linux a process's main thread has the process's
    // id.
    NameTeamAndThread(line.team, line.team);
    std::string& out = BeginEvent();
    out += "{\"name\":";
    AppendJsonString(out, line.text);
    out += ",\"cat\":\"";
    out += StreamName(line.stream);
    out += "\",\"ph\":\"i\",\"s\":\"t\",\"ts\":" + std::to_string(line.time);
    AppendIds(out, line.team, line.team);
    out += "}";
    fOutput.Commit();
}

// The scope "p" marks the whole process, since the thread that lost the traces is not known; tid
// is 0 for the same reason. Before the first trace the time is 0.
void ChromeTraceWriter::WriteLoss(int32_t team, uint32_t lost) {
    std::string& out = BeginEvent();
    out += "{\"name\":\"lost " + std::to_string(lost) + " traces from team " +
           std::to_string(team) + "\",\"ph\":\"i\",\"s\":\"p\",\"ts\":";
    // The loss has no time of its own: it stands at the last trace written.
    out += std::to_string(fLastTime);
    AppendIds(out, team, 0);
    out += "}";
    fOutput.Commit();
}

// Nothing may be written after this, as it would land behind the closing bracket. Without events
// the result is "[\n]\n", still a valid empty array.
void ChromeTraceWriter::Finish() {
    fOutput.Buffer() += "\n]\n";
    fOutput.Flush();
}

}  // namespace wisp_view
