// BApplication: be_app, the application's record, the window list and the loop on the
// caller's thread.
#include <Application.h>
#include <Clipboard.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Roster.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/LooperRegistry.h"
#include "app/SupportedSuites.h"
#include "app/ThreadIds.h"

// Sets up the process-wide application object and routes its messages to hooks. Both constructors
// end in InitData, which checks the signature, records the thread and executable, and publishes
// be_app, be_app_messenger and be_clipboard only on success. Run then enters the loop on the
// caller's thread, where DispatchMessage turns the application's own command codes into hook
// calls. The destructor withdraws the globals if this object published them.
BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

constexpr char kSignaturePrefix[] = "application/";
// A Linux executable may be started any number of times and is given its arguments only.
constexpr uint32 kExecutableFlags = B_MULTIPLE_LAUNCH | B_ARGV_ONLY;

// The prefix is compared without regard to case and must be followed by at least one character.
// With the 12 characters of "application/", accepted lengths run from 13 to 255, so an accepted
// signature fits fSignature with its terminating zero.
bool IsApplicationSignature(const char* signature) {
    if (signature == NULL) return false;
    const size_t length = strlen(signature);
    const size_t prefix = sizeof(kSignaturePrefix) - 1;
    return length > prefix && length < B_MIME_TYPE_LENGTH &&
           strncasecmp(signature, kSignaturePrefix, prefix) == 0;
}

// Copies at most B_MIME_TYPE_LENGTH - 1 bytes and terminates the copy.
void CopySignature(char (&to)[B_MIME_TYPE_LENGTH], const char* from) {
    const size_t length = strnlen(from, B_MIME_TYPE_LENGTH - 1);
    memcpy(to, from, length);
    to[length] = '\0';
}

// The running executable: the device and inode of its directory, and its leaf name.
entry_ref ExecutableRef() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so one byte is held back for the one written below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return entry_ref();
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    if (slash == NULL) return entry_ref();
    // For /usr/bin/app the directory is /usr/bin; for /app the slash is the first character, and
    // keeping it gives / instead of an empty path.
    const std::string directory(path, slash == path ? 1 : slash - path);
    struct stat info;
    if (stat(directory.c_str(), &info) != 0) return entry_ref();
    return entry_ref(static_cast<int32>(info.st_dev), static_cast<int64>(info.st_ino), slash + 1);
}

}  // namespace

BApplication::BApplication(const char* signature) : BLooper(signature) {
    InitData(signature, NULL);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature) {
    InitData(signature, error);
}

// The order matters: the caller's error is written before the early return, and the globals are
// set only after it. A second application therefore gets B_ALREADY_RUNNING and leaves the first
// one's globals in place.
void BApplication::InitData(const char* signature, status_t* error) {
    fInitError = B_OK;
    fSignature[0] = '\0';
    if (signature != NULL) {
        CopySignature(fSignature, signature);
    }
    fMainThread = app_internal::CurrentThread();
    fExecutable = ExecutableRef();
    fLaunching = true;
    fCursorHidden = false;

    if (!IsApplicationSignature(signature)) {
        fprintf(stderr, "bad signature (%s), must begin with \"application/\"\n",
                signature != NULL ? signature : "NULL");
        fInitError = B_BAD_VALUE;
    } else if (be_app != NULL) {
        fInitError = B_ALREADY_RUNNING;
    }
    if (error != NULL) *error = fInitError;
    if (fInitError != B_OK) return;

    be_app = this;
    be_app_messenger = BMessenger(NULL, this);
    be_clipboard = new BClipboard("system");
}

// The pulse runner goes first, while its target still exists. The test keeps an object that failed
// to initialise from clearing the globals of the running application.
BApplication::~BApplication() {
    fPulseRunner.reset();
    if (be_app == this) {
        delete be_clipboard;
        be_clipboard = NULL;
        be_app_messenger = BMessenger();
        be_app = NULL;
    }
}

// An initialisation error comes back in place of a thread id. The function passed to the looper
// calls ReadyToRun while IsLaunching is still true, and clears the flag afterwards.
thread_id BApplication::Run() {
    if (fInitError != B_OK) return fInitError;
    return RunOnCallingThread([this] {
        ReadyToRun();
        fLaunching = false;
    });
}

void BApplication::Quit() { StopLoop(false); }

bool BApplication::QuitRequested() { return true; }

