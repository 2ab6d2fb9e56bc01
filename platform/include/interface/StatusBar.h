// BStatusBar: a bar that fills as a task goes on, with a label and a trailing label on top
// and a text and a trailing text beside them that tell how far it is.
#ifndef _STATUS_BAR_H
#define _STATUS_BAR_H

#include <GraphicsDefs.h>
#include <View.h>

class BStatusBar : public BView {
public:
    // The labels are copied (NULL for none); the bar is empty and its maximum 100.
    BStatusBar(BRect frame, const char* name, const char* label = NULL,
               const char* trailingLabel = NULL);
    virtual ~BStatusBar();

    virtual void SetBarColor(rgb_color color);
    rgb_color BarColor() const { return fBarColor; }
    // At least 1.
    virtual void SetBarHeight(float height);
    float BarHeight() const { return fBarHeight; }

    // Copies; NULL for none.
    virtual void SetText(const char* text);
    const char* Text() const { return fText; }
    virtual void SetTrailingText(const char* text);
    const char* TrailingText() const { return fTrailingText; }
    // The current value moves down to a smaller maximum.
    virtual void SetMaxValue(float max);
    float MaxValue() const { return fMax; }

    // Moves the value by delta, held within 0 and the maximum; the texts change when given.
    virtual void Update(float delta, const char* text = NULL, const char* trailingText = NULL);
    // Sets the value outright, with the same rules.
    void SetTo(float value, const char* text = NULL, const char* trailingText = NULL);
    // Back to an empty bar with no texts, the maximum at 100, and the labels given.
    virtual void Reset(const char* label = NULL, const char* trailingLabel = NULL);

    float CurrentValue() const { return fCurrent; }
    const char* Label() const { return fLabel; }
    const char* TrailingLabel() const { return fTrailingLabel; }

    // The labels' line, the bar, and a line of border.
    virtual void GetPreferredSize(float* width, float* height);

private:
    char* fLabel;
    char* fTrailingLabel;
    char* fText;
    char* fTrailingText;
    float fCurrent;
    float fMax;
    float fBarHeight;
    rgb_color fBarColor;
};

#endif  // _STATUS_BAR_H
