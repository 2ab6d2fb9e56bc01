// Status codes: their names by range, the status line of failed accessors, and status traces.
#include <Errors.h>
#include <StatusText.h>
#include <wisp/Codes.h>
#include <wisp/TraceObject.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

// Consecutive codes from `first` on, named in order of value.
struct StatusRange {
    // The lowest code of the range, the one that names[0] stands for; names[i] belongs to first +
    // i.
    int32 first;
    const char* const* names;
    // The number of names, so the last code covered is first + count - 1.
    int32 count;
};

// In this and the tables below, the place of a name is its code's distance from the start of the
// range. B_BAD_VALUE is at index 5, for B_GENERAL_ERROR_BASE + 5. A name left out or put in the
// wrong place would misname the codes after it.
constexpr const char* kGeneralNames[] = {
    "B_NO_MEMORY", "B_IO_ERROR", "B_PERMISSION_DENIED", "B_BAD_INDEX", "B_BAD_TYPE",
    "B_BAD_VALUE", "B_MISMATCHED_VALUES", "B_NAME_NOT_FOUND", "B_NAME_IN_USE", "B_TIMED_OUT",
    "B_INTERRUPTED", "B_WOULD_BLOCK", "B_CANCELED", "B_NO_INIT", "B_BUSY", "B_NOT_ALLOWED"};
// The system errors are numbered in blocks 0x100 apart with few codes in each, so each block has a
// table of its own instead of one long table full of gaps.
constexpr const char* kSemaphoreNames[] = {"B_BAD_SEM_ID", "B_NO_MORE_SEMS"};
// Threads and teams share a block: B_BAD_TEAM_ID, at index 3, is B_OS_ERROR_BASE + 0x103.
constexpr const char* kThreadNames[] = {"B_BAD_THREAD_ID", "B_NO_MORE_THREADS",
                                        "B_BAD_THREAD_STATE", "B_BAD_TEAM_ID", "B_NO_MORE_TEAMS"};
constexpr const char* kPortNames[] = {"B_BAD_PORT_ID", "B_NO_MORE_PORTS"};
constexpr const char* kImageNames[] = {"B_BAD_IMAGE_ID", "B_BAD_ADDRESS", "B_NOT_AN_EXECUTABLE",
                                       "B_MISSING_LIBRARY", "B_MISSING_SYMBOL"};
constexpr const char* kDebuggerNames[] = {"B_DEBUGGER_ALREADY_INSTALLED"};
constexpr const char* kApplicationNames[] = {
    "B_BAD_REPLY", "B_DUPLICATE_REPLY", "B_MESSAGE_TO_SELF", "B_BAD_HANDLER",
    "B_ALREADY_RUNNING", "B_LAUNCH_FAILED", "B_AMBIGUOUS_APP_LAUNCH", "B_UNKNOWN_MIME_TYPE",
    "B_BAD_SCRIPT_SYNTAX", "B_LAUNCH_FAILED_NO_RESOLVE_LINK", "B_LAUNCH_FAILED_EXECUTABLE",
    "B_LAUNCH_FAILED_APP_NOT_FOUND", "B_LAUNCH_FAILED_APP_IN_TRASH",
    "B_LAUNCH_FAILED_NO_PREFERRED_APP", "B_LAUNCH_FAILED_FILES_APP_NOT_FOUND",
    "B_BAD_MIME_SNIFFER_RULE"};
constexpr const char* kStreamNames[] = {
    "B_STREAM_NOT_FOUND", "B_SERVER_NOT_FOUND", "B_RESOURCE_NOT_FOUND",
    "B_RESOURCE_UNAVAILABLE", "B_BAD_SUBSCRIBER", "B_SUBSCRIBER_NOT_ENTERED",
    "B_BUFFER_NOT_AVAILABLE", "B_LAST_BUFFER_ERROR"};
