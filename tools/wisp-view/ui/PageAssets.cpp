// Looking up the embedded files: only their exact paths are served, nothing of the disk.
#include "ui/PageAssets.h"

namespace wisp_view {

const PageAsset* FindPageAsset(const std::string& path) {
    const std::string& wanted = path == "/" ? std::string("/index.html") : path;
    for (size_t i = 0; i < kPageAssetCount; i++) {
        if (wanted == kPageAssets[i].path) return &kPageAssets[i];
    }
    return nullptr;
}

}  // namespace wisp_view
