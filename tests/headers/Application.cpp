// <Application.h> alone: an application whose handler reads the messages it receives.
#include <Application.h>
#include <gtest/gtest.h>

namespace {
class CountingApp : public BApplication {
public:
    CountingApp() : BApplication("application/x-vnd.wisp-header-test") {}
    void MessageReceived(BMessage* message) override {
        // The count goes up before the base class sees the message, which is still passed on, so
        // its own handling runs as well.
        if (message->what == B_ABOUT_REQUESTED) abouts++;
        BApplication::MessageReceived(message);
    }
    int abouts = 0;
};
}  // namespace

TEST(ApplicationHeaderTest, BringsMessagesCommandsAndGeometry) {
    CountingApp app;
    ASSERT_EQ(app.InitCheck(), B_OK);
    BMessage about(B_ABOUT_REQUESTED);
    // Called directly, with no message loop, so the count is settled on return.
    app.MessageReceived(&about);
    EXPECT_EQ(app.abouts, 1);
    BRect frame(BPoint(0, 0), BPoint(19, 9));
    // Width is right minus left, 19 - 0, not a count of pixels.
    EXPECT_EQ(frame.Width(), 19);
    EXPECT_TRUE(be_app_messenger.IsValid());
}
