// The structure and file-mode formatters: field lines, flag lists with their comma removal,
// NULL pointers, and the object traces of entry_ref and rgb_color through a real port.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Str;

// A pointer's text as a header shows it, computed apart from the library.
std::string PointerText(const void* pointer) {
    // The width of 10 counts the "0x" and is a minimum, so longer addresses are not cut; a 64-bit
    // one needs 18 characters and the final zero. For zero the # flag adds no "0x", which is why a
    // null pointer reads "0000000000".
    char text[32];
    snprintf(text, sizeof(text), "%#010lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

// The defaults give a bare line: no indentation and no text before the header.
std::string Mode(unsigned int mode, long indent = 0, const char* prefix = "") {
    BString out;
    Inspect_Flags_mode_t(out, mode, indent, prefix);
    return Str(out);
}

// Names come in falling bit order, from S_ISUID down to S_IXOTH. Each is followed by a comma and a
// space, and removing the last comma leaves its space, hence the blank before the newline. 0644 is
// 0x1a4: bits 0400, 0200, 040 and 04 give the four names.
TEST(InspectModeTest, PermissionBitsInOrderWithTheLastCommaRemoved) {
    EXPECT_SAME_TEXT("[mode_t flag, 0x000001a4] S_IRUSR, S_IWUSR, S_IRGRP, S_IROTH \n",
                     Mode(0644));
    EXPECT_SAME_TEXT(
        "[mode_t flag, 0x000001ed] S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IXGRP, S_IROTH, "
        "S_IXOTH\n",
        Mode(0755));
    EXPECT_SAME_TEXT(
        "[mode_t flag, 0x00000fff] S_ISUID, S_ISGID, S_ISVTX, S_IRUSR, S_IWUSR, S_IXUSR, "
        "S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH\n",
        Mode(07777));
    // Each indentation unit is the five characters "  |  ", so an indentation of 2 writes it twice
    // before the label.
    EXPECT_SAME_TEXT("  |    |  Mode: [mode_t flag, 0x00000c00] S_ISUID, S_ISGID \n",
                     Mode(06000, 2, "Mode: "));
}

TEST(InspectModeTest, FileTypeBitsShowOnlyInTheHexField) {
    EXPECT_SAME_TEXT("[mode_t flag, 0x000081a4] S_IRUSR, S_IWUSR, S_IRGRP, S_IROTH \n",
                     Mode(S_IFREG | 0644));
    // S_IFDIR sets no bit that has a name here, so the list is empty and the last comma is the one
    // after "flag" in the header. It is removed there, unlike in the S_IFREG case, where a
    // permission name supplies the comma.
    EXPECT_SAME_TEXT("[mode_t flag 0x00004000] \n", Mode(S_IFDIR));
}

TEST(InspectModeTest, NoBitSetRemovesTheHeadersComma) {
    // The hex field also loses its "0x" for zero, as the # flag of printf adds the prefix to
    // nonzero values only; the zeros still fill the width of 10.
    EXPECT_SAME_TEXT("[mode_t flag 0000000000] \n", Mode(0));
    // The removal reaches no further back than the formatter's own header.
    BString out("a, b\n");
    Inspect_Flags_mode_t(out, 0, 1, "Mode: ");
    EXPECT_SAME_TEXT("a, b\n  |  Mode: [mode_t flag 0000000000] \n", Str(out));
}

// The nine numbers all differ, so a formatter that mixed up two fields would fail the comparison.
// TimingLines repeats them as text, and the two must be changed together.
display_timing Timing(uint32 flags) {
    display_timing timing;
    timing.pixel_clock = 108000;
    timing.h_display = 1280;
    timing.h_sync_start = 1328;
    timing.h_sync_end = 1440;
    timing.h_total = 1688;
    timing.v_display = 1024;
    timing.v_sync_start = 1025;
    timing.v_sync_end = 1028;
    timing.v_total = 1066;
    timing.flags = flags;
    return timing;
}

// The lines of Timing(...) after the header, at the given indentation, up to the flags.
std::string TimingLines(const std::string& in) {
    // Here in is the complete indentation text, not a count of units: the timing alone needs "  |
    // ", the timing inside a display_mode needs "  |    |  ".
    return in + "pixel_clock= 108000 kHz\n" + in + "h_display= 1280 pixels\n" + in +
           "h_sync_start= 1328\n" + in + "h_sync_end= 1440\n" + in + "h_total= 1688\n" + in +
           "v_display= 1024 lines\n" + in + "v_sync_start= 1025\n" + in + "v_sync_end= 1028\n" +
           in + "v_total= 1066\n";
}

TEST(InspectDisplayTimingTest, FieldsAndFlags) {
    struct Case {
        uint32 flags;
        const char* flagLine;
    };
    // The number shows the whole word in unsigned decimal, including bits without a name. In the
    // third case 134217728 + 536870912 + 1 gives 671088641, and the 1 appears in the number alone.
    // With no named bit set, the comma after the closing parenthesis is the one removed, as in
    // "(768) ".
    const Case cases[] = {
        {0, "flags= (0) \n"},
        {0x80000000u, "flags= (2147483648), B_SYNC_ON_GREEN \n"},
        {B_BLANK_PEDESTAL | B_POSITIVE_HSYNC | 0x1,
         "flags= (671088641), B_BLANK_PEDESTAL, B_POSITIVE_HSYNC \n"},
        {0xF8000000u,
         "flags= (4160749568), B_BLANK_PEDESTAL, B_TIMING_INTERLACED, B_POSITIVE_HSYNC, "
         "B_POSITIVE_VSYNC, B_SYNC_ON_GREEN \n"},
        {0x00000300u, "flags= (768) \n"},
    };
    for (const Case& c : cases) {
        display_timing timing = Timing(c.flags);
        BString out;
        // The "\n" is the prefix written before the header, so the expected text starts with an
        // empty line. The header stands at the given indentation and the fields one unit deeper.
        Inspect_Struct_display_timing(out, &timing, 0, "\n");
        EXPECT_SAME_TEXT("\n[display_timing object, ptr=" + PointerText(&timing) + "]\n" +
                             TimingLines("  |  ") + "  |  " + c.flagLine,
                         Str(out))
            << c.flags;
    }
}

TEST(InspectDisplayTimingConstraintsTest, PixelsThenLines) {
    // The initializers follow the order of the members: five horizontal values, then five vertical
    // ones. The unit is fixed text, so a value of 1 still reads "1 lines".
    display_timing_constraints limits = {640, 8, 120, 16, 400, 480, 1, 16, 2, 80};
    BString out;
    Inspect_Struct_display_timing_constraints(out, &limits, 1, "Limits: ");
    EXPECT_SAME_TEXT("  |  Limits: [display_timing_constraints object, ptr=" +
                         PointerText(&limits) +
                         "]\n"
                         "  |    |  h_res= 640 pixels\n"
                         "  |    |  h_sync_min= 8 pixels\n"
                         "  |    |  h_sync_max= 120 pixels\n"
                         "  |    |  h_blank_min= 16 pixels\n"
                         "  |    |  h_blank_max= 400 pixels\n"
                         "  |    |  v_res= 480 lines\n"
                         "  |    |  v_sync_min= 1 lines\n"
                         "  |    |  v_sync_max= 16 lines\n"
                         "  |    |  v_blank_min= 2 lines\n"
                         "  |    |  v_blank_max= 80 lines\n",
                     Str(out));
}

// Replaces the pointer of the first header line that starts with label by "<copy>" and
// gives the pointer's text.
std::string TakePointer(std::string* text, const std::string& label) {
    // The text is edited in place, and only at the first match. If the label is absent, the text
    // stays as it is and the result is empty.
    size_t start = text->find(label);
    if (start == std::string::npos) return "";
    start += label.size();
    // The pointer ends just before the bracket, which stays in the text: "ptr=0x12345678]" becomes
    // "ptr=<copy>]" and the result is "0x12345678".
    size_t end = text->find(']', start);
    std::string pointer = text->substr(start, end - start);
    text->replace(start, end - start, "<copy>");
    return pointer;
}

TEST(InspectDisplayModeTest, TimingFromACopyThenTheModeFields) {
    display_mode mode;
    mode.timing = Timing(B_POSITIVE_VSYNC);
    mode.space = B_RGB32;
    mode.virtual_width = 2560;
    mode.virtual_height = 1024;
    mode.h_display_start = 1280;
    mode.v_display_start = 0;
    mode.flags = 0x21;

    BString out;
    Inspect_Struct_display_mode(out, &mode, 0, "\n");
    std::string text = Str(out);
    // The copy's address can't be known in advance, so it is taken out before the whole text is
    // compared. What can be checked about it follows: it is neither the address of mode.timing nor
    // the text of a null pointer.
    std::string copy = TakePointer(&text, "timing: [display_timing object, ptr=");
    EXPECT_NE(copy, PointerText(&mode.timing)) << "the timing is dumped from a copy";
    EXPECT_NE(copy, "0000000000");
    // The outer header does carry the address of mode itself. The timing's fields stand two units
    // deep, one below its own header, and the mode's remaining fields go back to one unit. 0x21 is
    // 33, the sum of B_SCROLL (1) and B_IO_FB_NA (32).
    EXPECT_SAME_TEXT("\n[display_mode object, ptr=" + PointerText(&mode) +
                         "]\n"
                         "  |  timing: [display_timing object, ptr=<copy>]\n" +
                         TimingLines("  |    |  ") +
                         "  |    |  flags= (1073741824), B_POSITIVE_VSYNC \n"
                         "  |  space= 8\n"
                         "  |  virtual_width= 2560\n"
                         "  |  virtual_height= 1024\n"
                         "  |  h_display_start= 1280\n"
                         "  |  v_display_start= 0\n"
                         "  |  flags= (33), B_SCROLL, B_IO_FB_NA\n",
                     text);
}

TEST(InspectDisplayModeTest, FlagLines) {
    struct Case {
        uint32 flags;
        const char* flagLine;
    };
    // B_IO_FB_NA closes the list without a comma or a space, so a line that ends with it keeps the
    // commas between its names. A line that ends with another name, or with the number, loses its
    // last comma and keeps the space: "(16), B_DPMS \n".
    const Case cases[] = {
        {0, "flags= (0) \n"},
        {0x3F, "flags= (63), B_SCROLL, B_8_BIT_DAC, B_HARDWARE_CURSOR, B_PARALLEL_ACCESS, "
               "B_DPMS, B_IO_FB_NA\n"},
        {B_DPMS, "flags= (16), B_DPMS \n"},
    };
    for (const Case& c : cases) {
        // The braces zero the remaining fields, including the timing, which still writes a flags
        // line of its own.
        display_mode mode = {};
        mode.flags = c.flags;
        BString out;
        Inspect_Struct_display_mode(out, &mode, 0, "");
        std::string text = Str(out);
        // The search runs from the end because the timing's deeper line, "  |    |  flags= (0)",
        // contains this same text. The mode's own flags line is the last one.
        size_t last = text.rfind("  |  flags= (");
        // This must stop the test, since substr throws when the start is npos.
        ASSERT_NE(last, std::string::npos);
        EXPECT_SAME_TEXT(std::string("  |  ") + c.flagLine, text.substr(last)) << c.flags;
    }
}

TEST(InspectAccelerantDeviceInfoTest, FieldsAndAnUnterminatedText) {
    accelerant_device_info info;
    memset(&info, 0, sizeof(info));
    info.version = 1;
    strcpy(info.name, "Virtual Card");
    // All 32 bytes are filled, so the length of the array has to end the text: exactly 32
    // characters are expected, then the newline.
    memset(info.chipset, 'C', sizeof(info.chipset));  // no terminating zero
    strcpy(info.serial_no, "");
    info.memory = 16777216;
    info.dac_speed = 350;

    BString out;
    Inspect_Struct_accelerant_device_info(out, &info, 0, "");
    EXPECT_SAME_TEXT("[accelerant_device_info object, ptr=" + PointerText(&info) +
                         "]\n"
                         "  |  version= 1\n"
                         "  |  name= Virtual Card\n"
                         "  |  chipset= " + std::string(32, 'C') +
                         "\n"
                         "  |  serial_no= \n"
                         "  |  memory= 16777216\n"
                         "  |  dac_speed= 350\n",
                     Str(out));
}

TEST(InspectEntryRefTest, DeviceDirectoryAndName) {
    // The directory is above 32 bits, 4294967296 + 2, so a formatter that cut it to 32 bits would
    // show 2. The negative device checks that the sign is kept.
    entry_ref ref(-3, 0x100000002LL, "notes.txt");
    BString out;
    Inspect_Struct_entry_ref(out, &ref, 1, "ref: ");
    EXPECT_SAME_TEXT("  |  ref: [entry_ref struct, ptr=" + PointerText(&ref) +
                         "]\n"
                         "  |    |  device= -3\n"
                         "  |    |  directory= 4294967298\n"
                         "  |    |  name= notes.txt\n",
                     Str(out));
}

TEST(InspectEntryRefTest, NullNameAppendsNothing) {
    entry_ref ref;  // device and directory -1, no name
    BString out;
    Inspect_Struct_entry_ref(out, &ref, 0, "");
    // The label, its space and the newline are still written when there is no name, so the number
    // of lines does not depend on it.
    EXPECT_SAME_TEXT("[entry_ref struct, ptr=" + PointerText(&ref) +
                         "]\n"
                         "  |  device= -1\n"
                         "  |  directory= -1\n"
                         "  |  name= \n",
                     Str(out));
}

TEST(InspectAppInfoTest, FieldsReferenceAndSignature) {
    app_info info;
    info.thread = 1201;
    info.team = 1200;
    info.port = -1;
    // The two low bits select the launch kind and the higher ones are separate flags: 0x5 is 1,
    // B_MULTIPLE_LAUNCH, plus 4, B_BACKGROUND_APP.
    info.flags = 0x5;
    info.ref = entry_ref(7, 9, "App");
    strcpy(info.signature, "application/x-vnd.wisp-demo");

    BString out;
    Inspect_Struct_app_info(out, &info, 0, "\n");
    // The nested reference shows the address of info.ref itself, so unlike the timing of a
    // display_mode it can be compared directly. It is written one unit deeper, with its fields at
    // two units.
    EXPECT_SAME_TEXT("\n[app_info struct, ptr=" + PointerText(&info) +
                         "]\n"
                         "  |  thread= 1201\n"
                         "  |  team= 1200\n"
                         "  |  port= -1\n"
                         "  |  flags= (5) B_MULTIPLE_LAUNCH,B_BACKGROUND_APP\n"
                         "  |  ref: [entry_ref struct, ptr=" + PointerText(&info.ref) +
                         "]\n"
                         "  |    |  device= 7\n"
                         "  |    |  directory= 9\n"
                         "  |    |  name= App\n"
                         "  |  signature= application/x-vnd.wisp-demo\n",
                     Str(out));
}

// The flags line of an app_info, and the header line that its comma removal can reach.
std::pair<std::string, std::string> AppInfoHeaderAndFlags(uint32 flags) {
    app_info info;
    info.flags = flags;
    BString out;
    Inspect_Struct_app_info(out, &info, 0, "");
    std::string text = Str(out);
    std::string header = text.substr(0, text.find('\n') + 1);
    // The first match is the right one, as the reference inside an app_info has no flags field.
    size_t start = text.find("  |  flags= ");
    std::string line = text.substr(start, text.find('\n', start) + 1 - start);
    // Everything from "ptr=" to the end of the header is dropped, as the address differs from run
    // to run. What remains, "[app_info struct, " or "[app_info struct ", shows whether the comma
    // was taken.
    return {header.replace(header.find("ptr="), std::string::npos, ""), line};
}

TEST(InspectAppInfoTest, LaunchKindAndFlagsWithTheLastCommaRemoved) {
    struct Case {
        uint32 flags;
        const char* header;
        const char* flagLine;
    };
    // Launch kinds 0, 1 and 2 have names and 3 has none, so 0xF lists just the flags 4 and 8. For
    // 0x3 the list is empty and the nearest comma before it is in the header; 0x13 behaves the
    // same, as 0x10 adds no name. Commas have no space after them here, unlike in the display
    // flags.
    const Case cases[] = {
        {0x0, "[app_info struct, ", "  |  flags= (0) B_SINGLE_LAUNCH\n"},
        {0x5, "[app_info struct, ", "  |  flags= (5) B_MULTIPLE_LAUNCH,B_BACKGROUND_APP\n"},
        {0xA, "[app_info struct, ", "  |  flags= (10) B_EXCLUSIVE_LAUNCH,B_ARGV_ONLY\n"},
        {0xF, "[app_info struct, ", "  |  flags= (15) B_BACKGROUND_APP,B_ARGV_ONLY\n"},
        {0x3, "[app_info struct ", "  |  flags= (3) \n"},  // the header loses its comma
        {0x13, "[app_info struct ", "  |  flags= (19) \n"},
    };
    for (const Case& c : cases) {
        std::pair<std::string, std::string> text = AppInfoHeaderAndFlags(c.flags);
        EXPECT_SAME_TEXT(c.header, text.first) << c.flags;
        EXPECT_SAME_TEXT(c.flagLine, text.second) << c.flags;
    }
}

TEST(InspectAttrInfoTest, TypeAsNumberAndSixtyFourBitSize) {
    // The size is above 32 bits: 0x123456789 is 4886718345, while its low 32 bits alone would read
    // 591751049. The type is written as a plain decimal number, not as the name of the constant.
    attr_info info = {B_STRING_TYPE, 0x123456789LL};
    BString out;
    Inspect_Struct_attr_info(out, &info, 1, "Attr: ");
    EXPECT_SAME_TEXT("  |  Attr: [attr_info struct, ptr=" + PointerText(&info) +
                         "]\n"
                         "  |    |  type= 1129534546\n"
                         "  |    |  size= 4886718345\n",
                     Str(out));
}

TEST(InspectVersionInfoTest, NumbersThenTexts) {
    version_info info;
    memset(&info, 0, sizeof(info));
    info.major = 3;
    info.middle = 1;
    info.minor = 4;
    info.variety = 2;  // a beta
    // The largest 32-bit unsigned value, which would read -1 if it were written as signed.
    info.internal = 4294967295u;
    strcpy(info.short_info, "3.1.4");
    // With no zero in the array, the text has to end after its 256 bytes, like the chipset of an
    // accelerant_device_info.
    memset(info.long_info, 'L', sizeof(info.long_info));  // no terminating zero

    BString out;
    Inspect_Struct_version_info(out, &info, 0, "\n");
    EXPECT_SAME_TEXT("\n[version_info struct, ptr=" + PointerText(&info) +
                         "]\n"
                         "  |  major= 3\n"
                         "  |  middle= 1\n"
                         "  |  minor= 4\n"
                         "  |  variety= 2\n"
                         "  |  internal= 4294967295\n"
                         "  |  short_info= 3.1.4\n"
                         "  |  long_info= " + std::string(256, 'L') + "\n",
                     Str(out));
}

TEST(InspectRgbColorTest, FourComponentsOneUnitDeeper) {
    // The components have to be written as numbers: appended as characters, 255 and 0 would not
    // give readable digits.
    rgb_color red = {255, 0, 0, 255};
    BString out;
    Inspect_Struct_rgb_color(out, &red, 0, "");
    EXPECT_SAME_TEXT("[rgb_color struct, ptr=" + PointerText(&red) +
                         "]\n"
                         "  |  red= 255\n"
                         "  |  green= 0\n"
                         "  |  blue= 0\n"
                         "  |  alpha= 255\n",
                     Str(out));
}

// The calls share one string, so this also checks that each formatter appends and leaves the
// earlier text alone. The expected blocks follow the order of the calls.
TEST(InspectStructTest, NullPointersWriteHeaderAndNullLine) {
    BString out;
    Inspect_Struct_display_timing_constraints(out, nullptr, 0, "");
    Inspect_Struct_display_timing(out, nullptr, 0, "");
    Inspect_Struct_display_mode(out, nullptr, 0, "");
    Inspect_Struct_accelerant_device_info(out, nullptr, 0, "");
    Inspect_Struct_app_info(out, nullptr, 0, "");
    Inspect_Struct_attr_info(out, nullptr, 0, "");
    Inspect_Struct_entry_ref(out, nullptr, 0, "");
    Inspect_Struct_version_info(out, nullptr, 0, "");
    Inspect_Struct_rgb_color(out, nullptr, 0, "");
    // Indentation and prefix apply to a null pointer too: the header stands at two units and the
    // NULL line at three.
    Inspect_Struct_rgb_color(out, nullptr, 2, "Color: ");
    EXPECT_SAME_TEXT(
        "[display_timing_constraints object, ptr=0000000000]\n"
        "  |  The display_timing_constraints was NULL.\n"
        "[display_timing object, ptr=0000000000]\n"
        "  |  The display_timing was NULL.\n"
        "[display_mode object, ptr=0000000000]\n"
        "  |  The display_mode was NULL.\n"
        "[accelerant_device_info object, ptr=0000000000]\n"
        "  |  The accelerant_device_info was NULL.\n"
        "[app_info struct, ptr=0000000000]\n"
        "  |  The app_info was NULL.\n"
        "[attr_info struct, ptr=0000000000]\n"
        "  |  The attr_info was NULL.\n"
        "[entry_ref struct, ptr=0000000000]\n"
        "  |  The entry_ref was NULL.\n"
        "[version_info struct, ptr=0000000000]\n"
        "  |  The version_info was NULL.\n"
        "[rgb_color struct, ptr=0000000000]\n"
        "  |  The rgb_color was NULL.\n"
        "  |    |  Color: [rgb_color struct, ptr=0000000000]\n"
        "  |    |    |  The rgb_color was NULL.\n",
        Str(out));
}

// Object traces through a real port, the test acting as the viewer.
TEST(TraceStructTest, EntryRefAndColorTracesCarryTheirDumps) {
    wisp_test::TraceReceiver viewer;
    // The mask is set before the first trace and uses the same 30 and 1 that the calls below pass.
    viewer.SetMask(30, 1);
    entry_ref ref(5, 77, "a.txt");
    rgb_color color = {1, 2, 3, 4};
    TraceObject(30, 1, 10, "ref.cpp", "Ref::Show", &ref, "the ref");
    TraceObject(30, 1, 11, "color.cpp", "Color::Show", &color, "the color");
    // The cast gives the null pointer its type; a bare nullptr would not say which structure is
    // meant, and the title and the NULL line both name it.
    TraceObject(30, 1, 12, "color.cpp", "Color::Show", static_cast<rgb_color*>(nullptr), "");

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // The checks below index the first three traces, so a different count has to end the test
    // here.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].description, "the ref");
    // The details are a title line, an empty line and the same dump as a direct call without
    // indentation. The pointer is that of the caller's object, although the text has passed
    // through the port.
    EXPECT_SAME_TEXT("Inspecting a entry_ref:\n"
                     "\n"
                     "[entry_ref struct, ptr=" + PointerText(&ref) +
                         "]\n"
                         "  |  device= 5\n"
                         "  |  directory= 77\n"
                         "  |  name= a.txt\n",
                     traces[0].details);
    EXPECT_SAME_TEXT("Inspecting a rgb_color:\n"
                     "\n"
                     "[rgb_color struct, ptr=" + PointerText(&color) +
                         "]\n"
                         "  |  red= 1\n"
                         "  |  green= 2\n"
                         "  |  blue= 3\n"
                         "  |  alpha= 4\n",
                     traces[1].details);
    EXPECT_SAME_TEXT(
        "Inspecting a rgb_color:\n"
        "\n"
        "[rgb_color struct, ptr=0000000000]\n"
        "  |  The rgb_color was NULL.\n",
        traces[2].details);
}

}  // namespace
