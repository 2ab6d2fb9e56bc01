// Command-line parsing: one table row per option, with the handler that stores its value.
#include "Options.h"

#include <ctype.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace wisp_view {

namespace {

// Turns the command line into ViewerOptions, and the options into mask tables. ParseOptions finds
// the row of each argument in kOptions, fetches its value and calls the row's handler, which
// checks and stores it; the first failure ends parsing with a text in *error and may leave the
// options partly filled. Checks between options wait until all arguments are read, so the order of
// the options does not matter to them. ViewerMasks and ChangedMasks later build the tables by
// applying the stored settings in the order given.
constexpr uint32_t kAllEvents = 0xffffffffu;

// Which mode an option belongs to; the viewer's and the control command's cannot be mixed.
enum class Mode { kViewer, kControl, kAny };

using Handler = bool (*)(ViewerOptions& options, const char* value, std::string* error);

// The handler of a row with takesValue false gets a null value and must not read it. Lookup takes
// the first match, so both names have to be unique.
struct OptionRow {
    const char* name;  // the long name, without "--"
    char shortName;    // 0 for none
    bool takesValue;
    Mode mode;
    Handler handler;
};

// A number in decimal or, with 0x, in hexadecimal: digits only (no sign, no blanks), at most
// maximum.
bool ParseNumber(const char* text, uint64_t maximum, uint64_t* value) {
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // Catches an empty text and a bare 0x, which the digit loop below would let through.
    if (text[0] == '\0') return false;
    for (const char* at = text; *at != '\0'; at++) {
        unsigned char digit = static_cast<unsigned char>(*at);
        // strtoull would skip blanks and accept a sign, turning -1 into a huge number, so every
        // character is checked first. The cast above keeps bytes over 127 from reaching isdigit as
        // negative values, for which its behaviour is undefined.
        if (base == 16 ? !isxdigit(digit) : !isdigit(digit)) return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, and its overflow result is
    // the largest value, which a caller's maximum may permit. With errno cleared first, the test
    // below can tell the two apart.
    errno = 0;
    unsigned long long parsed = strtoull(text, nullptr, base);
    if (errno != 0 || parsed > maximum) return false;
    *value = parsed;
    return true;
}

// The limit is the full 32-bit mask, so the narrowing cast loses nothing: 0xffffffff passes and
// 0x100000000 is refused. *mask is written only on success.
bool ParseMask(const char* text, uint32_t* mask, std::string* error) {
    uint64_t value = 0;
    if (!ParseNumber(text, kAllEvents, &value)) {
        *error = std::string("'") + text + "' is not a mask (decimal or 0x hex, 32 bits)";
        return false;
    }
    *mask = static_cast<uint32_t>(value);
    return true;
}

// A result of -1 stands for all categories and comes out only when allowAll is set; OnOnly and
// OnName, which need one real category, pass false. On success any other result is in
// 0..kCategoryCount - 1.
bool ParseCategory(const std::string& text, int* category, bool allowAll, std::string* error) {
    if (allowAll && text == "all") {
        *category = -1;
        return true;
    }
    uint64_t value = 0;
    if (!ParseNumber(text.c_str(), UINT64_MAX, &value) ||
        value >= static_cast<uint64_t>(wisp::kCategoryCount)) {
        *error = "category '" + text + "' is not a number in 0..99";
        return false;
    }
    *category = static_cast<int>(value);
    return true;
}

// "N=MASK" or "all=MASK".
bool ParseMaskSetting(const char* text, MaskSetting* setting, std::string* error) {
    const char* equals = strchr(text, '=');
    if (equals == nullptr) {
        *error = std::string("'") + text + "' is not N=MASK";
        return false;
    }
    // The category is parsed first and && stops there on failure, so the error names the first
    // part that is wrong. With 40=0x5, the text before the equals sign gives category 40 and the
    // rest gives mask 5.
    return ParseCategory(std::string(text, equals), &setting->category, true, error) &&
           ParseMask(equals + 1, &setting->mask, error);
}

// Settings are kept in a list and not applied here, because the table they change depends on
// --only, which may come later. ViewerMasks applies them in order, so with 3=1 and then 3=2
// category 3 ends at 2.
bool OnCategory(ViewerOptions& options, const char* value, std::string* error) {
    MaskSetting setting;
    if (!ParseMaskSetting(value, &setting, error)) return false;
    options.categories.push_back(setting);
    return true;
}

bool OnOnly(ViewerOptions& options, const char* value, std::string* error) {
    options.hasOnly = true;
    std::string list = value;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        int category = 0;
        // For 3,40 the pieces are 3 and 40. In the last piece comma is npos, so the length is huge
        // and substr stops at the end of the text. An empty piece, as in 3,,40 or after a trailing
        // comma, is no number and fails the whole option.
        if (!ParseCategory(list.substr(start, comma - start), &category, false, error)) {
            return false;
        }
        options.only.push_back(category);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool OnViewMask(ViewerOptions& options, const char* value, std::string* error) {
    // The flag is kept apart from the value because 0 is a valid mask: --view-mask 0 must still
    // override that category in ViewerMasks.
    options.hasViewMask = true;
    return ParseMask(value, &options.viewMask, error);
}

bool OnJson(ViewerOptions& options, const char*, std::string*) {
    options.format = OutputFormat::kJson;
    return true;
}

bool OnChromeTrace(ViewerOptions& options, const char* value, std::string*) {
    options.chromeTracePath = value;
    return true;
}

bool OnOutput(ViewerOptions& options, const char* value, std::string*) {
    options.outputPath = value;
    return true;
}

// A size in bytes, with an optional K, M or G (powers of 1024).
bool ParseSize(const char* text, uint64_t* bytes, std::string* error) {
    struct Unit {
        char suffix;
        uint64_t factor;
    };
    static constexpr Unit kUnits[] = {{'K', 1ull << 10}, {'M', 1ull << 20}, {'G', 1ull << 30}};
    std::string digits = text;
    uint64_t factor = 1;
    for (const Unit& unit : kUnits) {
        if (!digits.empty() && toupper(static_cast<unsigned char>(digits.back())) == unit.suffix) {
            factor = unit.factor;
            digits.pop_back();
        }
    }
    uint64_t value = 0;
    // Dividing the limit by the factor keeps value * factor within 64 bits. 64K leaves the digits
    // 64 with the factor 1024 and gives 65536. A size of 0 is refused, so a --last that was given
    // always shows as lastBytes > 0 in ParseOptions.
    if (!ParseNumber(digits.c_str(), UINT64_MAX / factor, &value) || value == 0) {
        *error = std::string("'") + text + "' is not a size (a number of bytes, or with K, M, G)";
        return false;
    }
    *bytes = value * factor;
    return true;
}

bool ParseId(const char* text, int32_t* id, std::string* error) {
    uint64_t value = 0;
    if (!ParseNumber(text, INT32_MAX, &value)) {
        *error = std::string("'") + text + "' is not an id (a number)";
        return false;
    }
    *id = static_cast<int32_t>(value);
    return true;
}

bool OnRecord(ViewerOptions& options, const char* value, std::string*) {
    options.recordPath = value;
    return true;
}

bool OnReplay(ViewerOptions& options, const char* value, std::string*) {
    options.replayPath = value;
    return true;
}

bool OnLast(ViewerOptions& options, const char* value, std::string* error) {
    return ParseSize(value, &options.lastBytes, error);
}

bool OnBuffer(ViewerOptions& options, const char* value, std::string* error) {
    return ParseSize(value, &options.bufferBytes, error);
}

// Each use adds an id and replaces none, so --team 5 --team 7 leaves both in the filter. The
// thread and text filters grow the same way.
bool OnTeam(ViewerOptions& options, const char* value, std::string* error) {
    int32_t id = 0;
    if (!ParseId(value, &id, error)) return false;
    options.filter.teams.push_back(id);
    return true;
}

bool OnThread(ViewerOptions& options, const char* value, std::string* error) {
    int32_t id = 0;
    if (!ParseId(value, &id, error)) return false;
    options.filter.threads.push_back(id);
    return true;
}

bool OnMatch(ViewerOptions& options, const char* value, std::string*) {
    options.filter.texts.push_back(value);
    return true;
}

bool OnName(ViewerOptions& options, const char* value, std::string* error) {
    const char* equals = strchr(value, '=');
    int category = 0;
    // The split is at the first equals sign, so a name may itself hold one: 3=a=b gives category 3
    // the name a=b. An empty name is refused.
    if (equals == nullptr || equals[1] == '\0') {
        *error = std::string("'") + value + "' is not N=NAME";
        return false;
    }
    if (!ParseCategory(std::string(value, equals), &category, false, error)) return false;
    options.names.Set(category, equals + 1);
    return true;
}

bool OnNames(ViewerOptions& options, const char* value, std::string* error) {
    return options.names.ReadFile(value, error);
}

bool OnNoColor(ViewerOptions& options, const char*, std::string*) {
    options.noColor = true;
    return true;
}

// [HOST:]PORT; an IPv6 host in brackets, [::1]:8080.
bool OnUi(ViewerOptions& options, const char* value, std::string* error) {
    std::string text = value;
    // Searching from the right finds the colon before the port even when the host has colons of
    // its own: [::1]:8080 splits into [::1] and 8080, and the brackets are then dropped to leave
    // ::1. A text without a colon is all port.
    size_t colon = text.rfind(':');
    std::string host = colon == std::string::npos ? "" : text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    uint64_t port = 0;
    if (!ParseNumber(text.c_str() + (colon == std::string::npos ? 0 : colon + 1), 65535, &port)) {
        *error = "'" + text + "' is not [HOST:]PORT (a port 0..65535; 0 picks a free one)";
        return false;
    }
    options.ui = true;
    if (!host.empty()) options.uiHost = host;
    options.uiPort = static_cast<int>(port);
    return true;
}

bool OnUiKeep(ViewerOptions& options, const char* value, std::string* error) {
    if (!ParseNumber(value, UINT32_MAX, &options.uiKeep) || options.uiKeep == 0) {
        *error = std::string("'") + value + "' is not a number of traces to keep";
        return false;
    }
    return true;
}

bool OnStatus(ViewerOptions& options, const char*, std::string*) {
    options.status = true;
    return true;
}

bool OnSet(ViewerOptions& options, const char* value, std::string* error) {
    MaskSetting setting;
    if (!ParseMaskSetting(value, &setting, error)) return false;
    options.sets.push_back(setting);
    return true;
}

bool OnAllOn(ViewerOptions& options, const char*, std::string*) {
    options.allOn = true;
    return true;
}

bool OnAllOff(ViewerOptions& options, const char*, std::string*) {
    options.allOff = true;
    return true;
}

bool OnNameSpace(ViewerOptions& options, const char* value, std::string*) {
    options.nameSpace = value;
    options.hasNameSpace = true;
    return true;
}

bool OnHelp(ViewerOptions& options, const char*, std::string*) {
    options.help = true;
    return true;
}

bool OnVersion(ViewerOptions& options, const char*, std::string*) {
    options.version = true;
    return true;
}

// A new option needs a row and a handler here, and its line in UsageText. The mode drives the
// check for mixed use in ParseOptions: kAny rows mark neither side, so --namespace goes with both.
constexpr OptionRow kOptions[] = {
    {"category", 'c', true, Mode::kViewer, &OnCategory},
    {"only", 0, true, Mode::kViewer, &OnOnly},
    {"view-mask", 0, true, Mode::kViewer, &OnViewMask},
    {"json", 0, false, Mode::kViewer, &OnJson},
    {"chrome-trace", 0, true, Mode::kViewer, &OnChromeTrace},
    {"output", 'o', true, Mode::kViewer, &OnOutput},
    {"no-color", 0, false, Mode::kViewer, &OnNoColor},
    {"record", 0, true, Mode::kViewer, &OnRecord},
    {"replay", 0, true, Mode::kViewer, &OnReplay},
    {"last", 0, true, Mode::kViewer, &OnLast},
    {"buffer", 0, true, Mode::kViewer, &OnBuffer},
    {"team", 0, true, Mode::kViewer, &OnTeam},
    {"thread", 0, true, Mode::kViewer, &OnThread},
    {"match", 0, true, Mode::kViewer, &OnMatch},
    {"name", 0, true, Mode::kViewer, &OnName},
    {"names", 0, true, Mode::kViewer, &OnNames},
    {"ui", 0, true, Mode::kViewer, &OnUi},
    {"ui-keep", 0, true, Mode::kViewer, &OnUiKeep},
    {"status", 0, false, Mode::kControl, &OnStatus},
    {"set", 0, true, Mode::kControl, &OnSet},
    {"on", 0, false, Mode::kControl, &OnAllOn},
    {"off", 0, false, Mode::kControl, &OnAllOff},
    {"namespace", 0, true, Mode::kAny, &OnNameSpace},
    {"help", 'h', false, Mode::kAny, &OnHelp},
    {"version", 0, false, Mode::kAny, &OnVersion},
};

const OptionRow* FindLong(const std::string& name) {
    for (const OptionRow& row : kOptions) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

const OptionRow* FindShort(char name) {
    for (const OptionRow& row : kOptions) {
        if (row.shortName != 0 && row.shortName == name) return &row;
    }
    return nullptr;
}

// A negative category fills the whole table and so wipes out settings applied before it: 3=1 and
// then all=0 leaves category 3 at 0, while the other order leaves it at 1.
void Apply(MaskTable& masks, const MaskSetting& setting) {
    if (setting.category < 0) {
        masks.fill(setting.mask);
    } else {
        masks[static_cast<size_t>(setting.category)] = setting.mask;
    }
}

}  // namespace

bool ParseOptions(int argc, char** argv, ViewerOptions* options, std::string* error) {
    bool usedViewer = false;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "--") {
            options->command.assign(argv + i + 1, argv + argc);
            if (options->command.empty()) {
                *error = "'--' must be followed by a command";
                return false;
            }
            // A command counts as use of the viewer even without a viewer option, so --status --
            // ls is refused below.
            usedViewer = true;
            break;
        }
        const OptionRow* row = nullptr;
        std::string inlineValue;
        bool hasInlineValue = false;
        if (argument.compare(0, 2, "--") == 0) {
            size_t equals = argument.find('=');
            // --set=3=0x40 splits at the first equals sign, at index 5: the name is the 3
            // characters from index 2, and the value 3=0x40 keeps its own sign. Without one the
            // count is npos, which takes the rest of the argument.
            row = FindLong(argument.substr(2, equals == std::string::npos ? equals : equals - 2));
            if (equals != std::string::npos) {
                inlineValue = argument.substr(equals + 1);
                hasInlineValue = true;
            }
        } else if (argument.size() == 2 && argument[0] == '-') {
            row = FindShort(argument[1]);
        }
        if (row == nullptr) {
            *error = "unknown option '" + argument + "'";
            return false;
        }
        if (hasInlineValue && !row->takesValue) {
            *error = "option --" + std::string(row->name) + " takes no value";
            return false;
        }
        const char* value = nullptr;
        if (row->takesValue) {
            if (hasInlineValue) {
                // The pointer stays valid through the handler call because inlineValue lives until
                // the end of this round.
                value = inlineValue.c_str();
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                *error = "option --" + std::string(row->name) + " needs a value";
                return false;
            }
        }
        if (!row->handler(*options, value, error)) return false;
        if (row->mode == Mode::kViewer) usedViewer = true;
        if (row->mode == Mode::kControl) options->control = true;
    }
    if (options->control && usedViewer) {
        *error =
            "--status, --set, --on and --off change a running viewer; they take no viewer "
            "options and no command";
        return false;
    }
    if (!options->replayPath.empty() && !options->command.empty()) {
        *error = "--replay reads a recording; it runs no command";
        return false;
    }
    if (!options->replayPath.empty() && options->lastBytes > 0) {
        *error = "--last keeps what a port receives; it does not apply to --replay";
        return false;
    }
    // Without this check --off would silently win, since ChangedMasks applies it after --on.
    if (options->allOn && options->allOff) {
        *error = "--on and --off exclude each other";
        return false;
    }
    return true;
}

MaskTable ViewerMasks(const ViewerOptions& options) {
    MaskTable masks;
    // The steps go from broad to narrow, and each overrides the one before. With --only 3 -c
    // 3=0x40 --view-mask 1, every mask starts at 0, category 3 gets all events and is then cut to
    // 0x40, and the view selection category gets 1 although --only left it out.
    masks.fill(options.hasOnly ? 0 : kAllEvents);
    for (int category : options.only) masks[static_cast<size_t>(category)] = kAllEvents;
    for (const MaskSetting& setting : options.categories) Apply(masks, setting);
    if (options.hasViewMask) masks[wisp::kViewSelectionCategory] = options.viewMask;
    return masks;
}

MaskTable ChangedMasks(const ViewerOptions& options, const MaskTable& current) {
    // Starting from the current masks lets categories that no option touches keep theirs. With
    // --off --set 3=0x40 the table is cleared first and ends with only category 3 set, wherever
    // --set stood on the command line.
    MaskTable masks = current;
    if (options.allOn) masks.fill(kAllEvents);
    if (options.allOff) masks.fill(0);
    for (const MaskSetting& setting : options.sets) Apply(masks, setting);
    return masks;
}

// The compiler joins the adjacent literals into one constant string, so the caller has nothing to
// free. The options and limits in the text are written by hand and have to be kept in step with
// kOptions and the handlers.
const char* UsageText() {
    return "usage: wisp-view [OPTIONS] [-- COMMAND [ARGS...]]\n"
           "       wisp-view --status | --set N=MASK... | --on | --off\n"
           "\n"
           "Shows the traces of the applications of the namespace while it runs. With a\n"
           "command, runs it under the viewer, stops when it exits and leaves with its status.\n"
           "\n"
           "Masks, set before the viewer listens (every category on by default):\n"
           "  -c, --category N=MASK   event mask of category N (0..99, or all); repeatable\n"
           "      --only N,M,...      only these categories, with every event\n"
           "      --view-mask MASK    category 40's word, which also selects view properties\n"
           "Output:\n"
           "      --json              one JSON object per line instead of text blocks\n"
           "      --chrome-trace FILE also write a timeline in the Trace Event format\n"
           "  -o, --output FILE       write to FILE instead of standard output\n"
           "      --no-color          no colour, even on a terminal\n"
           "      --record FILE       record every message undecoded to FILE (shown later with\n"
           "                          --replay); nothing else is shown unless --json or -o asks\n"
           "      --replay FILE       show a recording instead of listening\n"
           "      --last SIZE         flight recorder: keep the newest SIZE bytes (K, M, G) and\n"
           "                          write them out on SIGUSR1, at the end, and when the command\n"
           "                          fails or is killed\n"
           "      --buffer SIZE       the size of the port's ring (64K to 256M; default 16M),\n"
           "                          so that a known burst fits while the viewer catches up\n"
           "Filters of the output (each repeatable; a trace passes one value of each kind):\n"
           "      --team ID           traces of this team (process id)\n"
           "      --thread ID         traces of this thread\n"
           "      --match TEXT        traces with TEXT in file, method, description or details\n"
           "Category names:\n"
           "      --name N=NAME       a name for category N; repeatable\n"
           "      --names FILE        names from FILE, lines 'N NAME' ('#' starts a comment)\n"
           "      --ui [HOST:]PORT    also serve a live page (127.0.0.1 unless HOST; port 0\n"
           "                          picks one); stays up after the command until Ctrl-C\n"
           "      --ui-keep N         traces the page keeps, newest first (1000000)\n"
           "Control of the viewer that runs in the namespace:\n"
           "      --status            show the control area: port, reference count, masks\n"
           "      --set N=MASK        change the mask of category N (0..99, or all); repeatable\n"
           "      --on, --off         every category on (all events) or off\n"
           "General:\n"
           "      --namespace NAME    the namespace to use instead of WISP_NAMESPACE\n"
           "  -h, --help              this text\n"
           "      --version           the version of the package\n"
           "\n"
           "MASK is decimal or hexadecimal with 0x. Event 64 is a method entry, 128 its exit.\n";
}

// WISP_VERSION has to be a macro for a string literal, because it is joined with its neighbours at
// compile time.
const char* VersionText() { return "wisp-view " WISP_VERSION "\n"; }

}  // namespace wisp_view
