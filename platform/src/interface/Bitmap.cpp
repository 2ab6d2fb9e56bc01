// BBitmap: row length and bit storage from bounds and colour space, and the off-screen
// window that holds a bitmap's views.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Computes a bitmap's row length from its bounds and colour space, allocates the bits and, on
// request, keeps an off-screen window for views. The constructors all go through InitObject, which
// leaves either usable bits or an error in fInitStatus with fBits and fWindow NULL. The child and
// lock methods pass their calls to fWindow, and do nothing or report failure when there is none.
// The bitmap owns both the bits and the window, and the destructor releases them.
struct PixelSize {
    color_space space;
    int32 bits;
};

// clang-format off
constexpr PixelSize kPixelSizes[] = {
    {B_GRAY1, 1},
    {B_GRAY8, 8},
    {B_CMAP8, 8},
    {B_RGB15, 16},
    {B_RGBA15, 16},
    {B_RGB15_BIG, 16},
    {B_RGBA15_BIG, 16},
    {B_RGB16, 16},
    {B_RGB16_BIG, 16},
    {B_RGB24, 24},
    {B_RGB24_BIG, 24},
    {B_RGB32, 32},
    {B_RGBA32, 32},
    {B_RGB32_BIG, 32},
    {B_RGBA32_BIG, 32},
    {B_YCbCr422, 16},
    {B_YCbCr411, 12},
    {B_YCbCr444, 24},
    {B_YCbCr420, 12},
    {B_YUV422, 16},
    {B_YUV411, 12},
    {B_YUV444, 24},
    {B_YUV420, 12},
    {B_YUV9, 9},
    {B_YUV12, 12},
    {B_UVL24, 24},
    {B_UVL32, 32},
    {B_UVLA32, 32},
    {B_LAB24, 24},
    {B_LAB32, 32},
    {B_LABA32, 32},
    {B_HSI24, 24},
    {B_HSI32, 32},
    {B_HSIA32, 32},
    {B_HSV24, 24},
    {B_HSV32, 32},
    {B_HSVA32, 32},
    {B_HLS24, 24},
    {B_HLS32, 32},
    {B_HLSA32, 32},
    {B_CMY24, 24},
    {B_CMY32, 32},
    {B_CMYA32, 32},
    {B_CMYK32, 32},
};
// clang-format on

// The largest image this layer allocates, so that row and image sizes fit in an int32.
constexpr int64 kMaxBitsLength = INT32_MAX;

