// BStringView: a one-line label that draws a text.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <InterfaceEnums.h>
#include <View.h>

class BStringView : public BView {
public:
    // A NULL text is kept as NULL: Text() then gives NULL.
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    virtual ~BStringView();

    void SetText(const char* text);
    const char* Text() const { return fText; }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }

    // The text's width and the font's height.
    virtual void GetPreferredSize(float* width, float* height);

private:
    char* fText;
    alignment fAlignment;
};

#endif  // _STRING_VIEW_H
