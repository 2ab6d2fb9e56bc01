// BMessage: typed fields, lookups, and the flattened form, including hostile bytes.
#include <Entry.h>
#include <Message.h>
#include <Rect.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Sizes the buffer with FlattenedSize, which Flatten must then fill exactly. A failed Flatten is
// recorded without ending the test, and the bytes are returned all the same.
std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    return bytes;
}

// Builds the sample that most tests here start from. Other tests rely on its order: "bool" must
// stay the first field, as the byte offsets in UnflattenRejectsLiesAndSurvivesNoise count on its
// four-letter name, and a field added here has to be added to the list in
// FieldsKeepTheirOrderAndCounts too.
BMessage EveryType() {
    BMessage message('abcd');
    message.AddBool("bool", true);
    message.AddInt8("int8", -8);
    // Several values fit only their own type: 200 exceeds an int8, 60000 an int16, and 1 << 63 an
    // int64, so a mix-up of sign or width shows.
    message.AddUInt8("uint8", 200);
    message.AddInt16("int16", -16);
    message.AddUInt16("uint16", 60000);
    message.AddInt32("int32", -32);
    // The second item of "int32", the only field here with more than one.
    message.AddInt32("int32", 32);
    message.AddUInt32("uint32", 0xFFFFFFFFu);
    message.AddInt64("int64", -(1LL << 40));
    message.AddUInt64("uint64", 1ULL << 63);
    message.AddFloat("float", 1.5f);
    message.AddDouble("double", 0.1);
    message.AddString("string", "text");
    message.AddString("bstring", BString("buffer"));
    message.AddPoint("point", BPoint(1, 2));
    message.AddRect("rect", BRect(1, 2, 3, 4));
    // Only the address is stored, as a value. It may be stale once this function returns, so it
    // must not be followed; ExpectEveryType just checks that it is not null.
    message.AddPointer("pointer", &message);
    entry_ref ref(3, 1234567890123LL, "leaf");
    message.AddRef("ref", &ref);
    // This message ends with the function, yet its text is read back later, so the field has to
    // hold the contents themselves.
    BMessage inner('innr');
    inner.AddString("deep", "inside");
    message.AddMessage("message", &inner);
    unsigned char raw[3] = {1, 2, 3};
    message.AddData("raw", B_RAW_TYPE, raw, sizeof(raw));
    return message;
}

// Checks a message against what EveryType put in. The variables start with values other than the
// expected ones, so a lookup that reports success without writing its result fails as well.
void ExpectEveryType(const BMessage& message) {
    EXPECT_EQ(message.what, static_cast<uint32>('abcd'));
    bool b = false;
    int8 i8 = 0;
    uint8 u8 = 0;
    int16 i16 = 0;
    uint16 u16 = 0;
    int32 i32 = 0;
    uint32 u32 = 0;
    int64 i64 = 0;
    uint64 u64 = 0;
    float f = 0;
    double d = 0;
    const char* text = nullptr;
    BString buffer;
    BPoint point;
    BRect rect;
    void* pointer = nullptr;
    entry_ref ref;
    BMessage inner;
    EXPECT_EQ(message.FindBool("bool", &b), B_OK);
    EXPECT_TRUE(b);
    EXPECT_EQ(message.FindInt8("int8", &i8), B_OK);
    EXPECT_EQ(i8, -8);
    EXPECT_EQ(message.FindUInt8("uint8", &u8), B_OK);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(message.FindInt16("int16", &i16), B_OK);
    EXPECT_EQ(i16, -16);
    EXPECT_EQ(message.FindUInt16("uint16", &u16), B_OK);
    EXPECT_EQ(u16, 60000);
    // Index 1 asks for the second item, 32; the first is -32.
    EXPECT_EQ(message.FindInt32("int32", 1, &i32), B_OK);
    EXPECT_EQ(i32, 32);
    EXPECT_EQ(message.FindUInt32("uint32", &u32), B_OK);
    EXPECT_EQ(u32, 0xFFFFFFFFu);
    EXPECT_EQ(message.FindInt64("int64", &i64), B_OK);
    EXPECT_EQ(i64, -(1LL << 40));
    EXPECT_EQ(message.FindUInt64("uint64", &u64), B_OK);
    EXPECT_EQ(u64, 1ULL << 63);
    EXPECT_EQ(message.FindFloat("float", &f), B_OK);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(message.FindDouble("double", &d), B_OK);
    // Exact equality is right here, since the double's bits are kept and never pass through
    // decimal text.
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(message.FindString("string", &text), B_OK);
    EXPECT_STREQ(text, "text");
    EXPECT_EQ(message.FindString("bstring", &buffer), B_OK);
    EXPECT_STREQ(buffer.String(), "buffer");
    EXPECT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(1, 2));
    EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
    EXPECT_NE(pointer, nullptr);
    EXPECT_EQ(message.FindRef("ref", &ref), B_OK);
    EXPECT_EQ(ref, entry_ref(3, 1234567890123LL, "leaf"));
    EXPECT_EQ(message.FindMessage("message", &inner), B_OK);
    EXPECT_EQ(inner.what, static_cast<uint32>('innr'));
    // Reads from the inner message and reuses the pointer that held "text" before.
    EXPECT_EQ(inner.FindString("deep", &text), B_OK);
    EXPECT_STREQ(text, "inside");
    const void* data = nullptr;
    ssize_t size = 0;
    EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 3);
}

