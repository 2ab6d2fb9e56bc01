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

// The same for a message built item by item and for one read from bytes, whose store holds the
// bytes it was read from.
TEST(MessageStorageTest, RemovalsLeaveTheRestAsIfNeverAdded) {
    BMessage built;
    std::string large(2000, 'x');  // enough removed bytes to make the store compact itself
    built.AddString("first", large.c_str());
    built.AddInt32("n", 1);
    built.AddInt32("n", 2);
    built.AddInt32("n", 3);
    built.AddString("last", "end");
    const std::string bytes = Flat(built);
    BMessage read;
    ASSERT_EQ(read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);

    BMessage plain;
    plain.AddInt32("n", 1);
    plain.AddInt32("n", 3);
    plain.AddString("last", "end");
    for (BMessage* message : {&built, &read}) {
        ASSERT_EQ(message->RemoveData("n", 1), B_OK);
        ASSERT_EQ(message->RemoveName("first"), B_OK);
        EXPECT_EQ(Flat(*message), Flat(plain));
        // Removing the last item of a field removes the field.
        ASSERT_EQ(message->RemoveData("n", 0), B_OK);
        ASSERT_EQ(message->RemoveData("n", 0), B_OK);
        EXPECT_EQ(message->CountNames(B_ANY_TYPE), 1);
        EXPECT_EQ(Text(*message, "last"), "end");
        ASSERT_EQ(message->AddString("after", "added"), B_OK);
        EXPECT_EQ(Text(*message, "after"), "added");
    }
}

// A message read from an item of its own: the item is read before the old contents go.
TEST(MessageStorageTest, UnflattenFromAnItemOfTheSameMessage) {
    BMessage inner('innr');
    inner.AddString("deep", std::string(600, 'd').c_str());  // beyond the inline room
    inner.AddInt32("n", 7);
    BMessage outer('outr');
    outer.AddString("before", "b");
    outer.AddMessage("inner", &inner);
    ASSERT_EQ(outer.FindMessage("inner", &outer), B_OK);
    EXPECT_EQ(Flat(outer), Flat(inner));
}

// Several threads read one const message at once, as a viewer's sinks do; a message of many
// fields finds them through its name index, which must then be complete already. (The
// concurrency run under ThreadSanitizer is what sees a reader that changes the message.)
TEST(MessageStorageTest, ConstMessagesOfManyFieldsReadFromSeveralThreads) {
    auto name = [](int index) { return "field" + std::to_string(index); };
    auto build = [&](int fields) {
        BMessage message;
        for (int i = 0; i < fields; i++) message.AddString(name(i).c_str(), name(i).c_str());
        return message;
    };
    std::vector<BMessage> messages;
    messages.push_back(build(17));  // the first size with an index
    messages.push_back(build(40));
    BMessage shrunk = build(18);  // down to 17 by a removal, which makes the index anew
    ASSERT_EQ(shrunk.RemoveName(name(17).c_str()), B_OK);
    messages.push_back(shrunk);
    BMessage read;
    const std::string bytes = Flat(build(40));
    ASSERT_EQ(read.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    messages.push_back(read);

    for (const BMessage& message : messages) {
        const int fields = message.CountNames(B_ANY_TYPE);
        std::vector<std::thread> readers;
        std::vector<int> found(4, 0);
        for (int& count : found) {
            readers.emplace_back([&message, &count, &name, fields] {
                for (int i = 0; i < fields; i++) {
                    if (Text(message, name(i).c_str()) == name(i)) count++;
                }
            });
        }
        for (std::thread& reader : readers) reader.join();
        for (int count : found) EXPECT_EQ(count, fields);
    }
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

// A message that grew onto the heap, with a name index, is kept for the thread's next message
// with its room: that message starts empty and indexes its own fields anew.
TEST(MessageStorageTest, NextMessageAfterOneThatGrewStartsEmpty) {
    auto name = [](int index) { return "field" + std::to_string(index); };
    {
        BMessage grown;
        for (int i = 0; i < 20; i++) grown.AddString(name(i).c_str(), std::string(40, 'g').c_str());
        EXPECT_EQ(Text(grown, name(19).c_str()), std::string(40, 'g'));
    }
    BMessage next;
    EXPECT_TRUE(next.IsEmpty());
    EXPECT_EQ(next.FlattenedSize(), 16);
    next.AddString(name(3).c_str(), "three");
    EXPECT_EQ(Text(next, name(3).c_str()), "three");
    EXPECT_EQ(Text(next, name(4).c_str()), "<missing>");
    for (int i = 0; i < 18; i++) {
        if (i != 3) next.AddString(name(i).c_str(), name(i).c_str());
    }
    EXPECT_EQ(next.CountNames(B_ANY_TYPE), 18);
    EXPECT_EQ(Text(next, name(17).c_str()), name(17));
    EXPECT_EQ(Text(next, name(3).c_str()), "three");
    EXPECT_EQ(Text(next, name(19).c_str()), "<missing>");
}

}  // namespace