// These codes start 0x100 above the stream errors in the media space, so the two tables must stay
// apart.
constexpr const char* kMediaNames[] = {
    "B_MEDIA_SYSTEM_FAILURE", "B_MEDIA_BAD_NODE", "B_MEDIA_NODE_BUSY", "B_MEDIA_BAD_FORMAT",
    "B_MEDIA_BAD_BUFFER", "B_MEDIA_TOO_MANY_NODES", "B_MEDIA_TOO_MANY_BUFFERS",
    "B_MEDIA_NODE_ALREADY_EXISTS", "B_MEDIA_BUFFER_ALREADY_EXISTS", "B_MEDIA_CANNOT_SEEK",
    "B_MEDIA_CANNOT_CHANGE_RUN_MODE", "B_MEDIA_APP_ALREADY_REGISTERED",
    "B_MEDIA_APP_NOT_REGISTERED", "B_MEDIA_CANNOT_RECLAIM_BUFFERS",
    "B_MEDIA_BUFFERS_NOT_RECLAIMED", "B_MEDIA_TIME_SOURCE_STOPPED", "B_MEDIA_TIME_SOURCE_BUSY",
    "B_MEDIA_BAD_SOURCE", "B_MEDIA_BAD_DESTINATION", "B_MEDIA_ALREADY_CONNECTED",
    "B_MEDIA_NOT_CONNECTED", "B_MEDIA_BAD_CLIP_FORMAT", "B_MEDIA_ADDON_FAILED",
    "B_MEDIA_ADDON_DISABLED", "B_MEDIA_CHANGE_IN_PROGRESS", "B_MEDIA_STALE_CHANGE_COUNT",
    "B_MEDIA_ADDON_RESTRICTED", "B_MEDIA_NO_HANDLER", "B_MEDIA_DUPLICATE_FORMAT",
    "B_MEDIA_REALTIME_DISABLED", "B_MEDIA_REALTIME_UNAVAILABLE"};
constexpr const char* kTranslationNames[] = {"B_NO_TRANSLATOR", "B_ILLEGAL_DATA"};
// The MIDI names start at B_MIDI_ERROR_BASE + 0x100, not at the base itself, so the codes below
// that offset find no name.
constexpr const char* kMidiNames[] = {"B_BAD_INSTRUMENT", "B_BAD_MIDI_DATA", "B_ALREADY_PAUSED",
                                      "B_ALREADY_RESUMED", "B_NO_SONG_PLAYING",
                                      "B_TOO_MANY_SONGS_PLAYING"};
constexpr const char* kStorageNames[] = {
    "B_FILE_ERROR", "B_FILE_NOT_FOUND", "B_FILE_EXISTS", "B_ENTRY_NOT_FOUND",
    "B_NAME_TOO_LONG", "B_NOT_A_DIRECTORY", "B_DIRECTORY_NOT_EMPTY", "B_DEVICE_FULL",
    "B_READ_ONLY_DEVICE", "B_IS_A_DIRECTORY", "B_NO_MORE_FDS", "B_CROSS_DEVICE_LINK",
    "B_LINK_LIMIT", "B_BUSTED_PIPE", "B_UNSUPPORTED", "B_PARTITION_TOO_SMALL"};
// This table starts one above its base: E2BIG is B_POSIX_ERROR_BASE + 1, and the base itself has
// no name.
constexpr const char* kPosixNames[] = {
    "E2BIG", "ECHILD", "EDEADLK", "EFBIG", "EMLINK", "ENFILE", "ENODEV", "ENOLCK", "ENOSYS",
    "ENOTTY", "ENXIO", "ESPIPE", "ESRCH", "EFPOS", "ESIGPARM", "EDOM", "ERANGE", "EPROTOTYPE",
    "EPROTONOSUPPORT", "EPFNOSUPPORT", "EAFNOSUPPORT", "EADDRINUSE", "EADDRNOTAVAIL",
    "ENETDOWN", "ENETUNREACH", "ENETRESET", "ECONNABORTED", "ECONNRESET", "EISCONN",
    "ENOTCONN", "ESHUTDOWN", "ECONNREFUSED", "EHOSTUNREACH", "ENOPROTOOPT", "ENOBUFS",
    "EINPROGRESS", "EALREADY", "EILSEQ", "ENOMSG", "ESTALE", "EOVERFLOW", "EMSGSIZE",
    "EOPNOTSUPP", "ENOTSOCK"};
constexpr const char* kMailNames[] = {
    "B_MAIL_NO_DAEMON", "B_MAIL_UNKNOWN_USER", "B_MAIL_WRONG_PASSWORD", "B_MAIL_UNKNOWN_HOST",
    "B_MAIL_ACCESS_ERROR", "B_MAIL_UNKNOWN_FIELD", "B_MAIL_NO_RECIPIENT", "B_MAIL_INVALID_MAIL"};
