// Inspector throughput, in bytes of text per second, beside snprintf of the same lines into a
// buffer; the cost per field from 10 to 10000 fields shows whether it grows linearly.
#include <Message.h>
#include <Rect.h>
#include <View.h>
#include <Window.h>
#include <Wisp.h>
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "support/BenchMain.h"

namespace {

// A message of `fields` fields of the usual types, one item each.
BMessage MessageOf(int fields) {
    BMessage message('test');
    for (int i = 0; i < fields; i++) {
        // The number makes each name unique; with a repeated name the value would become a further
        // item of an existing field and not a new field.
        std::string name = "field" + std::to_string(i);
        // The types take turns, so 10 fields hold two of each. Field 7, for example, falls under
        // case 2 and is a bool, false because 7 is odd.
        switch (i % 5) {
            case 0:
                message.AddInt32(name.c_str(), i);
                break;
            case 1:
                message.AddString(name.c_str(), "a string of some length");
                break;
            case 2:
                message.AddBool(name.c_str(), i % 2 == 0);
                break;
            case 3:
                message.AddFloat(name.c_str(), i * 0.5f);
                break;
            case 4:
                message.AddRect(name.c_str(), BRect(0, 0, i, i));
                break;
        }
    }
    return message;
}

// Makes the same call as the timed loop, so the size of this text is the number of bytes that one
// round produces. The text is copied because the BString ends with the function.
std::string Dump(const BMessage& message) {
    BString out;
    Inspect_BMessage(out, &message, 0, "", 1, 1);
    return out.String();
}

// A window with `views` views: groups of ten, a parent and its nine children.
BWindow* WindowOf(int views) {
    BWindow* window = new BWindow(BRect(100, 50, 399, 249), "Main", B_TITLED_WINDOW, 0);
    BView* parent = nullptr;
    for (int i = 0; i < views; i++) {
        std::string name = "view" + std::to_string(i);
        BView* view = new BView(BRect(0, 0, 9, 9), name.c_str(), B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
        // The first view (0 % 10 == 0) goes to the window and sets parent, so parent is never null
        // in the other branch. With 100 views, views 0, 10, ... 90 hang on the window, and 11 to
        // 19 are children of view 10. The depth stays the same however many views there are.
        if (i % 10 == 0) {
            window->AddChild(view);
            parent = view;
        } else {
            parent->AddChild(view);
        }
    }
    return window;
}

std::string Dump(BWindow* window) {
    BString out;
    Inspect_BWindow(out, window, 0, "\n");
    return out.String();
}

// Splits at each newline and drops it. Empty lines are kept and a last line without a newline
// counts too: "a\n\nb" gives "a", "" and "b". A newline at the very end adds no empty line, and an
// empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The same text, line by line, written with snprintf into a buffer large enough for it.
void SnprintfLines(benchmark::State& state, const std::string& text) {
    std::vector<std::string> lines = LinesOf(text);
    // The extra byte is for the null that snprintf puts after the last line. The buffer is
    // allocated once, outside the timing.
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        size_t at = 0;
        for (const std::string& line : lines) {
            // snprintf returns the length without the null, so the next line starts on that null
            // and overwrites it.
            at += static_cast<size_t>(
                snprintf(buffer.data() + at, buffer.size() - at, "%s\n", line.c_str()));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_Inspect_BMessage(benchmark::State& state) {
    BMessage message = MessageOf(static_cast<int>(state.range(0)));
    size_t bytes = Dump(message).size();
    for (auto _ : state) {
        // A fresh string each round, so its growth and its release are part of the measured time,
        // whereas the floor reuses its buffer.
        BString out;
        Inspect_BMessage(out, &message, 0, "", 1, 1);
        benchmark::DoNotOptimize(out.String());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Inspect_BMessage)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Floor_SnprintfLines(benchmark::State& state) {
    SnprintfLines(state, Dump(MessageOf(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_Floor_SnprintfLines)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Inspect_BWindow(benchmark::State& state) {
    BWindow* window = WindowOf(static_cast<int>(state.range(0)));
    size_t bytes = Dump(window).size();
    for (auto _ : state) {
        BString out;
        Inspect_BWindow(out, window, 0, "\n");
        benchmark::DoNotOptimize(out.String());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    // Quit deletes the window along with its views, so it comes after the last use and no delete
    // follows.
    window->Quit();
}
BENCHMARK(BM_Inspect_BWindow)->Arg(10)->Arg(100)->Arg(1000);

void BM_Floor_SnprintfWindowLines(benchmark::State& state) {
    BWindow* window = WindowOf(static_cast<int>(state.range(0)));
    std::string text = Dump(window);
    // The text is already a copy of its own, so the window can go before the timing starts.
    window->Quit();
    SnprintfLines(state, text);
}
BENCHMARK(BM_Floor_SnprintfWindowLines)->Arg(10)->Arg(100)->Arg(1000);

using wisp_bench::Comparison;
// The fifth value is the ratio of the two sizes. If 10 fields took 2 us and 10000 took 2600 us,
// the ratio would be 2600 / (2 * 1000) = 1.3, beside the 1.5 of that row.
const Comparison kComparisons[] = {
    {"BM_Inspect_BMessage/10", "BM_Floor_SnprintfLines/10", 3, 0},
    {"BM_Inspect_BMessage/100", "BM_Floor_SnprintfLines/100", 3, 0},
    {"BM_Inspect_BMessage/1000", "BM_Floor_SnprintfLines/1000", 3, 0},
    {"BM_Inspect_BMessage/10000", "BM_Floor_SnprintfLines/10000", 3, 0},
    // Linear: 10000 fields cost 1000 times what 10 cost (ratio 1), 1000 fields 100 times.
    {"BM_Inspect_BMessage/10000", "BM_Inspect_BMessage/10", 1.5, 0, 1000},
    {"BM_Inspect_BMessage/1000", "BM_Inspect_BMessage/10", 1.5, 0, 100},
    {"BM_Inspect_BMessage/100", "BM_Inspect_BMessage/10", 1.5, 0, 10},
    {"BM_Inspect_BWindow/10", "BM_Floor_SnprintfWindowLines/10", 3, 0},
    {"BM_Inspect_BWindow/100", "BM_Floor_SnprintfWindowLines/100", 3, 0},
    {"BM_Inspect_BWindow/1000", "BM_Floor_SnprintfWindowLines/1000", 3, 0},
    {"BM_Inspect_BWindow/1000", "BM_Inspect_BWindow/10", 1.5, 0, 100},
    {"BM_Inspect_BWindow/100", "BM_Inspect_BWindow/10", 1.5, 0, 10},
};

}  // namespace

int main(int argc, char** argv) {
    return wisp_bench::RunBenchmarks(argc, argv, kComparisons,
                                     sizeof(kComparisons) / sizeof(kComparisons[0]));
}
