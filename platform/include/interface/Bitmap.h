// BBitmap: an off-screen image: bounds, colour space and the pixel bytes, rows padded to
// whole 32-bit words. A bitmap that accepts views draws them through a window of its own,
// which its Lock() locks.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsEnums.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BView;
class BWindow;

enum {
    B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
    B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
    B_BITMAP_IS_AREA = 0x00000004,
    B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
    B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
    B_BITMAP_IS_OFFSCREEN = 0x00000020,
    B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
    B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080
};

#define B_ANY_BYTES_PER_ROW -1

class BBitmap {
public:
    // Invalid bounds, a colour space without a pixel size (B_NO_COLOR_SPACE, unknown values)
    // or a row length too short for the width give an invalid bitmap: InitCheck() says why,
    // there are no bits and the lengths are 0.
    BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguous = false);
    // A copy of the source's bounds, colour space and bits.
    BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
    virtual ~BBitmap();

    status_t InitCheck() const { return fInitStatus; }
    bool IsValid() const { return fInitStatus == B_OK; }

    void* Bits() const { return fBits; }
    int32 BitsLength() const { return fBitsLength; }
    int32 BytesPerRow() const { return fBytesPerRow; }
    color_space ColorSpace() const { return fColorSpace; }
    BRect Bounds() const { return fBounds; }
    uint32 Flags() const { return fFlags; }

    // Copies length bytes into the bits from offset on, clipped to the bits. The colour space
    // of the data must be the bitmap's.
    void SetBits(const void* data, int32 length, int32 offset, color_space space);

    // Views of a bitmap that accepts views; otherwise nothing is added and there are none.
    void AddChild(BView* view);
    bool RemoveChild(BView* view);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;

    // False, and never locked, for a bitmap that accepts no views.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

private:
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    void InitObject(BRect bounds, color_space space, uint32 flags, int32 bytesPerRow);

    status_t fInitStatus;
    BRect fBounds;
    color_space fColorSpace;
    uint32 fFlags;
    int32 fBytesPerRow;
    int32 fBitsLength;
    unsigned char* fBits;
    BWindow* fWindow;
};

#endif  // _BITMAP_H