constexpr const char* kPrintNames[] = {"B_NO_PRINT_SERVER"};
constexpr const char* kDeviceNames[] = {
    "B_DEV_INVALID_IOCTL", "B_DEV_NO_MEMORY", "B_DEV_BAD_DRIVE_NUM", "B_DEV_NO_MEDIA",
    "B_DEV_UNREADABLE", "B_DEV_FORMAT_ERROR", "B_DEV_TIMEOUT", "B_DEV_RECALIBRATE_ERROR",
    "B_DEV_SEEK_ERROR", "B_DEV_ID_ERROR", "B_DEV_READ_ERROR", "B_DEV_WRITE_ERROR",
    "B_DEV_NOT_READY", "B_DEV_MEDIA_CHANGED", "B_DEV_MEDIA_CHANGE_REQUESTED",
    "B_DEV_RESOURCE_CONFLICT", "B_DEV_CONFIGURATION_ERROR", "B_DEV_DISABLED_BY_USER",
    "B_DEV_DOOR_OPEN"};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when a
// name is added. Only a pointer to the names is kept, so the table must outlive the range, as the
// constants above do.
template <size_t N>
constexpr StatusRange Range(int32 first, const char* const (&names)[N]) {
    return {first, names, static_cast<int32>(N)};
}

// The named ranges of the error space, in ascending order; codes between them have no name.
constexpr StatusRange kStatusRanges[] = {
    Range(B_GENERAL_ERROR_BASE, kGeneralNames),
    Range(B_OS_ERROR_BASE, kSemaphoreNames),
    Range(B_OS_ERROR_BASE + 0x100, kThreadNames),
    Range(B_OS_ERROR_BASE + 0x200, kPortNames),
    Range(B_OS_ERROR_BASE + 0x300, kImageNames),
    Range(B_OS_ERROR_BASE + 0x400, kDebuggerNames),
    Range(B_APP_ERROR_BASE, kApplicationNames),
    Range(B_MEDIA_ERROR_BASE, kStreamNames),
    Range(B_MEDIA_ERROR_BASE + 0x100, kMediaNames),
    Range(B_TRANSLATION_ERROR_BASE, kTranslationNames),
    Range(B_MIDI_ERROR_BASE + 0x100, kMidiNames),
    Range(B_STORAGE_ERROR_BASE, kStorageNames),
    Range(B_POSIX_ERROR_BASE + 1, kPosixNames),
    Range(B_MAIL_ERROR_BASE, kMailNames),
    Range(B_PRINT_ERROR_BASE, kPrintNames),
    Range(B_DEVICE_ERROR_BASE, kDeviceNames),
};

// The name of a status, or NULL for a code of the error space that has none.
const char* StatusName(int32 status) {
    // The system's error space ends at B_ERRORS_END, and what lies above it is B_OK (0), B_ERROR
    // (-1) or a code of an application's own. A positive 7, for example, is called
    // developer-defined. These cases return here, without a search of the tables.
    if (status > B_ERRORS_END) {
        if (status == B_OK) return "B_OK";
        if (status == B_ERROR) return "B_ERROR";
        return "Developer-defined status code";
    }
    for (const StatusRange& range : kStatusRanges) {
        // 64-bit arithmetic: the distance from the first code may exceed int32.
        int64 index = static_cast<int64>(status) - range.first;
        // A code below the range gives a negative index and one past its names an index of count
        // or more. With the 16 general names, base + 5 gives B_BAD_VALUE, while base + 16 fits
        // neither this range nor a later one and ends with a null result.
        if (index >= 0 && index < range.count) return range.names[index];
    }
    return nullptr;
}

}  // namespace

// Writes one whole line: indentation, prefix, the code in decimal and hexadecimal, then its name
// and the system's text where there are any. A caller that has already written a label passes
// level 0 to continue on the same line. The code -1 gives "(-1 or ", its hexadecimal form, and
// "B_ERROR".
void GetStatusTDescription(BString& out, long status, long indent, const char* prefix) {
    // A status is a 32-bit status_t whatever the width of long.
    const int32 code = static_cast<int32>(static_cast<uint32>(status));
    // A 64-bit long has at most 16 hexadecimal digits; with a 0x in front and the closing zero
    // that makes 19 bytes, within the 20 here.
    char hex[20];
    GetHexString(hex, static_cast<long>(code));
    wisp::AppendIndentation(out, indent);
    out << prefix << "(" << static_cast<long>(code) << " or " << hex << ") ";
    // StatusName gives null for a code in a gap between the ranges. The text below is asked for
    // whether or not a name was found.
    if (const char* name = StatusName(code)) out << name;
    if (const char* text = strerror_status(code)) out << ", " << text;
    out << g_pNewline;
}

// The traced type is long, as in the first value parameter of GetStatusTDescription; the 0 and the
// label serve as its level and prefix.
WISP_DEFINE_TRACE_OBJECT(long, "Inspecting a status_t:\n", GetStatusTDescription, 0, "status_t= ")
