// Names of type codes and command codes, the escaped form of codes, and the per-thread
// buffers of unnamed codes.
#include <AppDefs.h>
#include <TypeConstants.h>
#include <Wisp.h>
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/TextDiff.h"

namespace {

// One row of a table: a code and the complete text expected for it. The type-code tests and the
// command-code test share this struct, so `expected` holds the whole result with its punctuation
// and blanks, not just the name inside it.
struct CodeCase {
    // As wide as the parameter the rows are passed to, which lets a row carry bits above the low
    // 32. 0x1424F4F4C has the low half 0x424F4F4C, the bytes of 'BOOL', and must give the same
    // text as 'BOOL' itself.
    unsigned long code;
    std::string expected;
};

TEST(GetTypeCodeTest, NamedCodesIncludingTheIrregularTexts) {
    // The punctuation differs from row to row and is part of what is checked: a comma with or
    // without a blank after it, a blank before B_PATTERN_TYPE, no comma after B_UINT64_TYPE, and
    // the code repeated after the three media parameter names. Making the texts uniform in the
    // library fails here.
    const CodeCase cases[] = {
        {'ANYT', "B_ANY_TYPE, "},
        {'ATOM', "B_ATOM_TYPE, "},
        {'ATMR', "B_ATOMREF_TYPE, "},
        {'SCTD', "B_PROPERTY_INFO_TYPE, "},
        {'PATN', " B_PATTERN_TYPE,"},
        {'ULLG', "B_UINT64_TYPE"},
        {'BMCT', "B_MEDIA_PARAMETER_TYPE, BMCT"},
        {'BMCW', "B_MEDIA_PARAMETER_WEB_TYPE, BMCW"},
        {'BMCG', "B_MEDIA_PARAMETER_GROUP_TYPE, BMCG"},
        {'BOOL', "B_BOOL_TYPE,"},
        {'TEXT', "B_ASCII_TYPE,"},
        {'BYTE', "B_INT8_TYPE,"},
        {'CSTR', "B_STRING_TYPE,"},
        {'SHRT', "B_INT16_TYPE,"},
        {'MSGG', "B_MESSAGE_TYPE,"},
        {'RREF', "B_REF_TYPE,"},
        {'UBYT', "B_UINT8_TYPE,"},
        {0x1424F4F4CUL, "B_BOOL_TYPE,"},  // only the low 32 bits are the code
    };
    for (const CodeCase& c : cases) EXPECT_SAME_TEXT(c.expected, GetTypeCode(c.code));
}

TEST(GetTypeCodeTest, EveryConstantOfThePlatformHasAName) {
    const unsigned long codes[] = {
        B_ANY_TYPE, B_ATOM_TYPE, B_ATOMREF_TYPE, B_BOOL_TYPE, B_CHAR_TYPE, B_COLOR_8_BIT_TYPE,
        B_DOUBLE_TYPE, B_FLOAT_TYPE, B_GRAYSCALE_8_BIT_TYPE, B_INT16_TYPE, B_INT32_TYPE,
        B_INT64_TYPE, B_INT8_TYPE, B_MEDIA_PARAMETER_TYPE, B_MEDIA_PARAMETER_WEB_TYPE,
        B_MEDIA_PARAMETER_GROUP_TYPE, B_MESSAGE_TYPE, B_MESSENGER_TYPE, B_MIME_TYPE,
        B_MIME_STRING_TYPE, B_MONOCHROME_1_BIT_TYPE, B_OBJECT_TYPE, B_OFF_T_TYPE,
        B_PATTERN_TYPE, B_POINTER_TYPE, B_POINT_TYPE, B_PROPERTY_INFO_TYPE, B_RAW_TYPE,
        B_RECT_TYPE, B_REF_TYPE, B_RGB_32_BIT_TYPE, B_RGB_COLOR_TYPE, B_SIZE_T_TYPE,
        B_SSIZE_T_TYPE, B_STRING_TYPE, B_TIME_TYPE, B_UINT16_TYPE, B_UINT32_TYPE,
        B_UINT64_TYPE, B_UINT8_TYPE, B_ASCII_TYPE};
    // Ties the list to its size, so that dropping or adding a constant by accident stops the build
    // instead of quietly changing what the loop covers.
    static_assert(sizeof(codes) / sizeof(codes[0]) == 41);
    for (unsigned long code : codes) {
        const char* name = GetTypeCode(code);
        // This compares addresses, not text. An unnamed code is answered with the buffer
        // TypeCodeUnknown itself, so any other pointer means that a name was found.
        EXPECT_NE(name, TypeCodeUnknown) << std::hex << code;
        // The name may start with a blank, as B_PATTERN_TYPE does, so the prefix is searched for
        // anywhere in the text.
        EXPECT_NE(strstr(name, "B_"), nullptr) << name;
    }
}

TEST(GetTypeCodeTest, UnnamedCodesAreQuotedAndEscaped) {
    // Bytes are written from the highest to the lowest, and those below 0x20 or above 0x7F become
    // \x and two lowercase hex digits. 0x12345678 is the bytes 12 34 56 78: the first is escaped,
    // the others are '4', 'V' and 'x'. The literal with \x7F is split in two because a hex escape
    // in C++ takes every hex digit that follows, and B and C are hex digits.
    const CodeCase cases[] = {
        {'abcd', "'abcd',"},
        {'Bxyz', "'Bxyz',"},
        {0, "'\\x00\\x00\\x00\\x00',"},
        {0x12345678, "'\\x124Vx',"},
        {0x5C414243, "'\\x5cABC',"},  // the backslash is always escaped
        {0x417F4243, "'A\x7F" "BC',"},  // 0x7F is written as itself
        {0x27414243, "''ABC',"},      // so is the apostrophe
        {0x80FF1F20, "'\\x80\\xff\\x1f ',"},
    };
    for (const CodeCase& c : cases) {
        const char* text = GetTypeCode(c.code);
        EXPECT_SAME_TEXT(c.expected, text);
        // The result lies in the calling thread's buffer, which the next unnamed code overwrites.
        // The text therefore has to be compared before the loop goes on.
        EXPECT_EQ(text, static_cast<const char*>(TypeCodeUnknown));
    }
    // Four escaped bytes take 4 × 4 = 16 characters, and the two quotes and the comma bring that
    // to 19. The terminating zero is the twentieth byte.
    EXPECT_EQ(strlen(GetTypeCode(0xFFFFFFFF)), 19u);  // the longest form fills the 20 bytes
}

TEST(GetcodeTest, AlwaysWritesTheEscapedForm) {
    // The caller supplies the memory here, and it needs room for the longest form, 19 characters
    // and the terminating zero. Each call overwrites the text of the one before.
    char buffer[20];
    // 'BOOL' has a name in GetTypeCode, yet getcode does no lookup and writes the quoted code.
    getcode('BOOL', buffer);
    EXPECT_STREQ(buffer, "'BOOL',");
    getcode(0x00010203, buffer);
    EXPECT_STREQ(buffer, "'\\x00\\x01\\x02\\x03',");
    getcode('a\\bc', buffer);
    EXPECT_STREQ(buffer, "'a\\x5cbc',");
}

TEST(GetCommandCodeTest, NamedAndUnnamedCodes) {
    // A named command gives its name, a comma, a blank and the raw code. An unnamed one gives only
    // its four bytes read as a C string, so 0x41000042 ends at its second byte and shows "A"
    // without the final 'B'.
    const CodeCase cases[] = {
        {'PGET', "B_GET_PROPERTY, PGET"},
        {'_QIT', "_QUIT_, _QIT"},
        {'_QRQ', "B_QUIT_REQUESTED, _QRQ"},
        {'MIME', "B_MIME_DATA, MIME"},
        {'abcd', "abcd"},
        {0, ""},
        {0x00001234, ""},   // a zero byte ends the raw text
        {0x41000042, "A"},
        {'a\\b\'', "a\\b'"},  // raw bytes: no quoting, no escaping
    };
    for (const CodeCase& c : cases) EXPECT_SAME_TEXT(c.expected, GetCommandCode(c.code));
}

TEST(GetCommandCodeTest, EveryPlatformCommandIsNamedWithItsOwnCode) {
    struct Command {
        unsigned long code;
        const char* name;
    };
    // Each row gives only the constant and its spelling. The code part of the expected text is
    // computed from the constant in the loop, so the table does not repeat the four characters.
    const Command commands[] = {
    {B_ABOUT_REQUESTED, "B_ABOUT_REQUESTED"},
    {B_WINDOW_ACTIVATED, "B_WINDOW_ACTIVATED"},
    {_APP_MENU_, "_APP_MENU_"},
    {B_ACQUIRE_OVERLAY_LOCK, "B_ACQUIRE_OVERLAY_LOCK"},
    {B_ARGV_RECEIVED, "B_ARGV_RECEIVED"},
    {_BROWSER_MENUS_, "_BROWSER_MENUS_"},
    {B_CANCEL, "B_CANCEL"},
    {_DISPOSE_DRAG_, "_DISPOSE_DRAG_"},
    {_EVENTS_PENDING_, "_EVENTS_PENDING_"},
    {B_KEY_DOWN, "B_KEY_DOWN"},
    {B_KEY_UP, "B_KEY_UP"},
    {B_MODIFIERS_CHANGED, "B_MODIFIERS_CHANGED"},
    {B_MOUSE_DOWN, "B_MOUSE_DOWN"},
    {_MESSAGE_DROPPED_, "_MESSAGE_DROPPED_"},
    {_MENU_EVENT_, "_MENU_EVENT_"},
    {B_MOUSE_ENTER_EXIT, "B_MOUSE_ENTER_EXIT"},
    {B_MOUSE_MOVED, "B_MOUSE_MOVED"},
    {_MENUS_DONE_, "_MENUS_DONE_"},
    {B_MOUSE_UP, "B_MOUSE_UP"},
    {B_MOUSE_WHEEL_CHANGED, "B_MOUSE_WHEEL_CHANGED"},
    {_VOLUME_MOUNTED_, "_VOLUME_MOUNTED_"},
    {B_OPEN_IN_WORKSPACE, "B_OPEN_IN_WORKSPACE"},
    {B_PULSE, "B_PULSE"},
    {_PING_, "_PING_"},
    {B_PRINTER_CHANGED, "B_PRINTER_CHANGED"},
    {_PRINTER_INFO_, "_PRINTER_INFO_"},
    {_SELECT_PRINTER_, "_SELECT_PRINTER_"},
    {_QUIT_, "_QUIT_"},
    {B_QUIT_REQUESTED, "B_QUIT_REQUESTED"},
    {B_RELEASE_OVERLAY_LOCK, "B_RELEASE_OVERLAY_LOCK"},
    {B_REFS_RECEIVED, "B_REFS_RECEIVED"},
    {B_READY_TO_RUN, "B_READY_TO_RUN"},
    {B_SCREEN_CHANGED, "B_SCREEN_CHANGED"},
    {_SHOW_DRAG_HANDLES_, "_SHOW_DRAG_HANDLES_"},
    {_SETUP_PRINTER_, "_SETUP_PRINTER_"},
    {B_UNMAPPED_KEY_DOWN, "B_UNMAPPED_KEY_DOWN"},
    {B_UNMAPPED_KEY_UP, "B_UNMAPPED_KEY_UP"},
    {_UPDATE_, "_UPDATE_"},
    {_UPDATE_IF_NEEDED_, "_UPDATE_IF_NEEDED_"},
    {B_VIEW_MOVED, "B_VIEW_MOVED"},
    {B_VIEW_RESIZED, "B_VIEW_RESIZED"},
    {B_VALUE_CHANGED, "B_VALUE_CHANGED"},
    {_VOLUME_UNMOUNTED_, "_VOLUME_UNMOUNTED_"},
    {B_WINDOW_MOVED, "B_WINDOW_MOVED"},
    {B_WINDOW_RESIZED, "B_WINDOW_RESIZED"},
    {B_WORKSPACE_ACTIVATED, "B_WORKSPACE_ACTIVATED"},
    {B_WORKSPACES_CHANGED, "B_WORKSPACES_CHANGED"},
    {B_MINIMIZE, "B_MINIMIZE"},
    {B_ZOOM, "B_ZOOM"},
    {B_ARCHIVED_OBJECT, "B_ARCHIVED_OBJECT"},
    {B_SILENT_RELAUNCH, "B_SILENT_RELAUNCH"},
    {B_SOME_APP_QUIT, "B_SOME_APP_QUIT"},
    {B_SOME_APP_LAUNCHED, "B_SOME_APP_LAUNCHED"},
    {B_SOME_APP_ACTIVATED, "B_SOME_APP_ACTIVATED"},
    {B_CUT, "B_CUT"},
    {B_CONTROL_INVOKED, "B_CONTROL_INVOKED"},
    {B_CONTROL_MODIFIED, "B_CONTROL_MODIFIED"},
    {B_COPY, "B_COPY"},
    {B_SIMPLE_DATA, "B_SIMPLE_DATA"},
    {B_COPY_TARGET, "B_COPY_TARGET"},
    {B_MOVE_TARGET, "B_MOVE_TARGET"},
    {B_TRASH_TARGET, "B_TRASH_TARGET"},
    {B_LINK_TARGET, "B_LINK_TARGET"},
    {B_ENDORSABLE, "B_ENDORSABLE"},
    {B_INPUT_DEVICES_CHANGED, "B_INPUT_DEVICES_CHANGED"},
    {B_INPUT_METHOD_EVENT, "B_INPUT_METHOD_EVENT"},
    {B_MIME_DATA, "B_MIME_DATA"},
    {B_MESSAGE_NOT_UNDERSTOOD, "B_MESSAGE_NOT_UNDERSTOOD"},
    {B_NODE_MONITOR, "B_NODE_MONITOR"},
    {B_NO_REPLY, "B_NO_REPLY"},
    {B_OBSERVER_NOTICE_CHANGE, "B_OBSERVER_NOTICE_CHANGE"},
    {B_COUNT_PROPERTIES, "B_COUNT_PROPERTIES"},
    {B_CREATE_PROPERTY, "B_CREATE_PROPERTY"},
    {B_DELETE_PROPERTY, "B_DELETE_PROPERTY"},
    {B_EXECUTE_PROPERTY, "B_EXECUTE_PROPERTY"},
    {B_GET_PROPERTY, "B_GET_PROPERTY"},
    {B_SET_PROPERTY, "B_SET_PROPERTY"},
    {B_PASTE, "B_PASTE"},
    {B_QUERY_UPDATE, "B_QUERY_UPDATE"},
    {B_REPLY, "B_REPLY"},
    {B_SELECT_ALL, "B_SELECT_ALL"},
    {B_SAVE_REQUESTED, "B_SAVE_REQUESTED"},
    {B_UPDATE_STATUS_BAR, "B_UPDATE_STATUS_BAR"},
    {B_RESET_STATUS_BAR, "B_RESET_STATUS_BAR"},
    {B_GET_SUPPORTED_SUITES, "B_GET_SUPPORTED_SUITES"},
    {B_UNDO, "B_UNDO"},
    {B_WINDOW_MOVE_BY, "B_WINDOW_MOVE_BY"},
    {B_WINDOW_MOVE_TO, "B_WINDOW_MOVE_TO"},
    };
    static_assert(sizeof(commands) / sizeof(commands[0]) == 88);
    for (const Command& command : commands) {
        // Takes the code apart from the high byte down and adds the zero that the string
        // concatenation below needs to find the end. For B_GET_PROPERTY this gives "PGET", and the
        // expected text becomes "B_GET_PROPERTY, PGET".
        char code[5] = {static_cast<char>(command.code >> 24), static_cast<char>(command.code >> 16),
                        static_cast<char>(command.code >> 8), static_cast<char>(command.code), 0};
        EXPECT_SAME_TEXT(std::string(command.name) + ", " + code, GetCommandCode(command.code));
    }
}

// Each thread names its own unnamed codes over and over and must always read its own text.
TEST(CodeBufferTest, ThreadsNeverSeeEachOthersText) {
    // The threads only count their mismatches, and the single check is made after they have ended.
    // The counter is atomic because all four may increment it at once.
    std::atomic<int> mismatches{0};
    auto work = [&mismatches](char letter) {
        // 'xyz' fills the low three bytes and the letter goes into the top one, so 'a' gives the
        // code 'axyz'. The codes must be unnamed, because only those are written into the buffers
        // under test.
        const unsigned long code = (static_cast<unsigned long>(letter) << 24) | 'xyz';
        const std::string typeText = std::string("'") + letter + "xyz',";
        const std::string commandText = std::string(1, letter) + "xyz";
        for (int i = 0; i < 20000; i++) {
            const char* type = GetTypeCode(code);
            const char* command = GetCommandCode(code);
            // Both results are fetched before either is compared. A type buffer and a command
            // buffer that shared memory would therefore show up too, since the second call would
            // have replaced the first text.
            if (typeText != type || commandText != command) mismatches++;
        }
    };
    std::vector<std::thread> threads;
    for (char letter : {'a', 'b', 'c', 'd'}) threads.emplace_back(work, letter);
    // The threads hold a reference to `mismatches`, so they must be joined before it is read and
    // before it goes out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(CodeBufferTest, EachThreadHasItsOwnBuffers) {
    const char* mainType = GetTypeCode('main');
    const char* mainCommand = GetCommandCode('main');
    const char* otherType = nullptr;
    const char* otherCommand = nullptr;
    // The new thread hands its two buffer addresses out through the captured pointers. Joining at
    // once makes sure they are set before they are compared below.
    std::thread([&] {
        EXPECT_STREQ(CodeUnknown, "    ");  // a thread's buffer starts as four blanks
        otherType = GetTypeCode('othr');
        otherCommand = GetCommandCode('othr');
    }).join();
    // Only the addresses matter here. The other thread has ended, and its buffers with it, so the
    // text behind `otherType` and `otherCommand` must not be read.
    EXPECT_NE(mainType, otherType);
    EXPECT_NE(mainCommand, otherCommand);
    // The main thread's pointers were taken before the other thread wrote 'othr'. Finding 'main'
    // still behind them shows that those calls wrote elsewhere.
    EXPECT_STREQ(mainType, "'main',");
    EXPECT_STREQ(mainCommand, "main");
}

}  // namespace
