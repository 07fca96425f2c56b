#include "platform/vcl/ComCtrls.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/SysUtils.h"

namespace {

// Every status bar alive, for the application's hint.
std::vector<TStatusBar*>& StatusBars()
{
    static std::vector<TStatusBar*> bars;
    return bars;
}

// Room between a panel's edge and its text.
constexpr int PanelTextMargin = 3;

} // namespace

TStatusPanel::TStatusPanel(TStatusBar* bar) : FBar(bar) {}

void TStatusPanel::Changed()
{
    FBar->Invalidate();
}

TStatusPanel* TStatusPanels::Indexer::operator[](int index) const
{
    if (index < 0 || index >= FPanels->Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return FPanels->FPanels[static_cast<size_t>(index)].get();
}

TStatusPanel* TStatusPanels::Add()
{
    FPanels.push_back(std::make_unique<TStatusPanel>(FBar));
    FBar->Invalidate();
    return FPanels.back().get();
}

void TStatusPanels::Delete(int index)
{
    Items[index];
    FPanels.erase(FPanels.begin() + index);
    FBar->Invalidate();
}

void TStatusPanels::Clear()
{
    FPanels.clear();
    FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), Panels(&FPanels)
{
    Height = 19;
    Align = alBottom;
    StatusBars().push_back(this);
}

TStatusBar::~TStatusBar()
{
    std::erase(StatusBars(), this);
}

void ShowHintInStatusBars(const String& hint)
{
    for (TStatusBar* bar : StatusBars()) {
        if (!bar->AutoHint)
            continue;
        if (bar->SimplePanel || bar->Panels->Count() == 0)
            bar->SimpleText = hint;
        else
            bar->Panels->Items[0]->Text = hint;
    }
}

std::vector<int> TStatusBar::ShownWidths() const
{
    Canvas->Font->Assign(*Font);
    std::vector<int> widths, texts;
    for (int i = 0; i < Panels->Count(); ++i) {
        const TStatusPanel* panel = Panels->Items[i];
        texts.push_back(panel->Text.Get().empty() ? 0 : Canvas->TextWidth(panel->Text) + 2 * PanelTextMargin);
        widths.push_back(std::max<int>(panel->Width, texts.back()));
    }
    if (widths.empty())
        return widths;
    // The last panel reaches the right edge; where its text would be cut there, the panels before it give up
    // the room beyond their own texts, the first one first: a message is read whole before blank room is kept.
    int missing = 0;
    for (const int width : widths)
        missing += width;
    missing += texts.back() - widths.back() - ClientRect().Width();
    for (size_t i = 0; i + 1 < widths.size() && missing > 0; ++i) {
        const int spare = std::min(missing, widths[i] - std::max(texts[i], 2 * PanelTextMargin));
        if (spare > 0) {
            widths[i] -= spare;
            missing -= spare;
        }
    }
    return widths;
}

TRect TStatusBar::PanelRect(int index) const
{
    const std::vector<int> widths = ShownWidths();
    const TRect client = ClientRect();
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += widths[static_cast<size_t>(i)];
    Panels->Items[index];
    const bool last = index == Panels->Count() - 1;
    const int right = last ? std::max(client.Right, left) : left + widths[static_cast<size_t>(index)];
    return {left, client.Top, right, client.Bottom};
}

void TStatusBar::Paint()
{
    TCanvas* canvas = Canvas;
    canvas->Brush->Color = Color.Get();
    canvas->Brush->Style = bsSolid;
    canvas->FillRect(ClientRect());
    canvas->Font->Assign(*Font);
    canvas->Brush->Style = bsClear;
    auto drawText = [canvas](const TRect& r, const String& text, TAlignment alignment) {
        const int width = canvas->TextWidth(text);
        const int x = alignment == taRightJustify ? r.Right - width - PanelTextMargin
                      : alignment == taCenter     ? (r.Left + r.Right - width) / 2
                                                  : r.Left + PanelTextMargin;
        canvas->TextRect(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), x,
                         (r.Top + r.Bottom - canvas->TextHeight(text)) / 2, text);
    };
    if (SimplePanel) {
        drawText(ClientRect(), SimpleText, taLeftJustify);
        return;
    }
    for (int i = 0; i < Panels->Count(); ++i) {
        const TRect r = PanelRect(i);
        canvas->Pen->Color = clBtnShadow;
        canvas->MoveTo(r.Right - 1, r.Top + 2);
        canvas->LineTo(r.Right - 1, r.Bottom - 2);
        drawText(r, Panels->Items[i]->Text, Panels->Items[i]->Alignment);
    }
}
