// How fast the viewer drains its port, beside its floors, in the same run:
//   BM_Floor_RawPacketReceive  one thread receiving small packets from a SOCK_SEQPACKET socket
//                              that two sender threads keep full (the kind of socket a port is)
//   BM_Floor_PortRead          the same packets through the platform's port read, as the
//                              viewer's reading thread calls it (wisp_read_port_messages, all
//                              that waits in one call), with nothing done with them
//   BM_Ring_Writers/threads:N  N threads writing those packets into one ring (never waiting)
//                              while the viewer's port read drains it: "delivered" is the rate
//                              the reader got, beside the rate of one writer in the same run
//                              (one reader's limit: threads_bench has the tracing threads' own)
//   BM_Ring_ReadFilled/N       the reader alone: N threads write what one lane holds into their
//                              lanes (untimed), then the port read drains it (timed): one lane
//                              and many compared with the same bytes
//   BM_Viewer_Drain/0          wisp-view -o /dev/null --no-color: decoded and written as text
//   BM_Viewer_Drain/1          the same with --json
//   BM_Viewer_Drain/2          wisp-view --record /dev/null: framed as they came, not decoded
//   BM_Viewer_Drain/3          the text again, with the page served (--ui) and nobody reading it
//   BM_Viewer_Drain/4          the same with one open stream of the page read to the end (what
//                              a browser does), so the rows are made and sent too
// The viewer is fed the packets of small simple traces by two threads with blocking writes,
// so it never waits for work: the rate the writers achieve is the rate it drains. Its summary
// at the end must account for every trace sent. "of_raw" is the viewer's rate as a share of
// the raw receive rate; "of_text" the recording's rate, or a page's, as a multiple of the text
// rate.
#include <Message.h>
#include <OS.h>
#include <Wisp.h>
#include <WispNamespace.h>
#include <WispPorts.h>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BenchViewer.h"

extern char** environ;

namespace {

// The benchmark runs in a namespace of its own, so that no viewer of the user's sees its
// traces and the viewer it starts takes no port word of theirs. This runs before the libraries'
// initialisers, so the library never maps the area of another namespace; a setenv here would
// not survive libc's own initialisation, so the program starts itself again with the variable
// in its environment (exec keeps the process id, so the second start finds its name in place).
void StartInOwnNamespace(int, char** argv, char** envp) {
    static constexpr char kVariable[] = "WISP_NAMESPACE=";
    char entry[64];
    snprintf(entry, sizeof(entry), "%sbench-viewer-%d", kVariable, static_cast<int>(getpid()));
    std::vector<char*> environment;
    for (char** variable = envp; *variable; variable++) {
        if (strcmp(*variable, entry) == 0) return;
        if (strncmp(*variable, kVariable, sizeof(kVariable) - 1) != 0) {
            environment.push_back(*variable);
        }
    }
    environment.push_back(entry);
    environment.push_back(nullptr);
    execve("/proc/self/exe", argv, environment.data());
    perror("viewer_bench: execve");
    abort();
}
__attribute__((section(".preinit_array"),
               used)) void (*const kPreinit)(int, char**, char**) = &StartInOwnNamespace;

constexpr int kSenderThreads = 2;
using wisp_bench::kViewerReadBuffer;
constexpr auto kWindow = std::chrono::milliseconds(250);
constexpr auto kWarmUp = std::chrono::milliseconds(300);

#ifdef WISP_VIEWER_PATH
constexpr const char* kViewerPath = WISP_VIEWER_PATH;
#else
constexpr const char* kViewerPath = "";  // built without the viewer: its benchmark is skipped
#endif

double gRawRate = 0;   // packets per second, from BM_Floor_RawPacketReceive
double gTextRate = 0;  // traces per second, from BM_Viewer_Drain/0

// The flattened message of a small simple trace; the record's sequence number is at
// SequenceOffset() so that each send can carry the next one.
struct TracePacket {
    std::string bytes;
    size_t sequenceOffset = 0;

    explicit TracePacket(int32_t team) {
        wisp::FingerPrint record = {};
        record.category = 7;
        record.event = 1;
        record.team = team;
        record.thread = team;
        record.time = real_time_clock_usecs();
        record.line = 42;
        record.sequence = 0x5ec0de42;  // found again below
        BMessage message;
        message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
        message.AddString(wisp::kFileField, "bench/viewer_bench.cpp");
        message.AddString(wisp::kMethodField, "void Bench::Run()");
        message.AddString(wisp::kDescriptionField, "value 42");
        message.AddString(wisp::kDetailsField, "");
        bytes.resize(static_cast<size_t>(message.FlattenedSize()));
        message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
        int32_t marker = record.sequence;
        sequenceOffset = bytes.find(std::string(reinterpret_cast<char*>(&marker), 4));
    }

