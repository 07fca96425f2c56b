#include "transform/LogTabLayout.h"

#include "platform/vcl/ControlPlacement.h"

TPanel* PlaceAlignedPanel(TWinControl* parent, TAlign align, int size)
{
    auto* panel = new TPanel(parent);
    panel->Parent = parent;
    panel->BevelOuter = bvNone;
    if (align == alLeft || align == alRight)
        panel->Width = size;
    else if (align == alTop || align == alBottom)
        panel->Height = size;
    panel->Align = align;
    return panel;
}

TSpeedButton* PlaceSpeedButton(TWinControl* parent, const String& caption, int left, int top, int width)
{
    auto* button = Place<TSpeedButton>(parent, left, top, width, 25);
    button->Caption = caption;
    return button;
}

TComboBox* PlaceComboBox(TWinControl* parent, int left, int top, int width, std::initializer_list<const char*> items,
                         const String& text)
{
    auto* combo = Place<TComboBox>(parent, left, top, width, 23);
    for (const char* item : items)
        combo->Items->Add(item);
    combo->Text = text;
    return combo;
}

TLabeledEdit* PlaceLabeledEdit(TWinControl* parent, const String& caption, int left, int top, int width,
                               const String& text)
{
    auto* edit = Place<TLabeledEdit>(parent, left, top, width, 23);
    edit->EditLabel->Caption = caption;
    edit->Text = text;
    return edit;
}

TGroupBox* PlaceLogMemo(TWinControl* parent, const String& caption, const String& countCaption, TMemo*& memo,
                        TLabel*& count)
{
    auto* box = new TGroupBox(parent);
    box->Parent = parent;
    box->Caption = caption;
    box->Align = alClient;
    TPanel* foot = PlaceAlignedPanel(box, alBottom, 22);
    count = PlaceLabel(foot, countCaption, 6, 3);
    memo = new TMemo(box);
    memo->Parent = box;
    memo->Align = alClient;
    memo->ScrollBars = ssBoth;
    memo->WordWrap = false;
    return box;
}
