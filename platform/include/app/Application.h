// BApplication: the process's one application object, a looper that runs on the thread that
// calls Run (normally the main thread).
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <AppDefs.h>
#include <AppInfo.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Messenger.h>
#include <Point.h>
#include <Rect.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class BMessageRunner;
class BWindow;

class BApplication : public BLooper {
public:
    // The signature must be a MIME type of the "application/" kind, shorter than
    // B_MIME_TYPE_LENGTH; otherwise InitCheck() is B_BAD_VALUE. A second application while
    // be_app exists gets B_ALREADY_RUNNING and leaves be_app alone. The first good one becomes
    // be_app, sets be_app_messenger and creates be_clipboard.
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    virtual ~BApplication();

    status_t InitCheck() const { return fInitError; }

    // Runs the message loop on the calling thread until the application quits, then
    // returns with the lock as the caller held it. ReadyToRun() comes first.
    virtual thread_id Run();
    // Ends Run. Unlike a plain looper the application is not deleted: the code that created
    // it deletes it after Run returns.
    virtual void Quit();
    virtual bool QuitRequested();

    virtual void ReadyToRun();
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();
    virtual void Pulse();
    virtual void AppActivated(bool active);
    virtual void MessageReceived(BMessage* message);
    virtual void DispatchMessage(BMessage* message, BHandler* handler);

    // There is no screen: the cursor is a state that these calls keep.
    void ShowCursor();
    void HideCursor();
    void ObscureCursor();
    bool IsCursorHidden() const;

    // The windows that exist in this application (each window registers itself).
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;
    // Every looper of the process, windows and the application included.
    int32 CountLoopers() const;
    BLooper* LooperAt(int32 index) const;

    // True from construction until ReadyToRun() has returned.
    bool IsLaunching() const;

    // The running application: its main thread (the looper thread once Run has started), the
    // process id as team, no port (-1: messages travel through an in-process queue), the
    // launch flags of a Linux executable (B_MULTIPLE_LAUNCH | B_ARGV_ONLY), the entry of the
    // executable and the signature. Fails with InitCheck() when that is not B_OK.
    status_t GetAppInfo(app_info* info) const;

    // Sends B_PULSE to the application every rate microseconds; 0 stops it.
    void SetPulseRate(bigtime_t rate);

    // Adds "suite/vnd.Be-application" to the looper's suites.
    virtual status_t GetSupportedSuites(BMessage* data);

private:
    friend class BWindow;

    void InitData(const char* signature, status_t* error);
    // The window list, kept for the interface kit's windows.
    void AddWindow(BWindow* window);
    void RemoveWindow(BWindow* window);

    status_t fInitError;
    char fSignature[B_MIME_TYPE_LENGTH];
    thread_id fMainThread;
    entry_ref fExecutable;
    std::atomic<bool> fLaunching;
    std::atomic<bool> fCursorHidden;
    mutable std::mutex fWindowsMutex;
    std::vector<BWindow*> fWindows;
    std::unique_ptr<BMessageRunner> fPulseRunner;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif  // _APPLICATION_H
