// A process-wide map from (device, inode) of directories to the paths they were seen at.
#include "DirectoryCache.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

#include "DeviceNumber.h"

namespace wisp_storage {
namespace {

using DirectoryKey = std::pair<int32, int64>;

// A bound on the memory of a process that walks huge trees; when it is reached the map starts
// over, and refs of forgotten directories give B_ENTRY_NOT_FOUND until they are seen again.
constexpr size_t kMaxDirectories = 65536;

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

std::map<DirectoryKey, std::string>& Cache() {
    static auto* cache = new std::map<DirectoryKey, std::string>;
    return *cache;
}

bool IsDirectoryAt(const std::string& path, int32 device, int64 inode) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           DeviceFromDev(st.st_dev) == device && static_cast<int64>(st.st_ino) == inode;
}

}  // namespace

void RememberDirectory(int32 device, int64 inode, const std::string& path) {
    std::lock_guard<std::mutex> guard(CacheLock());
    auto& cache = Cache();
    if (cache.size() >= kMaxDirectories) cache.clear();
    cache[DirectoryKey(device, inode)] = path;
}

status_t FindDirectory(int32 device, int64 inode, std::string* path) {
    std::string remembered;
    {
        std::lock_guard<std::mutex> guard(CacheLock());
        auto found = Cache().find(DirectoryKey(device, inode));
        if (found != Cache().end()) remembered = found->second;
    }
    // The directory may have moved since; a path is only given while it still names it.
    if (!remembered.empty() && IsDirectoryAt(remembered, device, inode)) {
        *path = remembered;
        return B_OK;
    }
    char cwd[PATH_MAX];
    for (const char* candidate : {"/", static_cast<const char*>(getcwd(cwd, sizeof(cwd)))}) {
        if (candidate != nullptr && IsDirectoryAt(candidate, device, inode)) {
            *path = candidate;
            RememberDirectory(device, inode, *path);
            return B_OK;
        }
    }
    return B_ENTRY_NOT_FOUND;
}

}  // namespace wisp_storage
