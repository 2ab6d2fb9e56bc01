// <Message.h> alone: a message with the command constants, points, rectangles and type codes.
#include <Message.h>
#include <gtest/gtest.h>

TEST(MessageHeaderTest, BringsCommandsGeometryAndTypes) {
    BMessage reply(B_REPLY);
    EXPECT_EQ(reply.what, static_cast<uint32>(B_REPLY));
    BMessage cut(B_CUT);
    ASSERT_EQ(cut.AddPoint("where", BPoint(3, 4)), B_OK);
    ASSERT_EQ(cut.AddRect("frame", BRect(0, 0, 9, 9)), B_OK);
    BRect frame;
    ASSERT_EQ(cut.FindRect("frame", &frame), B_OK);
    EXPECT_EQ(frame.Width(), 9);
    type_code type = 0;
    ASSERT_EQ(cut.GetInfo("where", &type), B_OK);
    EXPECT_EQ(type, static_cast<type_code>(B_POINT_TYPE));
}
