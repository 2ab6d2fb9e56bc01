// The scripting suites that the handler, looper and application classes report.
#ifndef APP_SUPPORTED_SUITES_H
#define APP_SUPPORTED_SUITES_H

#include <SupportDefs.h>

class BMessage;

namespace app_internal {

enum class Suite { kHandler, kLooper, kApplication };

// Adds the suite's name to "suites" and its properties, flattened, to "messages".
status_t AddSuite(BMessage* data, Suite suite);

}  // namespace app_internal

#endif  // APP_SUPPORTED_SUITES_H
