/*
 * Creates and places the controls of a log tab. Helpers make a panel, a button, a combo box, a
 * labelled edit, or a memo group box with a count label below it. FlowStrip lays groups of
 * controls out in rows across a panel and sets the panel's height to fit. GroupWidth gives
 * FlowStrip the width a group needs, using the same gaps FlowStrip uses when placing it, so the
 * wrap decision and the placement agree.
 */
#include "transform/LogTabLayout.h"

#include "platform/vcl/ControlPlacement.h"

namespace {

// The height of a row of a flowed strip, the room around it and between its groups.
constexpr int StripRowHeight = 32;
// StripMargin pads every side of the strip, GroupGap separates groups, and ControlGap separates
// controls in a group when no label comes before them.
constexpr int StripMargin = 4;
constexpr int GroupGap = 12;
constexpr int ControlGap = 8;

// The width of a group's controls side by side.
int GroupWidth(const std::vector<TControl*>& group)
{
    int width = 0;
    for (size_t i = 0; i < group.size(); ++i)
        width += group[i]->Width + (i == 0 ? 0 : dynamic_cast<TLabel*>(group[i - 1]) ? LabelGap : ControlGap);
    return width;
}

} // namespace

TPanel* PlaceAlignedPanel(TWinControl* parent, TAlign align, int size)
{
    auto* panel = new TPanel(parent);
    panel->Parent = parent;
    panel->BevelOuter = bvNone;
    // `size` applies only to the side that the alignment fixes; alClient and alNone ignore it.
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
    // The footer docked at the bottom holds the count label at (6, 3); the memo, with alClient,
    // takes what is left of the box.
    TPanel* foot = PlaceAlignedPanel(box, alBottom, 22);
    count = PlaceLabel(foot, countCaption, 6, 3);
    memo = new TMemo(box);
    memo->Parent = box;
    memo->Align = alClient;
    memo->ScrollBars = ssBoth;
    memo->WordWrap = false;
    return box;
}

void FlowStrip(TPanel* strip, const std::vector<std::vector<TControl*>>& wholeGroups)
{
    // A group wider than a row goes a control a row.
    std::vector<std::vector<TControl*>> groups;
    for (const std::vector<TControl*>& group : wholeGroups) {
        // The room is ClientWidth minus a margin on each side. A group that is split up is placed
        // control by control and may wrap between its caption and its edit.
        if (GroupWidth(group) <= strip->ClientWidth - 2 * StripMargin)
            groups.push_back(group);
        else
            for (TControl* control : group)
                groups.push_back({control});
    }
    int row = 0;
    int left = StripMargin;
    for (const std::vector<TControl*>& group : groups) {
        // An empty group ends the row.
        if (group.empty()) {
            ++row;
            left = StripMargin;
            continue;
        }
        // A group wraps only when the row already holds something, so a control wider than the
        // strip still takes a row of its own.
        if (left > StripMargin && left + GroupWidth(group) > strip->ClientWidth - StripMargin) {
            ++row;
            left = StripMargin;
        }
        for (size_t i = 0; i < group.size(); ++i) {
            TControl* control = group[i];
            if (i > 0)
                left += dynamic_cast<TLabel*>(group[i - 1]) ? LabelGap : ControlGap;
            // Vertical centring: a 23-high edit on row 1 gets top 4 + 32 + (32 - 23) / 2 = 40.
            control->SetBounds(left, StripMargin + row * StripRowHeight + (StripRowHeight - control->Height) / 2,
                               control->Width, control->Height);
            left += control->Width;
        }
        left += GroupGap;
    }
    // Two rows give 2 * 4 + 2 * 32 = 72.
    const int height = 2 * StripMargin + (row + 1) * StripRowHeight;
    // Only a changed height is assigned, so a strip whose OnResize calls FlowStrip, as the merge
    // tab's strips do, is not resized again to the same height.
    if (strip->Height != height)
        strip->Height = height;
}
