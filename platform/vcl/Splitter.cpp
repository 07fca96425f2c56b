#include <cstdlib>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HandlerGuard.h"

namespace {

bool Horizontal(TAlign align)
{
    return align == alLeft || align == alRight;
}

// How far the splitter's edge is from the neighbour it would resize; negative when the control does not lie
// on that side.
int Gap(const TControl* splitter, const TControl* c)
{
    switch (splitter->Align.Get()) {
    case alLeft: return splitter->Left - (c->Left + c->Width);
    case alRight: return c->Left - (splitter->Left + splitter->Width);
    case alTop: return splitter->Top - (c->Top + c->Height);
    case alBottom: return c->Top - (splitter->Top + splitter->Height);
    default: return -1;
    }
}

} // namespace

TSplitter::TSplitter(TComponent* AOwner) : TCustomControl(AOwner)
{
    Width = 3;
    Height = 100;
    Align = alLeft;
    Cursor = crHSplit;
}

void TSplitter::Paint()
{
    Canvas->Brush->Color = Color.Get();
    Canvas->FillRect(ClientRect());
}

TControl* TSplitter::FindNeighbour() const
{
    TWinControl* parent = Parent;
    if (!parent)
        return nullptr;
    TControl* best = nullptr;
    int bestGap = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || c->Align != Align || !c->Visible)
            continue;
        const int gap = Gap(this, c);
        if (gap >= 0 && (!best || gap < bestGap)) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    FNeighbour = FindNeighbour();
    FDownAt = ClientToScreen(TPoint(X, Y));
    if (FNeighbour)
        FStartSize = Horizontal(Align) ? FNeighbour->Width : FNeighbour->Height;
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FNeighbour || !Shift.Contains(ssLeft))
        return;
    const TPoint at = ClientToScreen(TPoint(X, Y));
    const int delta = Horizontal(Align) ? at.X - FDownAt.X : at.Y - FDownAt.Y;
    const int grow = Align == alLeft || Align == alTop ? delta : -delta;
    const int size = std::max(FStartSize + grow, MinSize.Get());
    if (Horizontal(Align))
        FNeighbour->Width = size;
    else
        FNeighbour->Height = size;
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FNeighbour)
        return;
    const bool moved = (Horizontal(Align) ? FNeighbour->Width : FNeighbour->Height) != FStartSize;
    FNeighbour = nullptr;
    if (moved)
        RaiseEvent(OnMoved, this);
}
