// Private names of this platform layer on Linux. Areas and ports of one user live in a
// namespace chosen by the environment variable WISP_NAMESPACE (unset or empty: the default),
// so that tests running in parallel, and a person's own viewer, never see each other.
#ifndef _WISP_NAMESPACE_H
#define _WISP_NAMESPACE_H

#include <SupportDefs.h>

// The namespace in force now, as read from the environment ("" for the default).
const char* wisp_namespace(void);

// The per-user runtime directory of the namespace that holds the port sockets, created with
// mode 0700 when missing; NULL when it exists but is not the user's own private directory.
// The directory is <base>/wisp-<uid> for the default namespace and <base>/wisp-<uid>-<namespace>
// otherwise, every byte of the namespace outside [A-Za-z0-9._-] escaped as %XX. The base is
// the user's private runtime directory ($XDG_RUNTIME_DIR, else /run/user/<uid>, when it is a
// directory of the user's own that no one else can open), which then also holds the objects of
// the areas and rings as files; else /tmp, the objects then being in /dev/shm. The text stays
// valid until the calling thread calls this again.
const char* wisp_runtime_directory(void);

// Why the runtime directory of the current namespace, or the object of the named area (NULL:
// none), is refused: its path, kind, owner and mode, and what to do about it. B_OK with the
// text; B_ENTRY_NOT_FOUND when neither is refused (or exists).
status_t wisp_describe_refusal(const char* areaName, char* text, size_t textSize);

// Writes the name of the shared memory object behind the named area of the current namespace
// ("/wisp-<uid>[-<namespace>]:<area name>", escaped like the directory) into the buffer:
// B_OK, B_NAME_TOO_LONG when the buffer is too small, B_BAD_VALUE for a NULL text.
status_t wisp_area_object_name(const char* areaName, char* buffer, size_t bufferSize);

// Removes the shared memory object behind a named area of the current namespace, so that the
// next create_area of that name starts afresh. Mappings that exist stay valid.
status_t remove_area_name(const char* name);

// Removes the runtime directory of the current namespace with every socket left in it (tests
// clean up their namespaces with this).
status_t remove_runtime_directory(void);

#endif  // _WISP_NAMESPACE_H
