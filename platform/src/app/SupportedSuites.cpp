// The suite names and property tables of handlers, loopers and applications.
#include "app/SupportedSuites.h"

#include <Message.h>
#include <PropertyInfo.h>

#include <vector>

#include "app/Commands.h"

namespace app_internal {
namespace {

// Specifier forms, as the message's specifier constants number them.
constexpr uint32 kDirectSpecifier = 1;
constexpr uint32 kIndexSpecifier = 2;
constexpr uint32 kReverseIndexSpecifier = 3;
constexpr uint32 kNameSpecifier = 6;

// The empty last row ends the table. BPropertyInfo is given no row count and reads up to that row,
// so new rows belong above it.
property_info kHandlerProperties[] = {
    {"Suites", {kGetProperty}, {kDirectSpecifier}, NULL, 0, {B_STRING_TYPE}, {}, {}},
    {"Messenger", {kGetProperty}, {kDirectSpecifier}, NULL, 0, {B_MESSENGER_TYPE}, {}, {}},
    {"InternalName", {kGetProperty}, {kDirectSpecifier}, NULL, 0, {B_STRING_TYPE}, {}, {}},
    {},
};

// "Handler" has two rows because the commands go with the specifier: the direct form lists
// kCountProperties, the two index forms list no command.
property_info kLooperProperties[] = {
    {"Handler", {}, {kIndexSpecifier, kReverseIndexSpecifier}, NULL, 0, {}, {}, {}},
    {"Handlers", {kGetProperty}, {kDirectSpecifier}, NULL, 0, {B_MESSENGER_TYPE}, {}, {}},
    {"Handler", {kCountProperties}, {kDirectSpecifier}, NULL, 0, {B_INT32_TYPE}, {}, {}},
    {},
};

// "Window" is split in the same way as the looper's "Handler", and can also be picked by name.
property_info kApplicationProperties[] = {
    {"Window", {}, {kIndexSpecifier, kReverseIndexSpecifier, kNameSpecifier}, NULL, 0, {}, {}, {}},
    {"Window", {kCountProperties}, {kDirectSpecifier}, NULL, 0, {B_INT32_TYPE}, {}, {}},
    {"Name", {kGetProperty}, {kDirectSpecifier}, NULL, 0, {B_STRING_TYPE}, {}, {}},
    {},
};

// Ties a suite to its name and table. properties is not const because BPropertyInfo's constructor
// takes a plain property_info pointer.
struct SuiteRow {
    Suite suite;
    const char* name;
    property_info* properties;
};

constexpr SuiteRow kSuites[] = {
    {Suite::kHandler, "suite/vnd.Be-handler", kHandlerProperties},
    {Suite::kLooper, "suite/vnd.Be-looper", kLooperProperties},
    {Suite::kApplication, "suite/vnd.Be-application", kApplicationProperties},
};

}  // namespace

// Looks the suite up in kSuites and appends one item to each of the two fields. Calling it for
// several suites on one message therefore keeps the name and the properties of a suite at the same
// index. A suite without a row gives B_BAD_VALUE.
status_t AddSuite(BMessage* data, Suite suite) {
    if (data == NULL) return B_BAD_VALUE;
    for (const SuiteRow& row : kSuites) {
        if (row.suite != suite) continue;
        status_t status = data->AddString("suites", row.name);
        if (status != B_OK) return status;
        BPropertyInfo info(row.properties);
        // Flatten writes into a buffer that the caller provides, so the size is asked for first.
        std::vector<char> flat(info.FlattenedSize());
        status = info.Flatten(flat.data(), flat.size());
        if (status != B_OK) return status;
        // The last argument says that items vary in size, since the tables flatten to different
        // lengths.
        return data->AddData("messages", B_PROPERTY_INFO_TYPE, flat.data(), flat.size(), false);
    }
    return B_BAD_VALUE;
}

}  // namespace app_internal