    void SetSequence(int32_t sequence) { memcpy(&bytes[sequenceOffset], &sequence, 4); }
};

// Threads that send until stopped; Sent() counts what went out.
class Senders {
public:
    template <typename SendOne>
    void Start(SendOne sendOne) {
        for (int t = 0; t < kSenderThreads; t++) {
            fThreads.emplace_back([this, t, sendOne] {
                TracePacket packet(100000 + t);  // one team per thread, numbered from 1
                for (int32_t sequence = 1; !fStop.load(std::memory_order_relaxed); sequence++) {
                    packet.SetSequence(sequence);
                    if (!sendOne(packet.bytes)) break;
                    fSent.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
    }
    void Stop() {
        fStop.store(true);
        for (std::thread& thread : fThreads) thread.join();
        fThreads.clear();
    }
    int64_t Sent() const { return fSent.load(std::memory_order_relaxed); }

private:
    std::vector<std::thread> fThreads;
    std::atomic<bool> fStop{false};
    std::atomic<int64_t> fSent{0};
};

// Measures, window by window, how many packets the senders get rid of; returns the rate.
double MeasureSenderRate(benchmark::State& state, const Senders& senders) {
    std::this_thread::sleep_for(kWarmUp);  // the queue fills up first
    int64_t items = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int64_t before = senders.Sent();
        std::this_thread::sleep_for(kWindow);
        int64_t sent = senders.Sent() - before;
        auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        seconds += std::chrono::duration<double>(elapsed).count();
        items += sent;
    }
    state.SetItemsProcessed(items);
    return seconds > 0 ? items / seconds : 0;
}

void RaiseSendBuffer(int fd) {
    int size = 4 << 20;  // what the platform asks for its connections
    if (setsockopt(fd, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof(size)) != 0) {
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    }
}

void BM_Floor_RawPacketReceive(benchmark::State& state) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    RaiseSendBuffer(fds[1]);
    std::string packet = std::string(4, '\0') + TracePacket(1).bytes;  // code, then the bytes
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenderThreads; t++) {
        senders.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                if (send(fds[1], packet.data(), packet.size(), MSG_NOSIGNAL) < 0) break;
            }
        });
    }
    std::this_thread::sleep_for(kWarmUp);
    std::vector<char> buffer(1 << 16);
    int64_t empty = 0;  // receives that found nothing: the senders did not keep up
    auto start = std::chrono::steady_clock::now();
    int64_t received = 0;
    for (auto _ : state) {
        if (recv(fds[0], buffer.data(), buffer.size(), MSG_DONTWAIT) < 0) {
            empty++;
            recv(fds[0], buffer.data(), buffer.size(), 0);
        }
        received++;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop.store(true);
    shutdown(fds[0], SHUT_RDWR);
    for (std::thread& sender : senders) sender.join();
    close(fds[0]);
    close(fds[1]);
    gRawRate = received / seconds;
    state.SetItemsProcessed(received);
    state.counters["empty"] = static_cast<double>(empty);
}
BENCHMARK(BM_Floor_RawPacketReceive)->MinTime(2.0);

void BM_Floor_PortRead(benchmark::State& state) {
    port_id port = create_port(65536, "bench port");
    Senders senders;
    senders.Start([port](const std::string& bytes) {
        return write_port(port, wisp::kTraceMessageCode, bytes.data(), bytes.size()) == B_OK;
    });
    std::this_thread::sleep_for(kWarmUp);
    std::vector<char> buffer(kViewerReadBuffer);
    int64_t messages = 0;
    for (auto _ : state) {
        int32 count = 0;
        if (wisp_read_port_messages(port, buffer.data(), buffer.size(), &count, B_RELATIVE_TIMEOUT,
                                    1000000) < 0) {
            state.SkipWithError("the port failed");
            break;
        }
        messages += count;
    }
    delete_port(port);  // the blocked writers fail and end
    senders.Stop();
    state.SetItemsProcessed(messages);
}
BENCHMARK(BM_Floor_PortRead)->MinTime(2.0);

