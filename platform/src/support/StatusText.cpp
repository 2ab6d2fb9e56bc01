// The platform's texts for status codes: the Linux text for the POSIX range, short texts of
// our own for the platform's codes.
#include <Errors.h>
#include <StatusText.h>

#include <errno.h>
#include <string.h>

namespace {

// Turns a status code into readable text by one of two routes. strerror_status first measures how
// far the code lies from the start of the POSIX range; inside that range the distance is an index
// into kPosixErrnos, and PosixText asks the C library for the wording. Other codes are looked up
// row by row in kStatusTexts, which pairs a code with a fixed string. The tables are constant and
// no state is kept between calls. The caller gets a pointer it must not free, or null for a code
// that neither route knows.
struct StatusText {
    status_t code;
    const char* text;
};

// The search runs from the top and stops at the first match, so row order matters only if two
// names share one value, where the earlier row wins. The blank lines merely group related codes. A
// row for a code within the span of kPosixErrnos would never be reached, because that range is
// answered before this table is searched. Several errno values can end in one row: StatusFromErrno
// maps both ENOSPC and EDQUOT to B_DEVICE_FULL, so both read "No space left on device".
constexpr StatusText kStatusTexts[] = {
    {B_OK, "No error"},
    {B_ERROR, "General system error"},

    {B_NO_MEMORY, "Out of memory"},
    {B_IO_ERROR, "I/O error"},
    {B_PERMISSION_DENIED, "Permission denied"},
    {B_BAD_INDEX, "Index not in range for the data set"},
    {B_BAD_TYPE, "Bad argument type passed to function"},
    {B_BAD_VALUE, "Bad value"},
    {B_MISMATCHED_VALUES, "Mismatched values passed to function"},
    {B_NAME_NOT_FOUND, "Name not found"},
    {B_NAME_IN_USE, "Name in use"},
    {B_TIMED_OUT, "Operation timed out"},
    {B_INTERRUPTED, "Interrupted system call"},
    {B_WOULD_BLOCK, "Operation would block"},
    {B_CANCELED, "Operation canceled"},
    {B_NO_INIT, "Initialization failed"},
    {B_BUSY, "Device busy"},
    {B_NOT_ALLOWED, "Operation not allowed"},

    {B_BAD_SEM_ID, "Bad semaphore ID"},
    {B_NO_MORE_SEMS, "No more semaphores"},
    {B_BAD_THREAD_ID, "Bad thread ID"},
    {B_NO_MORE_THREADS, "No more threads"},
    {B_BAD_THREAD_STATE, "Thread is in an inappropriate state"},
    {B_BAD_TEAM_ID, "Operation on invalid team"},
    {B_NO_MORE_TEAMS, "No more teams"},
    {B_BAD_PORT_ID, "Bad port ID"},
    {B_NO_MORE_PORTS, "No more ports available"},
    {B_BAD_IMAGE_ID, "Bad image ID"},
    {B_BAD_ADDRESS, "Bad address"},
    {B_NOT_AN_EXECUTABLE, "Not an executable"},
    {B_MISSING_LIBRARY, "Missing library"},
    {B_MISSING_SYMBOL, "Symbol not found"},
    {B_DEBUGGER_ALREADY_INSTALLED, "Debugger already installed for this team"},

    {B_BAD_REPLY, "Invalid or unwanted reply"},
    {B_DUPLICATE_REPLY, "Duplicate reply"},
    {B_MESSAGE_TO_SELF, "Can't send message to self"},
    {B_BAD_HANDLER, "Bad handler"},
    {B_ALREADY_RUNNING, "Already running"},
    {B_LAUNCH_FAILED, "Launch failed"},
    {B_AMBIGUOUS_APP_LAUNCH, "Ambiguous app launch"},
    {B_UNKNOWN_MIME_TYPE, "Unknown MIME type"},
    {B_BAD_SCRIPT_SYNTAX, "Bad script syntax"},
    {B_LAUNCH_FAILED_NO_RESOLVE_LINK, "Could not resolve a symbolic link"},
    {B_LAUNCH_FAILED_EXECUTABLE, "File is mistakenly marked as executable"},
    {B_LAUNCH_FAILED_APP_NOT_FOUND, "Application could not be found"},
    {B_LAUNCH_FAILED_APP_IN_TRASH, "Application is in the trash"},
    {B_LAUNCH_FAILED_NO_PREFERRED_APP, "There is no preferred application for this type"},
    {B_LAUNCH_FAILED_FILES_APP_NOT_FOUND, "The application of this file could not be found"},
    {B_BAD_MIME_SNIFFER_RULE, "Bad MIME sniffer rule"},

    {B_STREAM_NOT_FOUND, "Stream not found"},
    {B_SERVER_NOT_FOUND, "Server not found"},
    {B_RESOURCE_NOT_FOUND, "Resource not found"},
    {B_RESOURCE_UNAVAILABLE, "Resource unavailable"},
    {B_BAD_SUBSCRIBER, "Bad subscriber"},
    {B_SUBSCRIBER_NOT_ENTERED, "Subscriber not entered"},
    {B_BUFFER_NOT_AVAILABLE, "Buffer not available"},
    {B_LAST_BUFFER_ERROR, "Last buffer"},
    {B_MEDIA_SYSTEM_FAILURE, "System failure"},
    {B_MEDIA_BAD_NODE, "Bad media node"},
    {B_MEDIA_NODE_BUSY, "Media node busy"},
    {B_MEDIA_BAD_FORMAT, "Bad media format"},
    {B_MEDIA_BAD_BUFFER, "Bad buffer"},
    {B_MEDIA_TOO_MANY_NODES, "Too many nodes"},
    {B_MEDIA_TOO_MANY_BUFFERS, "Too many buffers"},
    {B_MEDIA_NODE_ALREADY_EXISTS, "Media node already exists"},
    {B_MEDIA_BUFFER_ALREADY_EXISTS, "Buffer already exists"},
    {B_MEDIA_CANNOT_SEEK, "Cannot seek"},
    {B_MEDIA_CANNOT_CHANGE_RUN_MODE, "Cannot change run mode"},
    {B_MEDIA_APP_ALREADY_REGISTERED, "Application already registered"},
    {B_MEDIA_APP_NOT_REGISTERED, "Application not registered"},
    {B_MEDIA_CANNOT_RECLAIM_BUFFERS, "Cannot reclaim buffers"},
    {B_MEDIA_BUFFERS_NOT_RECLAIMED, "Buffers not reclaimed"},
    {B_MEDIA_TIME_SOURCE_STOPPED, "Time source stopped"},
    {B_MEDIA_TIME_SOURCE_BUSY, "Time source busy"},
    {B_MEDIA_BAD_SOURCE, "Bad source"},
    {B_MEDIA_BAD_DESTINATION, "Bad destination"},
    {B_MEDIA_ALREADY_CONNECTED, "Already connected"},
    {B_MEDIA_NOT_CONNECTED, "Not connected"},
    {B_MEDIA_BAD_CLIP_FORMAT, "Bad clipping format"},
    {B_MEDIA_ADDON_FAILED, "Media add-on failed"},
    {B_MEDIA_ADDON_DISABLED, "Media add-on disabled"},
    {B_MEDIA_CHANGE_IN_PROGRESS, "Change in progress"},
    {B_MEDIA_STALE_CHANGE_COUNT, "Stale change count"},
    {B_MEDIA_ADDON_RESTRICTED, "Media add-on restricted"},
    {B_MEDIA_NO_HANDLER, "No handler"},
    {B_MEDIA_DUPLICATE_FORMAT, "Duplicate format"},
    {B_MEDIA_REALTIME_DISABLED, "Real-time disabled"},
    {B_MEDIA_REALTIME_UNAVAILABLE, "Real-time unavailable"},

    {B_NO_TRANSLATOR, "No translator found"},
    {B_ILLEGAL_DATA, "Illegal data"},

    {B_BAD_INSTRUMENT, "Bad instrument"},
    {B_BAD_MIDI_DATA, "Bad MIDI data"},
    {B_ALREADY_PAUSED, "Already paused"},
    {B_ALREADY_RESUMED, "Already resumed"},
    {B_NO_SONG_PLAYING, "No song playing"},
    {B_TOO_MANY_SONGS_PLAYING, "Too many songs playing"},

    {B_FILE_ERROR, "Bad file descriptor"},
    {B_FILE_NOT_FOUND, "File not found"},
    {B_FILE_EXISTS, "File exists"},
    {B_ENTRY_NOT_FOUND, "No such file or directory"},
    {B_NAME_TOO_LONG, "File name too long"},
    {B_NOT_A_DIRECTORY, "Not a directory"},
    {B_DIRECTORY_NOT_EMPTY, "Directory not empty"},
    {B_DEVICE_FULL, "No space left on device"},
    {B_READ_ONLY_DEVICE, "Read-only file system"},
    {B_IS_A_DIRECTORY, "Is a directory"},
    {B_NO_MORE_FDS, "Too many open files"},
    {B_CROSS_DEVICE_LINK, "Cross-device link"},
    {B_LINK_LIMIT, "Too many symbolic links"},
    {B_BUSTED_PIPE, "Broken pipe"},
    {B_UNSUPPORTED, "Operation not supported"},
    {B_PARTITION_TOO_SMALL, "Partition too small to contain file system"},

    {B_MAIL_NO_DAEMON, "No mail daemon"},
    {B_MAIL_UNKNOWN_USER, "Unknown mail user"},
    {B_MAIL_WRONG_PASSWORD, "Wrong password"},
    {B_MAIL_UNKNOWN_HOST, "Mail host unknown"},
    {B_MAIL_ACCESS_ERROR, "Mail access error"},
    {B_MAIL_UNKNOWN_FIELD, "Unknown mail field"},
    {B_MAIL_NO_RECIPIENT, "No mail recipient"},
    {B_MAIL_INVALID_MAIL, "Invalid mail"},

    {B_NO_PRINT_SERVER, "No print server"},

    {B_DEV_INVALID_IOCTL, "Invalid device ioctl"},
    {B_DEV_NO_MEMORY, "Device out of memory"},
    {B_DEV_BAD_DRIVE_NUM, "Bad drive number"},
    {B_DEV_NO_MEDIA, "No media present"},
    {B_DEV_UNREADABLE, "Device unreadable"},
    {B_DEV_FORMAT_ERROR, "Device format error"},
    {B_DEV_TIMEOUT, "Device timeout"},
    {B_DEV_RECALIBRATE_ERROR, "Device recalibrate error"},
    {B_DEV_SEEK_ERROR, "Device seek error"},
    {B_DEV_ID_ERROR, "Device ID error"},
    {B_DEV_READ_ERROR, "Device read error"},
    {B_DEV_WRITE_ERROR, "Device write error"},
    {B_DEV_NOT_READY, "Device not ready"},
    {B_DEV_MEDIA_CHANGED, "Device media changed"},
    {B_DEV_MEDIA_CHANGE_REQUESTED, "Device media change requested"},
    {B_DEV_RESOURCE_CONFLICT, "Device resource conflict"},
    {B_DEV_CONFIGURATION_ERROR, "Device configuration error"},
    {B_DEV_DISABLED_BY_USER, "Device disabled by user"},
    {B_DEV_DOOR_OPEN, "Device door open"},
};

// The POSIX codes from B_POSIX_ERROR_BASE + 1 on, in order, as Linux errno values; 0 for
// the two that Linux lacks, which have texts of their own.
constexpr int kPosixErrnos[] = {
    E2BIG, ECHILD, EDEADLK, EFBIG, EMLINK, ENFILE, ENODEV, ENOLCK, ENOSYS, ENOTTY, ENXIO,
    ESPIPE, ESRCH, 0 /* EFPOS */, 0 /* ESIGPARM */, EDOM, ERANGE, EPROTOTYPE, EPROTONOSUPPORT,
    EPFNOSUPPORT, EAFNOSUPPORT, EADDRINUSE, EADDRNOTAVAIL, ENETDOWN, ENETUNREACH, ENETRESET,
    ECONNABORTED, ECONNRESET, EISCONN, ENOTCONN, ESHUTDOWN, ECONNREFUSED, EHOSTUNREACH,
    ENOPROTOOPT, ENOBUFS, EINPROGRESS, EALREADY, EILSEQ, ENOMSG, ESTALE, EOVERFLOW, EMSGSIZE,
    EOPNOTSUPP, ENOTSOCK};
// Taken from the array, 44 entries now, so the range check in strerror_status follows when a code
// is appended. An entry put in or left out in the middle shifts the texts of the codes after it
// and breaks the match with ErrnoStatus.cpp, where Posix(n) corresponds to index n - 1 here.
constexpr int kPosixCount = static_cast<int>(sizeof(kPosixErrnos) / sizeof(kPosixErrnos[0]));
// Index of the EFPOS placeholder, the fourteenth entry, hence the code B_POSIX_ERROR_BASE + 14. It
// has to move along with that entry if the array changes, or the two texts for the placeholders
// come out wrong.
constexpr int kFilePositionIndex = 13;

// The index must already lie in 0 to kPosixCount - 1, as nothing is checked here; strerror_status
// does that before calling.
const char* PosixText(int index) {
    // The string belongs to the C library, and the C standard lets a later strerror call overwrite
    // it, so a caller that wants to keep the text should copy it. Its wording can also follow the
    // locale of the process, unlike the fixed strings in kStatusTexts.
    if (kPosixErrnos[index] != 0) return strerror(kPosixErrnos[index]);
    // Only the two zero entries get this far: index 13 gives the file position text and index 14,
    // the ESIGPARM placeholder, the other. A third zero entry would also be reported as a signal
    // parameter error unless it got a case of its own.
    return index == kFilePositionIndex ? "File position error" : "Signal parameter error";
}

}  // namespace

// Undoes the numbering of StatusFromErrno for the POSIX range: EDOM becomes Posix(16) there, the
// distance here is 15, and entry 15 is EDOM again. Codes with a name of their own, such as
// B_PERMISSION_DENIED for EACCES, take their text from kStatusTexts instead.
const char* strerror_status(status_t status) {
    // The distance is taken in 64 bits: from a large positive status it overflows int32.
    int64 posixIndex = static_cast<int64>(status) - (B_POSIX_ERROR_BASE + 1);
    // B_POSIX_ERROR_BASE itself gives -1 and the first code after the last entry gives 44, so both
    // go on to the table search. The narrowing to int loses nothing once the value is known to be
    // within 0 to 43.
    if (posixIndex >= 0 && posixIndex < kPosixCount) return PosixText(static_cast<int>(posixIndex));
    for (const StatusText& row : kStatusTexts) {
        if (row.code == status) return row.text;
    }
    // Null rather than a default text lets the caller tell an unknown code apart, so the result
    // must be tested before it is printed.
    return nullptr;
}