// Puts the same checks to the original, to a copy and to a message read back from bytes, so a
// fault in only one of these paths stands out.
TEST(MessageTest, TypedFieldsRoundTrip) {
    BMessage message = EveryType();
    ExpectEveryType(message);
    ExpectEveryType(BMessage(message));

    BMessage restored;
    std::string bytes = Flat(message);
    ASSERT_EQ(restored.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    ExpectEveryType(restored);
    // Flattening the restored message must give the same bytes, which also covers the order of
    // fields and contents that ExpectEveryType does not compare, such as the raw bytes.
    EXPECT_EQ(Flat(restored), bytes);
}

TEST(MessageTest, FieldsKeepTheirOrderAndCounts) {
    BMessage message = EveryType();
    const char* expected[] = {"bool",  "int8",    "uint8", "int16",   "uint16", "int32",   "uint32",
                              "int64", "uint64",  "float", "double",  "string", "bstring", "point",
                              "rect",  "pointer", "ref",   "message", "raw"};
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; i < static_cast<int32>(std::size(expected)); i++) {
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
        EXPECT_STREQ(name, expected[i]);
        // The count is of items in the field, not of bytes: 2 for "int32" and 1 for the others.
        EXPECT_EQ(count, strcmp(name, "int32") == 0 ? 2 : 1);
    }
    // The index one past the last field is the first to be refused, which is how callers can end a
    // walk.
    EXPECT_EQ(message.GetInfo(B_ANY_TYPE, static_cast<int32>(std::size(expected)), &name, &type),
              B_BAD_INDEX);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), static_cast<int32>(std::size(expected)));
    EXPECT_EQ(message.CountNames(B_STRING_TYPE), 2);
    // With a given type the index counts only fields of that type: "bstring" is number 1 among the
    // strings, though number 12 among all fields.
    ASSERT_EQ(message.GetInfo(B_STRING_TYPE, 1, &name, &type), B_OK);
    EXPECT_STREQ(name, "bstring");
    // When no field has the type at all, the answer is B_BAD_TYPE and not B_BAD_INDEX.
    EXPECT_EQ(message.GetInfo(B_TIME_TYPE, 0, &name, &type), B_BAD_TYPE);
}

