// Category names and the names file.
#include "core/CategoryNames.h"

#include <stdlib.h>

#include <fstream>

namespace wisp_view {

std::string CategoryNames::Label(int category) const {
    const std::string& name = Name(category);
    return name.empty() ? "category " + std::to_string(category) : name;
}

std::string CategoryNames::Heading(int category) const {
    const std::string& name = Name(category);
    std::string heading = "category " + std::to_string(category);
    return name.empty() ? heading : heading + " (" + name + ")";
}

// Names are stored as the lines are read: when a bad line ends the reading, those from the lines
// above it stay set.
bool CategoryNames::ReadFile(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read the names file '" + path + "'";
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        lineNumber++;
        size_t hash = line.find('#');
        // The cut comes before the checks, so a name cannot hold '#', and "3 # network" is an
        // error: a number without a name.
        if (hash != std::string::npos) line.erase(hash);
        size_t start = line.find_first_not_of(" \t\r");
        // Skipped lines are counted too, so the number in an error matches the file.
        if (start == std::string::npos) continue;
        size_t digitsEnd = line.find_first_not_of("0123456789", start);
        size_t textStart = digitsEnd == std::string::npos
                               ? std::string::npos
                               : line.find_first_not_of(" \t", digitsEnd);
        size_t textEnd = line.find_last_not_of(" \t\r");
        bool separated = digitsEnd != std::string::npos && digitsEnd > start &&
                         (line[digitsEnd] == ' ' || line[digitsEnd] == '\t');
        // Three or more digits give -1 without reaching atoi: "007" is refused, and a long run of
        // digits cannot overflow.
        int category = separated && digitsEnd - start <= 2
                           ? atoi(line.substr(start, digitsEnd - start).c_str())
                           : -1;
        if (!separated || textStart == std::string::npos || category < 0 ||
            category >= wisp::kCategoryCount) {
            *error =
                path + ":" + std::to_string(lineNumber) + ": not a line 'N NAME' with N in 0..99";
            return false;
        }
        // Blanks inside the name stay: "3  disk io " sets "disk io". A later line for the same
        // category replaces the name.
        Set(category, line.substr(textStart, textEnd + 1 - textStart));
    }
    return true;
}

}  // namespace wisp_view
