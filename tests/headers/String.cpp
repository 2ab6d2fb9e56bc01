// <String.h> alone: a text buffer, the platform's integer types and the C string functions.
#include <String.h>
#include <gtest/gtest.h>

TEST(StringHeaderTest, BringsTypesAndCStrings) {
    BString text("wisp");
    int32 length = text.Length();
    EXPECT_EQ(static_cast<size_t>(length), strlen(text.String()));
    EXPECT_EQ(B_OK, 0);
}
