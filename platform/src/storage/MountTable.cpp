// Reading /proc/self/mountinfo: "id parent major:minor root mountpoint options [tags] - type
// source superoptions", with blanks and backslashes in paths written as octal escapes.
#include "MountTable.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

#include "DeviceNumber.h"

namespace wisp_storage {
namespace {

// "\040" -> " ", and so on for the escapes the kernel writes.
std::string Unescape(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); i++) {
        // The bound demands three more characters after the backslash. In "a\040b" the digits 040
        // give 32, a blank; i moves on to the last digit and the loop steps to "b". A backslash
        // without three octal digits is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                result += static_cast<char>(strtol(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

bool ParseLine(const std::string& line, MountEntry* entry) {
    std::istringstream fields(line);
    std::string id, parent, numbers, root, mountPoint, options, word;
    if (!(fields >> id >> parent >> numbers >> root >> mountPoint >> options)) return false;
    // Optional tags up to the separator.
    while (fields >> word && word != "-") {}
    std::string fileSystem, source;
    // If the line ends before the separator, word still holds the last field read, so comparing it
    // catches the cut line.
    if (word != "-" || !(fields >> fileSystem >> source)) return false;
    unsigned major = 0, minor = 0;
    if (sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2) return false;
    entry->device = DeviceFromDev(gnu_dev_makedev(major, minor));
    entry->root = Unescape(root);
    entry->mountPoint = Unescape(mountPoint);
    entry->options = options;
    entry->fileSystem = fileSystem;
    entry->source = Unescape(source);
    return true;
}

}  // namespace

status_t FindMount(int32 device, MountEntry* entry) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    bool found = false;
    MountEntry candidate;
    while (std::getline(table, line)) {
        // Lines that do not parse are skipped. A table that cannot be opened yields no lines and
        // ends as B_BAD_VALUE.
        if (!ParseLine(line, &candidate) || candidate.device != device) continue;
        // Testing found first keeps the caller's unset entry from being read. With roots "/a", "/"
        // and "/b" the first is taken, the second replaces it and the third changes nothing.
        if (!found || (entry->root != "/" && candidate.root == "/")) *entry = candidate;
        found = true;
    }
    return found ? B_OK : B_BAD_VALUE;
}

}  // namespace wisp_storage
