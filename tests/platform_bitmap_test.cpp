// BBitmap of the platform layer: row length and bits from bounds and colour space, invalid
// bitmaps, and the views and lock of a bitmap that accepts views.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>
#include <gtest/gtest.h>
#include <string.h>

namespace {

TEST(BitmapTest, RowsArePaddedToWholeWords) {
    struct Case {
        BRect bounds;
        color_space space;
        int32 bytesPerRow;
        int32 bitsLength;
    };
    const Case cases[] = {
        {BRect(0, 0, 9, 4), B_RGB32, 40, 200},  // 10 x 5 pixels of 4 bytes
        {BRect(0, 0, 9, 4), B_RGB24, 32, 160},  // 30 bytes, padded to 32
        {BRect(0, 0, 9, 4), B_RGB16, 20, 100},
        {BRect(0, 0, 4, 0), B_CMAP8, 8, 8},        // 5 bytes, padded to 8
        {BRect(0, 0, 9, 1), B_GRAY1, 4, 8},        // 10 bits in one word
        {BRect(0, 0, 32, 0), B_GRAY1, 8, 8},       // 33 bits in two words
        {BRect(10, 20, 10, 20), B_RGBA32, 4, 4},   // one pixel, wherever it is
        {BRect(0, 0, 0.5, 0.5), B_RGBA32, 8, 16},  // partial pixels count whole
        {BRect(0, 0, 99, 0), B_YUV411, 152, 152},  // 12 bits a pixel: 1200 bits
    };
    for (const Case& c : cases) {
        BBitmap bitmap(c.bounds, c.space);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_TRUE(bitmap.IsValid());
        EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow) << c.space;
        EXPECT_EQ(bitmap.BitsLength(), c.bitsLength) << c.space;
        EXPECT_EQ(bitmap.Bounds(), c.bounds);
        EXPECT_EQ(bitmap.ColorSpace(), c.space);
        ASSERT_NE(bitmap.Bits(), nullptr);
    }
}

TEST(BitmapTest, InvalidBitmapsHaveNoBits) {
    BBitmap crossed(BRect(0, 0, -1, -1), B_RGB32);
    BBitmap noSpace(BRect(0, 0, 9, 9), B_NO_COLOR_SPACE);
    BBitmap unknownSpace(BRect(0, 0, 9, 9), static_cast<color_space>(0x7777));
    BBitmap shortRows(BRect(0, 0, 9, 9), 0, B_RGB32, 39);
    BBitmap huge(BRect(0, 0, 65535, 65535), B_RGB32);
    for (const BBitmap* bitmap : {&crossed, &noSpace, &unknownSpace, &shortRows, &huge}) {
        EXPECT_EQ(bitmap->InitCheck(), B_BAD_VALUE);
        EXPECT_FALSE(bitmap->IsValid());
        EXPECT_EQ(bitmap->Bits(), nullptr);
        EXPECT_EQ(bitmap->BitsLength(), 0);
        EXPECT_EQ(bitmap->BytesPerRow(), 0);
    }
    BBitmap wideRows(BRect(0, 0, 9, 9), 0, B_RGB32, 64);
    EXPECT_EQ(wideRows.BytesPerRow(), 64);
    EXPECT_EQ(wideRows.BitsLength(), 640);
}

TEST(BitmapTest, BitsStartClearedAndTakeDataWithinBounds) {
    BBitmap white(BRect(0, 0, 1, 1), B_BITMAP_CLEAR_TO_WHITE, B_GRAY8);
    EXPECT_EQ(static_cast<unsigned char*>(white.Bits())[0], 0xFF);

    BBitmap bitmap(BRect(0, 0, 1, 1), B_GRAY8);  // 2 x 2 pixels, rows of 4 bytes
    const unsigned char* bits = static_cast<unsigned char*>(bitmap.Bits());
    EXPECT_EQ(bits[7], 0);
    const unsigned char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bitmap.SetBits(data, 10, 4, B_GRAY8);  // cut at the end of the bits
    EXPECT_EQ(bits[3], 0);
    EXPECT_EQ(bits[4], 1);
    EXPECT_EQ(bits[7], 4);
    bitmap.SetBits(data, 4, 0, B_RGB32);  // another colour space: refused
    EXPECT_EQ(bits[0], 0);

    BBitmap copy(&bitmap);
    EXPECT_EQ(copy.BitsLength(), 8);
    EXPECT_EQ(memcmp(copy.Bits(), bitmap.Bits(), 8), 0);
}

class CountedView : public BView {
public:
    CountedView(const char* name, int* alive)
        : BView(BRect(0, 0, 9, 9), name, 0, 0), fAlive(alive) {
        (*fAlive)++;
    }
    ~CountedView() override { (*fAlive)--; }

private:
    int* fAlive;
};

TEST(BitmapTest, ViewsAndLockOnlyWhenAcceptingViews) {
    int alive = 0;
    BBitmap plain(BRect(0, 0, 9, 9), B_RGB32);
    CountedView refused("refused", &alive);
    plain.AddChild(&refused);
    EXPECT_EQ(plain.CountChildren(), 0);
    EXPECT_EQ(refused.Window(), nullptr);
    EXPECT_FALSE(plain.Lock());
    EXPECT_FALSE(plain.IsLocked());

    {
        BBitmap canvas(BRect(0, 0, 63, 63), B_RGB32, true);
        EXPECT_FALSE(canvas.IsLocked());
        ASSERT_TRUE(canvas.Lock());
        EXPECT_TRUE(canvas.IsLocked());
        CountedView* drawing = new CountedView("drawing", &alive);
        canvas.AddChild(drawing);
        canvas.AddChild(new CountedView("more", &alive));
        EXPECT_EQ(canvas.CountChildren(), 2);
        EXPECT_EQ(canvas.ChildAt(0), drawing);
        EXPECT_EQ(canvas.FindView("more"), canvas.ChildAt(1));
        EXPECT_EQ(drawing->Parent(), nullptr);
        ASSERT_NE(drawing->Window(), nullptr);
        // The bitmap's window is never on screen, yet its views are not hidden.
        EXPECT_FALSE(drawing->IsHidden());
        EXPECT_EQ(drawing->Window()->Bounds(), BRect(0, 0, 63, 63));
        canvas.Unlock();
        EXPECT_FALSE(canvas.IsLocked());
        EXPECT_EQ(alive, 3);
    }
    // The bitmap's views went with it.
    EXPECT_EQ(alive, 1);
}

}  // namespace
