// How a BMessage keeps its fields: items added to earlier fields, removals, items added from
// the message's own bytes, messages that outgrow the inline room, copies and reuse. Each case
// is checked through the flattened bytes, which must equal those of the same message built
// plainly, in order.
#include <Message.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    return bytes;
}

std::string Text(const BMessage& message, const char* name, int32 index = 0) {
    const char* text = nullptr;
    return message.FindString(name, index, &text) == B_OK ? text : "<missing>";
}

TEST(MessageStorageTest, ItemsAddedToEarlierFieldsKeepEveryFieldsOrder) {
    BMessage interleaved;
    interleaved.AddString("a", "a0");
    interleaved.AddString("b", "b0");
    interleaved.AddString("c", "c0");
    interleaved.AddString("a", "a1");
    interleaved.AddString("b", "b1");
    interleaved.AddString("a", "a2");

    BMessage plain;
    for (const char* text : {"a0", "a1", "a2"}) plain.AddString("a", text);
    for (const char* text : {"b0", "b1"}) plain.AddString("b", text);
    plain.AddString("c", "c0");
    EXPECT_EQ(Flat(interleaved), Flat(plain));
    EXPECT_EQ(Text(interleaved, "a", 2), "a2");
    EXPECT_EQ(Text(interleaved, "b", 1), "b1");
    EXPECT_EQ(Text(interleaved, "c"), "c0");
}

TEST(MessageStorageTest, RemovalsLeaveTheRestAsIfNeverAdded) {
    BMessage message;
    std::string large(2000, 'x');  // enough removed bytes to make the store compact itself
    message.AddString("first", large.c_str());
    message.AddInt32("n", 1);
    message.AddInt32("n", 2);
    message.AddInt32("n", 3);
    message.AddString("last", "end");
    ASSERT_EQ(message.RemoveData("n", 1), B_OK);
    ASSERT_EQ(message.RemoveName("first"), B_OK);

    BMessage plain;
    plain.AddInt32("n", 1);
    plain.AddInt32("n", 3);
    plain.AddString("last", "end");
    EXPECT_EQ(Flat(message), Flat(plain));
    // Removing the last item of a field removes the field.
    ASSERT_EQ(message.RemoveData("n", 0), B_OK);
    ASSERT_EQ(message.RemoveData("n", 0), B_OK);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
    EXPECT_EQ(Text(message, "last"), "end");
}

TEST(MessageStorageTest, ItemAddedFromTheMessagesOwnBytes) {
    BMessage message;
    message.AddString("text", "copied from inside the message itself");
    for (int i = 0; i < 40; i++) {  // the store grows (and moves) meanwhile
        const void* data = nullptr;
        ssize_t size = 0;
        ASSERT_EQ(message.FindData("text", B_STRING_TYPE, i, &data, &size), B_OK);
        ASSERT_EQ(message.AddData("text", B_STRING_TYPE, data, size, false, 1), B_OK);
    }
    EXPECT_EQ(Text(message, "text", 40), "copied from inside the message itself");
}

TEST(MessageStorageTest, LargeMessagesCopiesAndReuse) {
    BMessage large('larg');
    for (int i = 0; i < 500; i++) {
        large.AddString(("field" + std::to_string(i)).c_str(), std::string(i, 'y').c_str());
    }
    BMessage copy(large);
    BMessage assigned;
    assigned = large;
    EXPECT_EQ(Flat(copy), Flat(large));
    EXPECT_EQ(Flat(assigned), Flat(large));
    BMessage read;
    std::string bytes = Flat(large);
    ASSERT_EQ(read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    EXPECT_EQ(Text(read, "field499"), std::string(499, 'y'));

    // A message made after others were destroyed, on this thread and on another, starts empty.
    for (int round = 0; round < 3; round++) {
        BMessage next;
        EXPECT_TRUE(next.IsEmpty());
        next.AddInt32("round", round);
        EXPECT_EQ(next.CountNames(B_ANY_TYPE), 1);
    }
    std::thread([] {
        for (int round = 0; round < 3; round++) {
            BMessage next;
            next.AddString("thread", "t");
            EXPECT_EQ(Text(next, "thread"), "t");
        }
    }).join();
    large.MakeEmpty();
    EXPECT_TRUE(large.IsEmpty());
    EXPECT_EQ(large.FlattenedSize(), 16);
}

}  // namespace