// Writers on several cores at once into one ring, the reader draining it as the viewer's
// receiving thread does (the same call, the same buffer). Each writing thread keeps to a lane
// of the ring, so this shows how far the total rate grows with the writers; what the reader got
// is the figure (a write that finds no room drops at once and would flatter the writers' own
// rate).
struct RingRun {
    port_id port = -1;
    std::thread reader;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> dropped{0};
};
RingRun gRingRun;
double gOneWriterRate = 0;  // delivered per second with one writer, from this run

void BM_Ring_Writers(benchmark::State& state) {
    if (state.thread_index() == 0) {
        gRingRun.port = wisp_create_port_sized(16, "bench ring", size_t{256} << 20);
        gRingRun.stop = false;
        gRingRun.received = 0;
        gRingRun.dropped = 0;
        gRingRun.reader = std::thread([] {
            std::vector<char> buffer(kViewerReadBuffer);
            while (!gRingRun.stop.load(std::memory_order_relaxed)) {
                int32 count = 0;
                if (wisp_read_port_messages(gRingRun.port, buffer.data(), buffer.size(), &count,
                                            B_RELATIVE_TIMEOUT, 100000) >= 0) {
                    gRingRun.received.fetch_add(count, std::memory_order_relaxed);
                }
            }
        });
    }
    TracePacket packet(200000 + state.thread_index());
    int64_t dropped = 0;
    int32_t sequence = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        packet.SetSequence(++sequence);
        if (write_port_etc(gRingRun.port, wisp::kTraceMessageCode, packet.bytes.data(),
                           packet.bytes.size(), B_TIMEOUT, 0) != B_OK) {
            dropped++;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gRingRun.dropped.fetch_add(dropped, std::memory_order_relaxed);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() != 0) return;
    // Every writer has left its loop (the loops end together); what the reader has got by now
    // is what was delivered in the time the writers ran.
    double delivered = static_cast<double>(gRingRun.received.load()) / seconds;
    gRingRun.stop = true;
    gRingRun.reader.join();
    delete_port(gRingRun.port);
    state.counters["delivered"] = delivered;
    state.counters["dropped_share"] =
        static_cast<double>(gRingRun.dropped.load()) /
        static_cast<double>(state.iterations() * static_cast<int64_t>(state.threads()));
    if (state.threads() == 1) gOneWriterRate = delivered;
    if (gOneWriterRate > 0) state.counters["of_one_writer"] = delivered / gOneWriterRate;
}
BENCHMARK(BM_Ring_Writers)
    ->ThreadRange(1, 8)  // 1, 2, 4 and 8
    ->UseRealTime()
    ->MinTime(1.0);

// The reader alone: N threads write into their lanes of the viewer's ring (untimed), then the
// viewer's port read drains it (timed). Together they write what one lane holds (so the
// bytes read are the same whatever N): what one reader takes per second from one lane and from
// many, with no writer beside it. "read_share" is the share of the messages written that were
// read (1: all); "per_fill" the messages written per round.
class LaneFillers {
public:
    LaneFillers(port_id port, int count) : fPort(port) {
        for (int t = 0; t < count; t++) {
            fThreads.emplace_back([this, t] { Run(t); });
        }
    }
    ~LaneFillers() {
        Start(0, true);
        for (std::thread& thread : fThreads) thread.join();
    }
    // Each thread writes `each` messages into its lane (fewer should it be full); the messages
    // written.
    int64_t Fill(int64_t each) {
        Start(each, false);
        std::unique_lock<std::mutex> hold(fLock);
        fChanged.wait(hold, [this] { return fDone == static_cast<int>(fThreads.size()); });
        return fWritten.exchange(0);
    }

private:
    // The threads wait without spinning meanwhile: a spinning thread would take time from the
    // reader's core, or from its sibling.
    void Start(int64_t each, bool stop) {
        std::lock_guard<std::mutex> hold(fLock);
        fEach = each;
        fStop = stop;
        fDone = 0;
        fGeneration++;
        fChanged.notify_all();
    }

