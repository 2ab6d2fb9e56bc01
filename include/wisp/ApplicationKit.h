// The inspectors of the application kit and their object traces.
#ifndef WISP_APPLICATION_KIT_H
#define WISP_APPLICATION_KIT_H

#include <Application.h>
#include <Clipboard.h>
#include <Flattenable.h>
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <PropertyInfo.h>
#include <Roster.h>
#include <String.h>
#include <wisp/TraceObject.h>

// ---- Messages ------------------------------------------------------------------------------

// Appends the dump of a message: its header line at level indent, one table row per item of
// every field one level deeper, nested messages recursively (while indent is 9 or less), data
// that does not fit its type as a hex dump. The header shows name (the field holding a nested
// message, "" at the top) and the position "[index of count]" (1 and 1 at the top).
void Inspect_BMessage(BString& out, const BMessage* message, long indent, const char* name,
                      long index, long count);

// "Inspecting a BMessage:\n\n", then the dump at level 0 with the name "" as [1 of 1].
WISP_DECLARE_TRACE_OBJECT(BMessage*);

// ---- Handlers, loopers and the other application-kit objects -------------------------------

// Each appends a header line "[T object, ptr=<address>]" at level indent after prefix, then one
// line per property one level deeper; a NULL object gives "The T was NULL" (with a full stop
// for the handler, the invoker and the looper). The looper, the application and the clipboard
// are read only by a thread that holds their lock; for any other thread the only line after
// the header says that the lock is needed. No inspector takes or releases a lock.

// Name= and the handler's suites message (or the failed query, at the header's level).
void Inspect_BHandler(BString& out, BHandler* handler, long indent, const char* prefix);
// Message (dumped) or Message= NULL, Command=, IsTargetLocal=, Timeout=. A NULL invoker gives
// only its NULL line, at level indent and without a header.
void Inspect_BInvoker(BString& out, BInvoker* invoker, long indent, const char* prefix);
// CountHandlers=, CountLocks=, CountLockRequests=, IsLocked=, Team=, Thread=.
void Inspect_BLooper(BString& out, BLooper* looper, long indent, const char* prefix);
// The app_info of GetAppInfo, IsLaunching=, IsCursorHidden=, CountWindows=.
void Inspect_BApplication(BString& out, BApplication* application, long indent, const char* prefix);
// The data message (dumped), LocalCount=, SystemCount=, IsLocked=, Name=.
void Inspect_BClipboard(BString& out, BClipboard* clipboard, long indent, const char* prefix);
// Command=, FiltersAnyCommand=, the looper's name, the delivery and the source.
void Inspect_BMessageFilter(BString& out, BMessageFilter* filter, long indent, const char* prefix);
// CountMessages=, IsEmpty= (1 or 0).
void Inspect_BMessageQueue(BString& out, BMessageQueue* queue, long indent, const char* prefix);
// InitCheck= (a failure ends the dump), then GetInfo: interval and count.
void Inspect_BMessageRunner(BString& out, BMessageRunner* runner, long indent, const char* prefix);
// IsValid=, the names of the target handler and looper, IsTargetLocal=, Team=.
void Inspect_BMessenger(BString& out, BMessenger* messenger, long indent, const char* prefix);
// FlattenedSize=, IsFixedSize= (1 or 0), TypeCode= (the number).
void Inspect_BFlattenable(BString& out, BFlattenable* flattenable, long indent, const char* prefix);
// The active application's app_info, then the recent documents and folders (one message).
void Inspect_BRoster(BString& out, BRoster* roster, long indent, const char* prefix);
// The header alone.
void Inspect_BPropertyInfo(BString& out, BPropertyInfo* propertyInfo, long indent,
                           const char* prefix);

// "Inspecting a T:\n", then the inspector's dump at level 0 after an empty line.
WISP_DECLARE_TRACE_OBJECT(BApplication*);
WISP_DECLARE_TRACE_OBJECT(BClipboard*);
WISP_DECLARE_TRACE_OBJECT(BFlattenable*);
WISP_DECLARE_TRACE_OBJECT(BHandler*);
WISP_DECLARE_TRACE_OBJECT(BInvoker*);
WISP_DECLARE_TRACE_OBJECT(BLooper*);
WISP_DECLARE_TRACE_OBJECT(BMessageFilter*);
WISP_DECLARE_TRACE_OBJECT(BMessageQueue*);
WISP_DECLARE_TRACE_OBJECT(BMessageRunner*);
WISP_DECLARE_TRACE_OBJECT(BMessenger*);
WISP_DECLARE_TRACE_OBJECT(BPropertyInfo*);
WISP_DECLARE_TRACE_OBJECT(BRoster*);

#endif  // WISP_APPLICATION_KIT_H
