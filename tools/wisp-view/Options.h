// The command line of wisp-view: the viewer's options, the control command's options and the
// command to run under the viewer.
#ifndef WISP_VIEW_OPTIONS_H
#define WISP_VIEW_OPTIONS_H

#include <stdint.h>
#include <wisp/Protocol.h>

#include <array>
#include <string>
#include <vector>

#include "core/CategoryNames.h"
#include "core/TraceFilter.h"

namespace wisp_view {

using MaskTable = std::array<uint32_t, wisp::kCategoryCount>;

// A category's mask from --category or --set; category -1 stands for every category.
struct MaskSetting {
    int category;
    uint32_t mask;
};

enum class OutputFormat { kText, kJson };

struct ViewerOptions {
    // The viewer.
    std::vector<MaskSetting> categories;  // --category, in the order given
    std::vector<int> only;                // --only
    bool hasOnly = false;
    bool hasViewMask = false;
    uint32_t viewMask = 0;
    OutputFormat format = OutputFormat::kText;
    bool noColor = false;
    std::string outputPath;       // "" for standard output
    std::string chromeTracePath;  // "" for none
    std::string recordPath;       // --record; "" for none
    std::string replayPath;       // --replay; "" to read the port
    uint64_t lastBytes = 0;       // --last: the flight recorder's size; 0 for none
    uint64_t bufferBytes = 0;     // --buffer: the port's ring; 0 for the default
    TraceFilter filter;           // --team, --thread, --match
    CategoryNames names;          // --name, --names
    std::vector<std::string> command;
    // --ui [HOST:]PORT: the page in the browser.
    bool ui = false;
    std::string uiHost = "127.0.0.1";
    int uiPort = 0;
    uint64_t uiKeep = 1000000;  // --ui-keep

    // The control command.
    bool control = false;  // any of the options below was given
    bool status = false;
    bool allOn = false;
    bool allOff = false;
    std::vector<MaskSetting> sets;

    std::string nameSpace;  // --namespace; "" keeps WISP_NAMESPACE as it is
    bool hasNameSpace = false;
    bool help = false;
    bool version = false;
};

// Parses argv; false with a one-line error text for a wrong command line.
bool ParseOptions(int argc, char** argv, ViewerOptions* options, std::string* error);

// The masks the viewer sets on start: every category on, unless --only names the ones to keep;
// then each --category in order; then --view-mask for category 40.
MaskTable ViewerMasks(const ViewerOptions& options);

// The masks after the control command's changes: --on or --off first, then each --set.
MaskTable ChangedMasks(const ViewerOptions& options, const MaskTable& current);

const char* UsageText();
// "wisp-view VERSION\n", the version of the package it was built in.
const char* VersionText();

}  // namespace wisp_view

#endif  // WISP_VIEW_OPTIONS_H
