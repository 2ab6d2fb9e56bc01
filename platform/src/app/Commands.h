// The command codes that the application kit's own code sends and answers.
#ifndef APP_COMMANDS_H
#define APP_COMMANDS_H

#include <SupportDefs.h>

#if __has_include(<AppDefs.h>)
#include <AppDefs.h>
#else
enum {
    B_ABOUT_REQUESTED = '_ABR',
    B_APP_ACTIVATED = '_ACT',
    B_ARGV_RECEIVED = '_ARG',
    B_PULSE = '_PUL',
    B_QUIT_REQUESTED = '_QRQ',
    B_READY_TO_RUN = '_RTR',
    B_REFS_RECEIVED = '_RRC',
    B_CLIPBOARD_CHANGED = 'CLCH',
    B_GET_PROPERTY = 'PGET',
};
#endif

namespace app_internal {

// The platform's private request that makes a looper's own thread quit.
constexpr uint32 kQuitCommand = '_QIT';

}  // namespace app_internal

#endif  // APP_COMMANDS_H
