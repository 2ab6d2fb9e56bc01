// <Window.h> alone: a window with a view, the command constants and the view's flags.
#include <Window.h>
#include <gtest/gtest.h>

TEST(WindowHeaderTest, BringsViewsAndMessages) {
    BWindow* window = new BWindow(BRect(0, 0, 199, 99), "Main", B_TITLED_WINDOW, 0);
    ASSERT_TRUE(window->Lock());
    BView* view = new BView(window->Bounds(), "content", B_FOLLOW_ALL, B_WILL_DRAW);
    window->AddChild(view);
    EXPECT_EQ(window->CountChildren(), 1);
    BMessage close(B_QUIT_REQUESTED);
    EXPECT_EQ(close.what, static_cast<uint32>(B_QUIT_REQUESTED));
    window->Quit();
}
