// <View.h> alone: a view subclass that handles messages and uses colours and fonts.
#include <View.h>
#include <gtest/gtest.h>

namespace {
class PasteView : public BView {
public:
    PasteView() : BView(BRect(0, 0, 9, 9), "paste", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {}
    void MessageReceived(BMessage* message) override {
        if (message->what == B_PASTE) pastes++;
    }
    int pastes = 0;
};
}  // namespace

TEST(ViewHeaderTest, BringsMessagesColoursAndFonts) {
    PasteView view;
    BMessage paste(B_PASTE);
    view.MessageReceived(&paste);
    EXPECT_EQ(view.pastes, 1);
    rgb_color red = {255, 0, 0, 255};
    view.SetHighColor(red);
    EXPECT_EQ(view.HighColor().red, 255);
    BFont font;
    view.GetFont(&font);
}
