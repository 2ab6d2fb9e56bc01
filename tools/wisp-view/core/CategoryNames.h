// The names users give to categories (--name N=TEXT, --names FILE).
#ifndef WISP_VIEW_CATEGORY_NAMES_H
#define WISP_VIEW_CATEGORY_NAMES_H

#include <wisp/Protocol.h>

#include <array>
#include <string>

namespace wisp_view {

class CategoryNames {
public:
    void Set(int category, const std::string& name) { fNames[Index(category)] = name; }
    // The name, "" when the category has none.
    const std::string& Name(int category) const { return fNames[Index(category)]; }
    // "network" for a named category, "category 3" for another.
    std::string Label(int category) const;
    // "category 3 (network)", or "category 3".
    std::string Heading(int category) const;

    // Reads lines "N TEXT" ('#' starts a comment, blank lines are skipped); false with an error
    // text that names the line.
    bool ReadFile(const std::string& path, std::string* error);

private:
    // Categories are checked where they enter (options, the decoder); this only keeps a wrong
    // one from reading outside the table.
    static size_t Index(int category) {
        return category >= 0 && category < wisp::kCategoryCount ? static_cast<size_t>(category) : 0;
    }

    std::array<std::string, wisp::kCategoryCount> fNames;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_CATEGORY_NAMES_H