TEST(MessageTest, LookupFailuresSayWhy) {
    BMessage message;
    message.AddInt32("value", 1);
    int32 value = 0;
    const char* text = nullptr;
    const void* data = nullptr;
    ssize_t size = 0;
    // The three kinds of failure in turn: no such name, a name whose field has another type, and
    // an index beyond the single item.
    EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.FindString("value", &text), B_BAD_TYPE);
    EXPECT_EQ(message.FindInt32("value", 1, &value), B_BAD_INDEX);
    // B_ANY_TYPE matches a field of whatever type in a lookup, but is refused below as the type of
    // a new item.
    EXPECT_EQ(message.FindData("value", B_ANY_TYPE, 0, &data, &size), B_OK);
    // A field holds items of one type, so a string cannot join the int32 already stored under this
    // name.
    EXPECT_EQ(message.AddString("value", "text"), B_BAD_TYPE);
    EXPECT_EQ(message.AddData(nullptr, B_RAW_TYPE, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("any", B_ANY_TYPE, "x", 1), B_BAD_VALUE);

    // Items are stored as given, even when their size does not fit the type.
    EXPECT_EQ(message.AddData("odd", B_INT32_TYPE, "abc", 3), B_OK);
    // The typed lookup finds the item but refuses its size, 3 bytes where an int32 needs 4;
    // FindData still hands out the bytes.
    EXPECT_EQ(message.FindInt32("odd", &value), B_MISMATCHED_VALUES);
    EXPECT_EQ(message.FindData("odd", B_INT32_TYPE, 0, &data, &size), B_OK);
    EXPECT_EQ(size, 3);
    // A string item without its terminating zero is never handed out as a text.
    EXPECT_EQ(message.AddData("unterminated", B_STRING_TYPE, "abc", 3, false), B_OK);
    EXPECT_EQ(message.FindString("unterminated", &text), B_BAD_VALUE);

    EXPECT_EQ(message.RemoveName("value"), B_OK);
    EXPECT_EQ(message.FindInt32("value", &value), B_NAME_NOT_FOUND);
    message.MakeEmpty();
    EXPECT_TRUE(message.IsEmpty());
}

// A buffer one byte short is refused and one of exactly FlattenedSize is enough, so that size is
// the true limit.
TEST(MessageTest, FlattenRefusesTooSmallBuffers) {
    BMessage message = EveryType();
    std::vector<char> buffer(static_cast<size_t>(message.FlattenedSize()));
    EXPECT_EQ(message.Flatten(buffer.data(), message.FlattenedSize() - 1), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(nullptr, message.FlattenedSize()), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(buffer.data(), message.FlattenedSize()), B_OK);
}

TEST(MessageTest, UnflattenRejectsEveryTruncation) {
    std::string bytes = Flat(EveryType());
    // Takes every length from 0 up to one byte short of the whole.
    for (size_t length = 0; length < bytes.size(); length++) {
        // A copy of exactly this length, so a read past the end is caught by the sanitizers.
        std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        // Filled beforehand, so that the checks below prove that a failed Unflatten clears the old
        // field and resets the code, instead of leaving them as they were.
        BMessage message('keep');
        message.AddInt32("old", 1);
        EXPECT_NE(message.Unflatten(cut.data(), static_cast<ssize_t>(length)), B_OK) << length;
        EXPECT_TRUE(message.IsEmpty());
        EXPECT_EQ(message.what, 0u);
    }
}

TEST(MessageTest, UnflattenRejectsLiesAndSurvivesNoise) {
    std::string good = Flat(EveryType());
    // Overwrites four bytes of a fresh copy at the given offset and reports how Unflatten takes
    // them, so each call tests one lie alone.
    auto corrupt = [&](size_t offset, uint32 word) {
        std::string bytes = good;
        memcpy(bytes.data() + offset, &word, sizeof(word));
        BMessage message;
        return message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    };
    EXPECT_NE(corrupt(0, 0x12345678), B_OK);            // magic
    EXPECT_NE(corrupt(4, 2), B_OK);                     // version
    EXPECT_NE(corrupt(12, 0xFFFFFFFF), B_OK);           // field count
    // The header takes 16 bytes. In the field after it the name's length stands at 8 and the name
    // at 12, so the item count follows the four letters of "bool" at 16 + 12 + 4 = 32.
    EXPECT_NE(corrupt(16 + 8, 0x7FFFFFFF), B_OK);       // first name length
    EXPECT_NE(corrupt(16 + 12 + 4, 0xFFFFFFFF), B_OK);  // first item count ("bool" is 4 bytes)
    // One byte too many is refused as well: the given size has to match the contents exactly.
    std::string trailing = good + "x";
    BMessage message;
    EXPECT_NE(message.Unflatten(trailing.data(), static_cast<ssize_t>(trailing.size())), B_OK);
    EXPECT_NE(message.Unflatten(nullptr, 10), B_OK);

    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 2000; round++) {
        std::string bytes = good;
        for (int flips = 0; flips < 4; flips++) {
            // Up to four bytes change, as two picks may hit one place or a new value may equal the
            // old one.
            bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        BMessage noisy;
        // Noise may land in plain data and leave a valid message, so both outcomes are allowed;
        // what matters is that an accepted one holds together.
        if (noisy.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())) == B_OK) {
            // Whatever was accepted can be walked and flattened again.
            char* name = nullptr;
            type_code type = 0;
            int32 count = 0;
            for (int32 i = 0; noisy.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
                EXPECT_GE(count, 0);
            }
            // Only the sizes are compared here, not the bytes.
            EXPECT_EQ(Flat(noisy).size(), bytes.size());
        }
    }
}

