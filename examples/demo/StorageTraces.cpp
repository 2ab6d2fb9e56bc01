// Object traces of the storage kit: the demo's own executable as an entry, a node and the
// volume it lies on.
#include <Entry.h>
#include <Node.h>
#include <Volume.h>

#include <limits.h>
#include <unistd.h>

#include "ObjectTraces.h"

namespace demo {

void TraceStorageObjects() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length < 0) return;
    path[length] = '\0';
    BEntry entry(path);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &entry, "the demo's own executable");
    BNode node(&entry);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &node, "its node and attribute names");
    node_ref ref;
    BVolume volume(node.GetNodeRef(&ref) == B_OK ? ref.device : -1);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &volume, "the volume it lies on");
}

}  // namespace demo
