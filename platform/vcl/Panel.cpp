#include "platform/vcl/ExtCtrls.h"

#include <QWidget>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/Themes.h"

namespace {

// A 3-D frame `width` pixels wide along the inside of r: `topLeft` on the top and left edges, `bottomRight`
// on the others; r shrinks by the frame.
void Frame3D(TCanvas* canvas, TRect& r, TColor topLeft, TColor bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        canvas->Pen->Color = topLeft;
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen->Color = bottomRight;
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        canvas->LineTo(r.Left - 1, r.Bottom - 1);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
}

void Bevel(TCanvas* canvas, TRect& r, TBevelCut cut, int width)
{
    if (cut == bvRaised)
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, width);
    else if (cut == bvLowered)
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight, width);
    else if (cut == bvSpace)
        r = TRect(r.Left + width, r.Top + width, r.Right - width, r.Bottom - width);
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    Width = 185;
    Height = 41;
}

void TPanel::CreateWidget()
{
    TCustomControl::CreateWidget();
    WidgetOf(this)->setFocusPolicy(Qt::NoFocus);
}

void TPanel::Paint()
{
    TCanvas* canvas = Canvas;
    TRect r = ClientRect();
    // System colours in the style's shade, as the panels of the style's own controls.
    const TColor fill = TStyleManager::ActiveStyle->GetSystemColor(Color.Get());
    canvas->Brush->Color = fill;
    canvas->Brush->Style = bsSolid;
    canvas->FillRect(r);
    Bevel(canvas, r, BevelOuter, BevelWidth);
    Bevel(canvas, r, BevelInner, BevelWidth);
    if (!ShowCaption || Caption.empty())
        return;
    canvas->Font->Assign(*Font);
    canvas->Font->Color = ReadableTextColor(TStyleManager::ActiveStyle->GetSystemColor(Font->Color), fill);
    canvas->Brush->Style = bsClear;
    const int width = canvas->TextWidth(Caption);
    const int x = Alignment == taLeftJustify ? r.Left + 2
                  : Alignment == taRightJustify ? r.Right - width - 2
                                                : (r.Left + r.Right - width) / 2;
    canvas->TextOut(x, (r.Top + r.Bottom - canvas->TextHeight(Caption)) / 2, Caption);
}