    // The threads live as long as the benchmark, so that each keeps a lane of its own.
    void Run(int index) {
        TracePacket packet(300000 + index);
        int32_t sequence = 0;
        for (int seen = 0;;) {
            int64_t each;
            {
                std::unique_lock<std::mutex> hold(fLock);
                fChanged.wait(hold, [&] { return fGeneration != seen; });
                seen = fGeneration;
                if (fStop) return;
                each = fEach;
            }
            int64_t written = 0;
            while (written < each) {
                packet.SetSequence(++sequence);
                if (write_port_etc(fPort, wisp::kTraceMessageCode, packet.bytes.data(),
                                   packet.bytes.size(), B_TIMEOUT, 0) != B_OK) {
                    break;
                }
                written++;
            }
            fWritten += written;
            std::lock_guard<std::mutex> hold(fLock);
            fDone++;
            fChanged.notify_all();
        }
    }

    port_id fPort;
    std::vector<std::thread> fThreads;
    std::mutex fLock;
    std::condition_variable fChanged;
    int fGeneration = 0;
    int fDone = 0;
    bool fStop = false;
    int64_t fEach = 0;
    std::atomic<int64_t> fWritten{0};
};

void BM_Ring_ReadFilled(benchmark::State& state) {
    port_id port = wisp_create_port_sized(16, "bench ring", 0);  // the size wisp-view gets
    std::vector<char> buffer(kViewerReadBuffer);
    int64_t written = 0;
    int64_t read = 0;
    {
        // Messages of four cells: a lane of 2 MiB holds 8,192 of them; a few less leave room
        // for the one a lane may hold of the round before.
        constexpr int64_t kOneLane = 8000;
        int threads = static_cast<int>(state.range(0));
        LaneFillers fillers(port, threads);
        for (auto _ : state) {
            int64_t filled = fillers.Fill(kOneLane / threads);
            written += filled;
            auto start = std::chrono::steady_clock::now();
            for (int64_t got = 0; got < filled;) {
                int32 count = 0;
                if (wisp_read_port_messages(port, buffer.data(), buffer.size(), &count, B_TIMEOUT,
                                            0) < 0) {
                    break;  // empty before all came: "read" shows it
                }
                got += count;
                read += count;
            }
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    delete_port(port);
    state.SetItemsProcessed(read);
    state.counters["read_share"] = written > 0 ? static_cast<double>(read) / written : 0;
    state.counters["per_fill"] = static_cast<double>(written) /
                                 static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_Ring_ReadFilled)->Arg(1)->Arg(2)->Arg(8)->UseManualTime()->MinTime(1.0);

// wisp-view in the background, standard output to /dev/null, its summary to a file.
class ViewerProcess {
public:
    enum class Output { kText, kJson, kRecording, kPage, kPageRead };

    explicit ViewerProcess(Output output) : fSummaryPath(SummaryPath()) {
        std::vector<std::string> arguments = {kViewerPath, "--no-color"};
        if (output == Output::kRecording) {
            arguments.insert(arguments.end(), {"--record", "/dev/null"});
        } else {
            arguments.insert(arguments.end(), {"-o", "/dev/null"});
        }
        if (output == Output::kJson) arguments.push_back("--json");
        if (output == Output::kPage || output == Output::kPageRead) {
            arguments.insert(arguments.end(), {"--ui", "127.0.0.1:0"});
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fSummaryPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) fPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ViewerProcess() {
        Stop();  // a benchmark that gave up early leaves no viewer behind
        unlink(fSummaryPath.c_str());
    }

    // "http://127.0.0.1:PORT/?token=T" as the viewer printed it (it serves the page just
    // after it has published its port); "" when it does not within seconds.
    std::string PageUrl() const {
        static const std::regex kLine("UI at (http://[^\\s]+)");
        for (int i = 0; i < 5000 && fPid > 0; i++) {
            std::ifstream file(fSummaryPath);
            std::stringstream text;
            text << file.rdbuf();
            std::smatch match;
            std::string all = text.str();
            if (std::regex_search(all, match, kLine)) return match[1].str();
            usleep(1000);
        }
        return "";
    }

    // The viewer's port, once it has written it into the area; -1 when it never does.
    port_id WaitForPort() const {
        for (int i = 0; i < 10000 && fPid > 0; i++) {
            port_id port = CAM.data.load()->port.load(std::memory_order_acquire);
            if (port >= 0) return port;
            usleep(1000);
        }
        return -1;
    }

    // Stops the viewer and gives its summary.
    std::string Stop() {
        if (fPid <= 0) return "";
        kill(fPid, SIGINT);
        int status = 0;
        waitpid(fPid, &status, 0);
        fPid = -1;
        std::ifstream file(fSummaryPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    static std::string SummaryPath() {
        return "/tmp/wisp-viewer-bench-" + std::to_string(getpid()) + ".txt";
    }
    pid_t fPid = -1;
    std::string fSummaryPath;
};

// One stream of the page read as a browser does (the events thrown away), on a thread. It
// speaks HTTP on a plain socket and takes what has arrived in reads of up to kPageReadBuffer,
// as a browser's network stack does, rather than a few kilobytes at a time.
class PageReader {
public:
    explicit PageReader(const std::string& url) {
        std::smatch match;
        static const std::regex kUrl("http://(127\\.0\\.0\\.1):([0-9]+)/\\?token=([0-9a-f]+)");
        if (!std::regex_match(url, match, kUrl)) return;
        std::string host = match[1], port = match[2], token = match[3];
        fThread = std::thread([this, host, port, token] {
            int fd = Connect(host, std::stoi(port));
            if (fd < 0) return;
            std::string request = "GET /events?token=" + token + " HTTP/1.1\r\nHost: " + host +
                                  ":" + port + "\r\nAccept: text/event-stream\r\n\r\n";
            if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(request.size())) {
                Receive(fd);
            }
            close(fd);
        });
    }
    // Ends the stream (the viewer's end closes it too); the bytes it read.
    int64_t Stop() {
        fStop.store(true);
        if (fThread.joinable()) fThread.join();
        return fBytes.load();
    }
    ~PageReader() { Stop(); }

private:
    static constexpr size_t kPageReadBuffer = 1 << 20;

    static int Connect(const std::string& host, int port) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Until the server closes the stream, or Stop (a read waits at most a tenth of a second).
    void Receive(int fd) {
        timeval wait = {0, 100000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        std::vector<char> buffer(kPageReadBuffer);
        while (!fStop.load(std::memory_order_relaxed)) {
            ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return;
            if (got > 0) fBytes.fetch_add(got, std::memory_order_relaxed);
        }
    }

    std::thread fThread;
    std::atomic<bool> fStop{false};
    std::atomic<int64_t> fBytes{0};
};

void BM_Viewer_Drain(benchmark::State& state) {
    if (kViewerPath[0] == '\0') {
        state.SkipWithError("built without the viewer");
        return;
    }
    auto output = static_cast<ViewerProcess::Output>(state.range(0));
    ViewerProcess viewer(output);
    port_id port = viewer.WaitForPort();
    if (port < 0) {
        state.SkipWithError("the viewer did not start");
        return;
    }
    std::unique_ptr<PageReader> reader;
    if (output == ViewerProcess::Output::kPageRead) {
        std::string url = viewer.PageUrl();
        if (url.empty()) {
            state.SkipWithError("the viewer printed no page address");
            return;
        }
        reader = std::make_unique<PageReader>(url);
    }
    Senders senders;
    senders.Start([port](const std::string& bytes) {
        return write_port(port, wisp::kTraceMessageCode, bytes.data(), bytes.size()) == B_OK;
    });
    double rate = MeasureSenderRate(state, senders);
    senders.Stop();
    std::string summary = viewer.Stop();
    int64_t streamed = reader ? reader->Stop() : 0;

    // A recording counts messages, the other outputs traces; the line follows the start line.
    std::string expected =
        "\nwisp-view: " + std::to_string(senders.Sent()) +
        (output == ViewerProcess::Output::kRecording ? " messages recorded in /dev/null"
                                                     : " traces received, 0 lost, 0 malformed\n");
    if (summary.find(expected) == std::string::npos) {
        state.SkipWithError(("the viewer's summary does not match what was sent: " + summary +
                             " (sent " + std::to_string(senders.Sent()) + ")")
                                .c_str());
        return;
    }
    if (gRawRate > 0) state.counters["of_raw"] = rate / gRawRate;
    if (output == ViewerProcess::Output::kText) gTextRate = rate;
    // The recording drains at least five times as fast as text output; with the page served,
    // the viewer drains at least 0.8 times as fast.
    if (output != ViewerProcess::Output::kText && output != ViewerProcess::Output::kJson &&
        gTextRate > 0) {
        state.counters["of_text"] = rate / gTextRate;
    }
    if (reader) state.counters["streamed_MB"] = static_cast<double>(streamed) / 1e6;
}
BENCHMARK(BM_Viewer_Drain)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    remove_area_name(wisp::kAreaName);
    remove_runtime_directory();
    return 0;
}
