// The manual page of wisp-view against the program: the same options as --help lists, a page
// that the formatter reads without a warning, and --version with the package's version.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"

namespace {

using OptionSet = std::set<std::string>;

// The options that one line of a list names at its start: "-c, --category N=MASK   text"
// gives -c and --category. Words that are values (N=MASK, FILE, N,M,...) are passed over; the
// first word of the explanation ends the list.
OptionSet OptionsAtStart(const std::string& line) {
    OptionSet options;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        if (word[0] == '-') {
            word = word.substr(0, word.find_first_of(",=["));
            if (word.size() > 1) options.insert(word);
            continue;
        }
        bool isValue = word.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
        if (!isValue) break;
    }
    return options;
}

// The options of --help: its lines that begin with a few blanks and a dash.
OptionSet HelpOptions(const std::string& help) {
    OptionSet options;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        // An option stands in the first columns; a dash further in continues an explanation.
        size_t start = line.find_first_not_of(' ');
        if (start == 0 || start > 8 || start == std::string::npos || line[start] != '-') continue;
        OptionSet found = OptionsAtStart(line);
        options.insert(found.begin(), found.end());
    }
    return options;
}

// A roff line as plain text: font changes dropped, "\-" a dash.
std::string PlainRoff(const std::string& line) {
    std::string plain;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            if (line[i + 1] == 'f' && i + 2 < line.size()) {
                i += 2;
            } else if (line[i + 1] == '-') {
                plain += '-';
                i += 1;
            } else {
                plain += line[i];
            }
            continue;
        }
        plain += line[i];
    }
    return plain;
}

// The options of the page: the tag line after each ".TP" of the OPTIONS section.
OptionSet PageOptions(const std::string& page) {
    OptionSet options;
    std::istringstream lines(page);
    std::string line;
    bool inOptions = false;
    bool tagNext = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, 4, ".SH ") == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tagNext) {
            OptionSet found = OptionsAtStart(PlainRoff(line));
            options.insert(found.begin(), found.end());
        }
        tagNext = line == ".TP";
    }
    return options;
}

std::string ReadFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Joined(const OptionSet& options) {
    std::string text;
    for (const std::string& option : options) text += (text.empty() ? "" : " ") + option;
    return text;
}

TEST(ManualPageTest, ParsersReadBothForms) {
    EXPECT_EQ(Joined(HelpOptions("usage: wisp-view [OPTIONS]\n"
                                 "  -c, --category N=MASK   event mask of N; see --only\n"
                                 "      --chrome-trace FILE also write a timeline\n"
                                 "      --on, --off         every category on or off\n"
                                 "      --record FILE       record (shown later with\n"
                                 "                          --replay); nothing else\n"
                                 "      --last[=SIZE]       keep the last traces\n"
                                 "MASK is decimal. -x here is no option.\n")),
              "--category --chrome-trace --last --off --on --record -c");
    EXPECT_EQ(Joined(PageOptions(".SH SYNOPSIS\n.TP\n\\fB\\-\\-synopsis\\fR\n"
                                 ".SH OPTIONS\n.TP\n\\fB\\-c\\fR, \\fB\\-\\-category\\fR "
                                 "\\fIN\\fR=\\fIMASK\\fR\nText naming \\-\\-other.\n"
                                 ".TP\n\\fB\\-\\-on\\fR, \\fB\\-\\-off\\fR\nText.\n"
                                 ".SH EXIT STATUS\n.TP\n\\fB\\-\\-not\\-an\\-option\\fR\n")),
              "--category --off --on -c");
}

TEST(ManualPageTest, ListsTheOptionsOfHelp) {
    wisp_test::ProcessResult help = wisp_test::RunProgram({WISP_VIEWER_PATH, "--help"});
    ASSERT_EQ(help.exitCode, 0);
    OptionSet helpOptions = HelpOptions(help.output);
    ASSERT_TRUE(helpOptions.count("--help")) << help.output;

    std::string page = ReadFile(WISP_MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << WISP_MANUAL_PAGE;
    OptionSet pageOptions = PageOptions(page);

    OptionSet onlyInHelp, onlyInPage;
    for (const std::string& option : helpOptions) {
        if (!pageOptions.count(option)) onlyInHelp.insert(option);
    }
    for (const std::string& option : pageOptions) {
        if (!helpOptions.count(option)) onlyInPage.insert(option);
    }
    EXPECT_EQ(Joined(onlyInHelp), "") << "options of --help that the manual page lacks";
    EXPECT_EQ(Joined(onlyInPage), "") << "options of the manual page that --help lacks";
}

// groff, which man uses to show the page, reads it with every warning on and says nothing.
TEST(ManualPageTest, FormatsWithoutWarnings) {
    if (system("command -v groff >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "groff is not installed; the page was only parsed";
    }
    wisp_test::ProcessOptions options;
    options.captureErrors = true;
    wisp_test::ProcessResult result = wisp_test::RunProgram(
        {"/bin/sh", "-c", "exec groff -man -Tutf8 -ww -z \"$0\"", WISP_MANUAL_PAGE}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
}

TEST(ManualPageTest, VersionIsThePackagesVersion) {
    wisp_test::ProcessResult result = wisp_test::RunProgram({WISP_VIEWER_PATH, "--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string("wisp-view ") + WISP_PACKAGE_VERSION + "\n");

    std::string page = ReadFile(WISP_MANUAL_PAGE);
    EXPECT_NE(page.find(std::string("\"libWisp3 ") + WISP_PACKAGE_VERSION + "\""),
              std::string::npos)
        << "the .TH line of the manual page names another version";
}

}  // namespace