// A name holding a zero byte anywhere is refused; any other byte (high bits, 0x01) is a name.
// Lengths 1 to 40 reach every way the names are scanned.
TEST(MessageTest, UnflattenRejectsAZeroByteInANameAtAnyPlace) {
    for (size_t length = 1; length <= 40; length++) {
        std::string name(length, 'n');
        // Repeats four nonzero bytes; a name of length 5 is 80 01 ff 7f 80.
        for (size_t i = 0; i < length; i++) name[i] = "\x80\x01\xff\x7f"[i % 4];
        BMessage message;
        ASSERT_EQ(message.AddInt32(name.c_str(), 1), B_OK);
        // The zero has to be put into the flattened bytes, because a name passed to AddInt32 as a
        // C string would end there.
        const std::string bytes = Flat(message);
        BMessage restored;
        EXPECT_EQ(restored.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK)
            << length;
        const size_t at = bytes.find(name);
        ASSERT_NE(at, std::string::npos);
        // Sets one zero at a time, each in a fresh copy: 1 + 2 + ... + 40 makes 820 messages to
        // refuse.
        for (size_t zero = 0; zero < length; zero++) {
            std::string bad = bytes;
            bad[at + zero] = '\0';
            EXPECT_EQ(restored.Unflatten(bad.data(), static_cast<ssize_t>(bad.size())), B_BAD_VALUE)
                << length << " " << zero;
        }
    }
}

// Adding "x" twice would only give its field a second item, so the repeated name is made by
// changing 'y' in the bytes. Both names have one letter, which keeps the stored lengths valid and
// leaves the repetition as the sole fault.
TEST(MessageTest, UnflattenRejectsDuplicateNames) {
    BMessage a;
    a.AddInt32("x", 1);
    a.AddInt32("y", 2);
    std::string bytes = Flat(a);
    size_t at = bytes.find('y');
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'x';
    BMessage b;
    EXPECT_EQ(b.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_BAD_VALUE);
}

// Among many fields too: the first ones are compared with each other, the later ones looked
// up in the name index. Every name starts with the same eight bytes, so that only a comparison
// of whole names tells them apart.
TEST(MessageTest, UnflattenRejectsDuplicateNamesAmongManyFields) {
    struct Case {
        int fields;
        int original;   // the field whose name is taken
        int duplicate;  // the field that is given it
    };
    // Indexes count from 0, so 15 is the last of the first sixteen fields and 16 the first beyond
    // them. The pairs stand within the first sixteen, across that border, and wholly beyond it.
    const Case cases[] = {{2, 0, 1},   {17, 0, 16},  {17, 15, 16}, {18, 16, 17},
                          {41, 3, 40}, {41, 39, 40}, {41, 20, 30}};
    auto name = [](int index) {
        char text[32];
        // Three padded digits give all names the same length, such as "same prefix 007", so one
        // can replace another without moving the bytes behind it.
        snprintf(text, sizeof(text), "same prefix %03d", index);
        return std::string(text);
    };
    for (const Case& c : cases) {
        BMessage message;
        for (int i = 0; i < c.fields; i++) message.AddInt32(name(i).c_str(), i);
        std::string bytes = Flat(message);
        BMessage read;
        // The unchanged bytes must be accepted first; otherwise the refusal below could have some
        // other cause.
        ASSERT_EQ(read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK)
            << c.fields;
        int32 value = -1;
        // The last field is looked up by its whole name; its value is its index, so a hit on a
        // neighbour would show.
        EXPECT_EQ(read.FindInt32(name(c.fields - 1).c_str(), &value), B_OK);
        EXPECT_EQ(value, c.fields - 1);

        const size_t at = bytes.find(name(c.duplicate));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, name(c.original).size(), name(c.original));
        EXPECT_EQ(read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_BAD_VALUE)
            << c.fields << " " << c.original << " " << c.duplicate;
        // The message was filled by the successful read above, so being empty now shows that the
        // refusal cleared it.
        EXPECT_TRUE(read.IsEmpty());
    }
}

