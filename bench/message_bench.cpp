// The trace message: BMessage build + FlattenedSize + Flatten as a trace makes it, and
// Unflatten as a program reads it, and the viewer's own decoding of the same trace, each beside
// memcpy of the same bytes.
#include <Message.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <wisp/Protocol.h>

#include <string>
#include <vector>

#include "support/BenchMain.h"
#ifdef WISP_BENCH_HAVE_VIEWER_CORE
#include "core/TraceDecoder.h"
#endif

namespace {

constexpr const char* kFile = "/home/user/project/src/window/MainWindow.cpp";
constexpr const char* kMethod = "void MainWindow::MessageReceived(BMessage*)";

void BuildTrace(BMessage* message, const wisp::FingerPrint& record) {
    message->AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message->AddString(wisp::kFileField, kFile);
    message->AddString(wisp::kMethodField, kMethod);
    message->AddString(wisp::kDescriptionField, "value 42");
    message->AddString(wisp::kDetailsField, "");
}

std::string TraceBytes() {
    BMessage message;
    BuildTrace(&message, wisp::FingerPrint{});
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// What a trace does with its message: build it, size it, flatten it into a heap buffer.
void BM_Message_BuildAndFlatten(benchmark::State& state) {
    wisp::FingerPrint record = {3, 1, 1234, 1234, 1700000000000000, 42, 7};
    for (auto _ : state) {
        BMessage message;
        BuildTrace(&message, record);
        ssize_t size = message.FlattenedSize();
        char* buffer = static_cast<char*>(malloc(static_cast<size_t>(size)));
        message.Flatten(buffer, size);
        benchmark::DoNotOptimize(buffer);
        free(buffer);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TraceBytes().size()));
}
BENCHMARK(BM_Message_BuildAndFlatten);

void BM_Message_Unflatten(benchmark::State& state) {
    std::string bytes = TraceBytes();
    for (auto _ : state) {
        BMessage message;
        benchmark::DoNotOptimize(
            message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Message_Unflatten);

// Unflatten and then each field read as the viewer reads it when it goes through a BMessage:
// its type and count, then its one item.
void BM_Message_UnflattenAndRead(benchmark::State& state) {
    std::string bytes = TraceBytes();
    const char* const names[] = {wisp::kRecordField, wisp::kFileField, wisp::kMethodField,
                                 wisp::kDescriptionField, wisp::kDetailsField};
    for (auto _ : state) {
        BMessage message;
        message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
        for (const char* name : names) {
            type_code type = 0;
            int32 count = 0;
            const void* data = nullptr;
            ssize_t size = 0;
            message.GetInfo(name, &type, &count);
            message.FindData(name, type, 0, &data, &size);
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Message_UnflattenAndRead);

#ifdef WISP_BENCH_HAVE_VIEWER_CORE
// What wisp-view does with each trace it receives: read the fields in place, with the checks
// that Unflatten makes, and keep the record and the four texts (into one reused Trace).
void BM_Viewer_DecodeTrace(benchmark::State& state) {
    std::string bytes = TraceBytes();
    wisp_view::Trace trace;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            wisp_view::DecodeTrace(wisp::kTraceMessageCode, bytes.data(), bytes.size(), &trace));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Viewer_DecodeTrace);
#endif

void BM_Floor_MemcpyTraceBytes(benchmark::State& state) {
    std::string bytes = TraceBytes();
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Floor_MemcpyTraceBytes);

// What any checked Unflatten does at the least, plainly written: walk the fields, each length
// checked against what remains, and copy the bytes. No names, no table, no message. Where a
// field ends depends on three loads of its own (name length, item count, item size), each
// after the one before. The walk reads the caller's bytes: read from the copy just made, its
// loads would wait for the copy's stores.
uint32 WordAt(const char* at) {
    uint32 word;
    memcpy(&word, at, sizeof(word));
    return word;
}

bool WalkFields(const char* image, size_t size) {
    if (size < 16 || WordAt(image) != 0x47534D57 || WordAt(image + 4) != 1) return false;
    const uint32 fields = WordAt(image + 12);
    size_t at = 16;
    for (uint32 i = 0; i < fields; i++) {
        if (size - at < 16) return false;
        const uint32 nameLength = WordAt(image + at + 8);
        if (nameLength > size - at - 16) return false;
        at += 12 + nameLength;
        const uint32 items = WordAt(image + at);
        at += 4;
        for (uint32 j = 0; j < items; j++) {
            if (size - at < 4) return false;
            const uint32 itemSize = WordAt(image + at);
            if (itemSize > size - at - 4) return false;
            at += 4 + itemSize;
        }
    }
    return at == size;
}

void BM_Floor_CopyAndWalkTraceBytes(benchmark::State& state) {
    std::string bytes = TraceBytes();
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(WalkFields(bytes.data(), bytes.size()));
        memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Floor_CopyAndWalkTraceBytes);

using wisp_bench::Comparison;
const Comparison kComparisons[] = {
    {"BM_Message_BuildAndFlatten", "BM_Floor_MemcpyTraceBytes", 0, 0},
    {"BM_Message_Unflatten", "BM_Floor_MemcpyTraceBytes", 5, 0},
    {"BM_Message_Unflatten", "BM_Floor_CopyAndWalkTraceBytes", 0, 0},
    {"BM_Floor_CopyAndWalkTraceBytes", "BM_Floor_MemcpyTraceBytes", 0, 0},
    {"BM_Message_UnflattenAndRead", "BM_Floor_MemcpyTraceBytes", 0, 0},
    {"BM_Viewer_DecodeTrace", "BM_Floor_MemcpyTraceBytes", 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
    return wisp_bench::RunBenchmarks(argc, argv, kComparisons,
                                     sizeof(kComparisons) / sizeof(kComparisons[0]));
}
