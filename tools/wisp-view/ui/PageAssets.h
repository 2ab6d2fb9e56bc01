// The page's files (HTML, JavaScript, CSS), embedded in the viewer when it is built from the
// files of ui/assets/ (cmake/WispEmbedFiles.cmake writes the table).
#ifndef WISP_VIEW_UI_PAGE_ASSETS_H
#define WISP_VIEW_UI_PAGE_ASSETS_H

#include <stddef.h>

#include <string>

namespace wisp_view {

struct PageAsset {
    const char* path;  // "/index.html"
    const char* contentType;
    const unsigned char* data;
    size_t size;
};

extern const PageAsset kPageAssets[];
extern const size_t kPageAssetCount;

// The file served at path ("/" is "/index.html"), NULL for any path that is not one of them.
const PageAsset* FindPageAsset(const std::string& path);

}  // namespace wisp_view

#endif  // WISP_VIEW_UI_PAGE_ASSETS_H