// Names of one byte are told apart when their low six bits agree, and a repeated one is refused
// wherever it stands: among the first fields, after a field of a longer name, or beyond the
// sixteenth field. A name written as '?' is given the name of the field named by `repeats`.
TEST(MessageTest, UnflattenTellsOneByteNamesApart) {
    struct Case {
        std::vector<std::string> names;
        // Index of the field whose first byte replaces the '?'.
        int repeats;  // -1: every name differs
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    std::vector<std::string> many;
    for (char c : twenty) many.push_back(std::string(1, c));
    std::vector<std::string> manyRepeated = many;
    // Puts the placeholder in the nineteenth field; its case repeats index 2, so it becomes a
    // second "C".
    manyRepeated[18] = "?";
    // In the first list 'A' (0x41), 0x01, 0xc1 and 0x81 share the low six bits 1, 'a' and '!'
    // share 33, and '@' and 0xc0 share 0. All eight must still count as different names.
    const Case cases[] = {
        {{"A", "\x01", "a", "!", "\xc1", "\x81", "@", "\xc0"}, -1},
        {{"A", "\x01", "?"}, 0},
        {{"a", "b", "longer name", "c"}, -1},
        {{"a", "b", "longer name", "?"}, 0},
        {{"a", "b", "longer name", "?"}, 1},
        {many, -1},
        {manyRepeated, 2},
    };
    for (const Case& c : cases) {
        BMessage message;
        for (size_t i = 0; i < c.names.size(); i++) {
            // The names still differ at this point, '?' included, so each makes a field of its
            // own, with its index as value.
            ASSERT_EQ(message.AddInt32(c.names[i].c_str(), static_cast<int32>(i)), B_OK);
        }
        std::string bytes = Flat(message);
        if (c.repeats >= 0) {
            const size_t at = bytes.find('?');
            ASSERT_NE(at, std::string::npos);
            // One byte replaces one byte, so the rest of the message stays valid.
            bytes[at] = c.names[static_cast<size_t>(c.repeats)][0];
        }
        BMessage read;
        const status_t status = read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
        if (c.repeats >= 0) {
            EXPECT_EQ(status, B_BAD_VALUE) << c.names.size() << " " << c.repeats;
            EXPECT_TRUE(read.IsEmpty());
            // A refused message is empty, so there are no fields to look up.
            continue;
        }
        ASSERT_EQ(status, B_OK) << c.names.size();
        for (size_t i = 0; i < c.names.size(); i++) {
            int32 value = -1;
            EXPECT_EQ(read.FindInt32(c.names[i].c_str(), &value), B_OK) << c.names[i];
            EXPECT_EQ(value, static_cast<int32>(i));
        }
        // Reading and flattening again must also keep the fields in their order.
        EXPECT_EQ(Flat(read), bytes);
    }
}

// Looks for chosen pieces of the text, so it does not check their order or the lines between them;
// MessagePrintTest compares whole dumps.
TEST(MessageTest, PrintToStreamShowsEveryField) {
    BMessage message = EveryType();
    testing::internal::CaptureStdout();
    message.PrintToStream();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("BMessage('abcd') {"), std::string::npos) << printed;
    // Size 5 is the four letters and the terminating zero.
    EXPECT_NE(printed.find("string[0], type = 'CSTR', size = 5: \"text\""), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("int32[1], type = 'LONG', size = 4: 32 (0x20)"), std::string::npos)
        << printed;
    // The head of the nested message shows that the dump decodes it and does not print its bytes.
    EXPECT_NE(printed.find("BMessage('innr') {"), std::string::npos) << printed;
    EXPECT_NE(printed.find("raw[0], type = 'RAWT', size = 3: 01 02 03"), std::string::npos)
        << printed;
}

}  // namespace
