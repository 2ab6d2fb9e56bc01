// The names that the areas and ports of one user and namespace live under.
#ifndef PLATFORM_KERNEL_NAMESPACE_H
#define PLATFORM_KERNEL_NAMESPACE_H

#include <SupportDefs.h>

#include <string>

namespace wisp_kernel {

// Escapes every byte outside [A-Za-z0-9._-] as %XX. The result is always exactly one
// component of a name: it holds no '/', so whatever the text, it can only ever change a suffix
// of the path or object name it is put into.
std::string EscapeNameComponent(const char* text);

// "wisp-<uid>" for the default namespace, "wisp-<uid>-<escaped namespace>" otherwise: the stem
// of every shared memory object and of the runtime directory of this user and namespace.
std::string UserStem();

// The shared memory object of an area: "/<stem>:<escaped area name>". The ':' cannot occur in
// an escaped component, so no pair of namespace and area name gives the name of another pair.
status_t SharedMemoryName(const char* areaName, std::string* objectName);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_NAMESPACE_H
