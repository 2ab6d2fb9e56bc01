// wisp-view: the viewer of the traces, and its control command.
#include <stdio.h>
#include <stdlib.h>

#include "Control.h"
#include "Options.h"
#include "Viewer.h"

int main(int argc, char** argv) {
    wisp_view::ViewerOptions options;
    std::string error;
    if (!wisp_view::ParseOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "wisp-view: %s (wisp-view --help shows the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        fputs(wisp_view::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        fputs(wisp_view::VersionText(), stdout);
        return 0;
    }
    // The platform reads the namespace at each call, so setting it here is enough; a command
    // run under the viewer inherits it.
    if (options.hasNameSpace) setenv("WISP_NAMESPACE", options.nameSpace.c_str(), 1);
    return options.control ? wisp_view::RunControl(options) : wisp_view::RunViewer(options);
}