void BApplication::ReadyToRun() {}

void BApplication::ArgvReceived(int32, char**) {}

void BApplication::RefsReceived(BMessage*) {}

void BApplication::AboutRequested() {}

void BApplication::Pulse() {}

void BApplication::AppActivated(bool) {}

void BApplication::MessageReceived(BMessage* message) { BLooper::MessageReceived(message); }

void BApplication::DispatchMessage(BMessage* message, BHandler* handler) {
    // Messages for other handlers, like codes not listed below, go on to BLooper.
    if (handler != this) return BLooper::DispatchMessage(message, handler);
    switch (message->what) {
        case app_internal::kReadyToRun:
            ReadyToRun();
            fLaunching = false;
            break;
        case app_internal::kArgvReceived: {
            std::vector<char*> argv;
            const char* argument;
            // The vector's size is also the index of the next argument, so the search ends at the
            // first index without a string.
            while (message->FindString("argv", argv.size(), &argument) == B_OK) {
                argv.push_back(const_cast<char*>(argument));
            }
            if (!argv.empty()) {
                // argc is taken before the closing NULL is added: two arguments give an argc of 2
                // and an array of three pointers.
                const int32 argc = static_cast<int32>(argv.size());
                argv.push_back(NULL);
                ArgvReceived(argc, argv.data());
            }
            break;
        }
        case app_internal::kRefsReceived:
            RefsReceived(message);
            break;
        case app_internal::kAboutRequested:
            AboutRequested();
            break;
        case app_internal::kPulse:
            Pulse();
            break;
        case app_internal::kAppActivated: {
            bool active = true;
            message->FindBool("active", &active);
            AppActivated(active);
            break;
        }
        default:
            BLooper::DispatchMessage(message, handler);
    }
}

void BApplication::ShowCursor() { fCursorHidden = false; }

void BApplication::HideCursor() { fCursorHidden = true; }

void BApplication::ObscureCursor() {}

bool BApplication::IsCursorHidden() const { return fCursorHidden; }

int32 BApplication::CountWindows() const {
    std::lock_guard<std::mutex> guard(fWindowsMutex);
    return static_cast<int32>(fWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const {
    std::lock_guard<std::mutex> guard(fWindowsMutex);
    // The bounds test and the access share one lock, so the list cannot shrink between them.
    if (index < 0 || static_cast<size_t>(index) >= fWindows.size()) return NULL;
    return fWindows[index];
}

void BApplication::AddWindow(BWindow* window) {
    std::lock_guard<std::mutex> guard(fWindowsMutex);
    if (window != NULL && std::find(fWindows.begin(), fWindows.end(), window) == fWindows.end()) {
        fWindows.push_back(window);
    }
}

void BApplication::RemoveWindow(BWindow* window) {
    std::lock_guard<std::mutex> guard(fWindowsMutex);
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}

int32 BApplication::CountLoopers() const { return app_internal::LooperRegistry::Count(); }

BLooper* BApplication::LooperAt(int32 index) const {
    return app_internal::LooperRegistry::At(index);
}

bool BApplication::IsLaunching() const { return fLaunching; }

status_t BApplication::GetAppInfo(app_info* info) const {
    if (info == NULL) return B_BAD_VALUE;
    if (fInitError != B_OK) return fInitError;
    const thread_id looperThread = Thread();
    // While the looper reports no thread (a negative id), the thread that constructed the
    // application stands in.
    info->thread = looperThread >= 0 ? looperThread : fMainThread;
    info->team = app_internal::CurrentTeam();
    info->port = -1;
    info->flags = kExecutableFlags;
    info->ref = fExecutable;
    CopySignature(info->signature, fSignature);
    return B_OK;
}

void BApplication::SetPulseRate(bigtime_t rate) {
    // The old runner goes first, so a new rate replaces it and a rate of zero or less just stops
    // the pulses.
    fPulseRunner.reset();
    if (rate <= 0) return;
    BMessage pulse(app_internal::kPulse);
    fPulseRunner.reset(new BMessageRunner(BMessenger(NULL, this), &pulse, rate));
}

status_t BApplication::GetSupportedSuites(BMessage* data) {
    // The application's suite is added before the looper's; a failure here is returned without
    // asking the looper.
    status_t status = app_internal::AddSuite(data, app_internal::Suite::kApplication);
    return status == B_OK ? BLooper::GetSupportedSuites(data) : status;
}
