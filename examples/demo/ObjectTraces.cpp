// Object traces of the support and application kits: status codes, messages, enumeration
// values, structures, the application object, a looper and its handler.
#include "ObjectTraces.h"

#include <AppDefs.h>
#include <Application.h>
#include <Handler.h>
#include <Looper.h>
#include <Entry.h>
#include <Errors.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Rect.h>

namespace demo {

void TraceStatusCodes() {
    for (long status : {static_cast<long>(B_OK), static_cast<long>(B_NO_MEMORY),
                        static_cast<long>(B_ENTRY_NOT_FOUND), -1L, 42L}) {
        WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, status, "a status code");
    }
}

void TraceMessages() {
    BMessage reply(B_REPLY);
    reply.AddString("result", "ok");
    reply.AddInt32("count", 3);

    BMessage request(B_GET_PROPERTY);
    request.AddString("property", "Frame");
    request.AddRect("frame", BRect(10, 20, 310, 220));
    request.AddBool("visible", true);
    request.AddDouble("zoom", 1.25);
    request.AddMessage("reply", &reply);
    entry_ref ref(3, 1234, "notes.txt");
    request.AddRef("refs", &ref);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &request, "a request with a nested reply");
}

void TraceEnumerationsAndStructures() {
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, B_FLOATING_ALL_WINDOW_FEEL, "a window feel");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, B_RGB32, "a colour space");
    rgb_color orange = {255, 165, 0, 255};
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &orange, "a colour");
}

void TraceApplicationObjects() {
    // The application and a new looper come out of their constructors locked by this thread,
    // so their inspectors can read them; a looper that runs needs its lock taken again.
    BApplication app("application/x-vnd.wisp-demo");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &app, "the application object");

    BLooper* looper = new BLooper("demo looper");
    BHandler* handler = new BHandler("demo handler");
    looper->AddHandler(handler);
    looper->Run();  // starts the looper's thread and releases the constructor's lock
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, looper, "a running looper, not locked");
    if (looper->Lock()) {
        WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, looper, "the same looper, locked");
        WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, handler, "one of its handlers");
        looper->RemoveHandler(handler);
        delete handler;
        looper->Quit();  // deletes the looper
    }
}

}  // namespace demo
