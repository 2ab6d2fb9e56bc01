// The command codes that the application kit's own code sends and answers, under names of
// its own so that they do not depend on which public header defines them.
#ifndef APP_COMMANDS_H
#define APP_COMMANDS_H

#include <SupportDefs.h>

namespace app_internal {

constexpr uint32 kAboutRequested = '_ABR';
constexpr uint32 kAppActivated = '_ACT';
constexpr uint32 kArgvReceived = '_ARG';
constexpr uint32 kPulse = '_PUL';
constexpr uint32 kQuitRequested = '_QRQ';
constexpr uint32 kReadyToRun = '_RTR';
constexpr uint32 kRefsReceived = '_RRC';
constexpr uint32 kClipboardChanged = 'CLCH';
constexpr uint32 kCountProperties = 'PCNT';
constexpr uint32 kGetProperty = 'PGET';
// The platform's private request that makes a looper's own thread quit.
constexpr uint32 kQuitCommand = '_QIT';

}  // namespace app_internal

#endif  // APP_COMMANDS_H
