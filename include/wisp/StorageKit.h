// The inspectors of the storage kit and their object traces: nodes, entries, paths, files,
// directories and stat data; node and application file information and file types; volumes
// and file panels.
//
// A NULL object gives the single line "The <class> was NULL\n", with no indentation and no
// header; otherwise the header "[<class> object, ptr=...]" and one line per property one unit
// deeper, a failed accessor as its status line.
#ifndef WISP_STORAGE_KIT_H
#define WISP_STORAGE_KIT_H

#include <AppFileInfo.h>
#include <DataIO.h>
#include <Directory.h>
#include <Entry.h>
#include <EntryList.h>
#include <File.h>
#include <FilePanel.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Statable.h>
#include <String.h>
#include <Volume.h>
#include <wisp/TraceObject.h>

// ---- Nodes, entries and stat data --------------------------------------------------------

// Times, owner, group, permissions and size (each row its value or its status line), then
// whether it is a file, a directory, a symbolic link.
void Inspect_BStatable(BString& out, const BStatable* statable, long indent, const char* prefix);
// The initialisation check and the attribute names; leaves the attribute cursor at the end.
void Inspect_BNode(BString& out, BNode* node, long indent, const char* prefix);
// The entry count.
void Inspect_BEntryList(BString& out, BEntryList* list, long indent, const char* prefix);
// The initialisation check, the entry count (which rewinds the directory) and whether it is
// the root of its volume.
void Inspect_BDirectory(BString& out, BDirectory* directory, long indent, const char* prefix);
// The initialisation check, whether it exists, its name, path and entry_ref.
void Inspect_BEntry(BString& out, const BEntry* entry, long indent, const char* prefix);
// The initialisation check, the leaf and the whole path.
void Inspect_BPath(BString& out, const BPath* path, long indent, const char* prefix);
// The initialisation check and whether it is open for reading and for writing.
void Inspect_BFile(BString& out, const BFile* file, long indent, const char* prefix);
// The stream's position.
void Inspect_BPositionIO(BString& out, const BPositionIO* stream, long indent, const char* prefix);

// ---- File types and application information ----------------------------------------------

// The initialisation check, application hint, preferred application and type.
void Inspect_BNodeInfo(BString& out, const BNodeInfo* info, long indent, const char* prefix);
// The initialisation check, launch flags, signature, supported types, the application's and
// the system's version records, and where the information is kept.
void Inspect_BAppFileInfo(BString& out, const BAppFileInfo* info, long indent, const char* prefix);
// The initialisation check, application hint, attribute information and file extensions (as
// messages), descriptions, preferred and supporting applications, state and the type text.
void Inspect_BMimeType(BString& out, const BMimeType* type, long indent, const char* prefix);

// ---- Volumes and file panels -------------------------------------------------------------

// The initialisation check, capacity, free bytes, device, name, root directory and what the
// volume is and supports.
void Inspect_BVolume(BString& out, const BVolume* volume, long indent, const char* prefix);
// The panel's mode, whether it hides when done, its target messenger and whether it shows.
void Inspect_BFilePanel(BString& out, const BFilePanel* panel, long indent, const char* prefix);

// Object traces: "Inspecting a <class>:\n", then the inspector at level 0 with the prefix "\n".
WISP_DECLARE_TRACE_OBJECT(BStatable*);
WISP_DECLARE_TRACE_OBJECT(BNode*);
WISP_DECLARE_TRACE_OBJECT(BEntryList*);
WISP_DECLARE_TRACE_OBJECT(BDirectory*);
WISP_DECLARE_TRACE_OBJECT(BEntry*);
WISP_DECLARE_TRACE_OBJECT(BPath*);
WISP_DECLARE_TRACE_OBJECT(BFile*);
WISP_DECLARE_TRACE_OBJECT(BNodeInfo*);
WISP_DECLARE_TRACE_OBJECT(BAppFileInfo*);
WISP_DECLARE_TRACE_OBJECT(BMimeType*);
WISP_DECLARE_TRACE_OBJECT(BVolume*);
WISP_DECLARE_TRACE_OBJECT(BFilePanel*);

#endif  // WISP_STORAGE_KIT_H
