// <Button.h> alone: a button with its message, in the on state.
#include <Button.h>
#include <gtest/gtest.h>

TEST(ButtonHeaderTest, BringsMessagesAndControlValues) {
    BButton button(BRect(0, 0, 79, 23), "ok", "OK", new BMessage(B_SELECT_ALL));
    button.SetValue(B_CONTROL_ON);
    EXPECT_EQ(button.Value(), B_CONTROL_ON);
    ASSERT_NE(button.Message(), nullptr);
    EXPECT_EQ(button.Message()->what, static_cast<uint32>(B_SELECT_ALL));
}
