// BListItem and BStringItem: sizes, states and the text of a string item.
#include <ListItem.h>
#include <View.h>

#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// The font an item is measured in: the one given, or else the owner's.
BFont MeasuringFont(const BView* owner, const BFont* font) {
    BFont measuring;
    if (font != NULL)
        measuring = *font;
    else if (owner != NULL)
        owner->GetFont(&measuring);
    return measuring;
}

}  // namespace

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fHeight(0),
      fWidth(0),
      fOutlineLevel(outlineLevel),
      fSelected(false),
      fEnabled(true),
      fExpanded(expanded) {}

BListItem::~BListItem() {}

void BListItem::Update(BView* owner, const BFont* font) {
    fHeight = LineHeight(MeasuringFont(owner, font));
    fWidth = owner != NULL ? owner->Bounds().Width() : 0;
}

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(DuplicateText(text)) {}

BStringItem::~BStringItem() { free(fText); }

void BStringItem::SetText(const char* text) { ReplaceText(&fText, text); }

void BStringItem::DrawItem(BView*, BRect, bool) {}

void BStringItem::Update(BView* owner, const BFont* font) {
    BFont measuring = MeasuringFont(owner, font);
    SetHeight(LineHeight(measuring));
    SetWidth(measuring.StringWidth(fText != NULL ? fText : ""));
}