// The bits of one pixel, 0 for spaces without a pixel size.
int32 BitsPerPixel(color_space space) {
    for (const PixelSize& size : kPixelSizes)
        if (size.space == space) return size.bits;
    // InitObject takes 0 as a colour space it cannot store and fails with B_BAD_VALUE.
    return 0;
}

}  // namespace

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow) {
    InitObject(bounds, space, flags, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous) {
    uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
                   (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
    InitObject(bounds, space, flags, B_ANY_BYTES_PER_ROW);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous) {
    uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
                   (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
    if (source == NULL || !source->IsValid()) {
        // Runs even without a usable source, because it sets every field. B_NO_COLOR_SPACE has no
        // pixel size, so the new bitmap ends up with B_BAD_VALUE.
        InitObject(BRect(), B_NO_COLOR_SPACE, flags, B_ANY_BYTES_PER_ROW);
        return;
    }
    // Passing on the source's row length gives both bitmaps the same layout and length, so one
    // memcpy can copy all rows, padding included. The views of the source are not copied.
    InitObject(source->fBounds, source->fColorSpace, flags, source->fBytesPerRow);
    // When the allocation failed, fBits is NULL and must not be copied into.
    if (IsValid()) memcpy(fBits, source->fBits, static_cast<size_t>(fBitsLength));
}

// Sets every field before the first check, so that an early return leaves the NULL pointers and
// zero lengths that the destructor and the other methods test for.
void BBitmap::InitObject(BRect bounds, color_space space, uint32 flags, int32 bytesPerRow) {
    fBounds = bounds;
    fColorSpace = space;
    fFlags = flags;
    fBytesPerRow = 0;
    fBitsLength = 0;
    fBits = NULL;
    fWindow = NULL;

    // Bounds are whole pixels: (0, 0, 9, 9) is 10 x 10 pixels.
    int32 bits = BitsPerPixel(space);
    // The bounds are floats, so their size is checked before it is turned into integers.
    if (!bounds.IsValid() || bits == 0 || bounds.Width() >= kMaxBitsLength ||
        bounds.Height() >= kMaxBitsLength) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    // A BRect's width is right minus left, one less than the number of pixels it covers.
    int64 width = static_cast<int64>(bounds.IntegerWidth()) + 1;
    int64 height = static_cast<int64>(bounds.IntegerHeight()) + 1;
    // Rounds a row up to whole 32-bit words. 10 pixels of 24 bits are 240 bits: (240 + 31) / 32 is
    // 8 words, or 32 bytes, where the pixels alone fill 30.
    int64 minimumRow = (width * bits + 31) / 32 * 4;
    int64 row = bytesPerRow == B_ANY_BYTES_PER_ROW ? minimumRow : bytesPerRow;
    // A caller's row length may be longer than the padded minimum but not shorter. For the 32-byte
    // row above, 40 is accepted and 30 is refused.
    if (row < minimumRow || row * height > kMaxBitsLength) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    fBits = static_cast<unsigned char*>(malloc(static_cast<size_t>(row * height)));
    if (fBits == NULL) {
        fInitStatus = B_NO_MEMORY;
        return;
    }
    fBytesPerRow = static_cast<int32>(row);
    fBitsLength = static_cast<int32>(row * height);
    // The bytes are filled the same way in every colour space: all ones when white is asked for,
    // otherwise zero.
    memset(fBits, (flags & B_BITMAP_CLEAR_TO_WHITE) ? 0xFF : 0, static_cast<size_t>(fBitsLength));
    fInitStatus = B_OK;

    if (flags & B_BITMAP_ACCEPTS_VIEWS) {
        // Moved to the origin, so the window keeps the bitmap's size whatever its left and top
        // are.
        fWindow = new BWindow(bounds.OffsetToCopy(0, 0), BWindow::OffscreenTag());
        // A window comes out of its constructor locked; a bitmap's is locked only by Lock().
        fWindow->Unlock();
    }
}

BBitmap::~BBitmap() {
    if (fWindow != NULL) {
        // Quit deletes a window that never ran, with its views, at once.
        fWindow->Lock();
        // Quit must be called with the window locked, hence the Lock before it. The pointer is
        // dead after this call.
        fWindow->Quit();
    }
    free(fBits);
}

// Copies raw bytes without converting them: data in another colour space is ignored. offset counts
// bytes, not pixels, and the data must already have this bitmap's row length.
void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space) {
    if (data == NULL || fBits == NULL || space != fColorSpace || offset < 0 ||
        offset >= fBitsLength || length <= 0)
        return;
    // Cuts off what would run past the end. With 320 bytes of bits and an offset of 300, a length
    // of 50 becomes 20. Subtracting also avoids the overflow that offset + length could have.
    if (length > fBitsLength - offset) length = fBitsLength - offset;
    memcpy(fBits + offset, data, static_cast<size_t>(length));
}

void BBitmap::AddChild(BView* view) {
    // Without a window the view is not taken over and stays with the caller.
    if (fWindow != NULL) fWindow->AddChild(view);
}

bool BBitmap::RemoveChild(BView* view) { return fWindow != NULL && fWindow->RemoveChild(view); }

int32 BBitmap::CountChildren() const { return fWindow != NULL ? fWindow->CountChildren() : 0; }

BView* BBitmap::ChildAt(int32 index) const {
    return fWindow != NULL ? fWindow->ChildAt(index) : NULL;
}

BView* BBitmap::FindView(const char* name) const {
    return fWindow != NULL ? fWindow->FindView(name) : NULL;
}

// False for a bitmap that does not accept views, as it has no window to lock. Unlock should follow
// only a Lock that returned true.
bool BBitmap::Lock() { return fWindow != NULL && fWindow->Lock(); }

void BBitmap::Unlock() {
    if (fWindow != NULL) fWindow->Unlock();
}

bool BBitmap::IsLocked() const { return fWindow != NULL && fWindow->IsLocked(); }
