// Ownership, parents, aligned layout and the events that setting bounds from code raises.
#include "platform/vcl/ControlsQt.h"
#include "tests/platform/vcl/VclTesting.h"

// Readable rectangles in failure messages.
void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

int LiveControls = 0;

class TCounted : public TCustomControl {
public:
    explicit TCounted(TComponent* AOwner, TWinControl* parent = nullptr, TAlign align = alNone, int size = 0)
        : TCustomControl(AOwner)
    {
        ++LiveControls;
        Width = Height = size;
        Align = align;
        Parent = parent;
    }
    ~TCounted() override { --LiveControls; }
};

class ControlsLayout : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        LiveControls = 0;
    }
};

TEST_F(ControlsLayout, OwnersAndParentsFreeTheirControls)
{
    auto* form = new TForm(nullptr);
    auto* panel = new TCounted(form, form);
    new TCounted(form, panel);            // owned by the form, parent the panel
    auto* stray = new TCounted(nullptr, panel);  // no owner at all: the parent frees it
    EXPECT_EQ(LiveControls, 3);
    EXPECT_EQ(panel->ControlCount(), 2);
    delete stray;                         // leaves its parent
    EXPECT_EQ(panel->ControlCount(), 1);
    new TCounted(nullptr, panel);
    delete form;
    EXPECT_EQ(LiveControls, 0);
}

TEST_F(ControlsLayout, AlignedChildrenShareTheClientAreaInTheClassLibraryOrder)
{
    TForm form(nullptr);
    form.ClientWidth = 400;
    form.ClientHeight = 300;
    auto* client = new TCounted(&form, &form, alClient);
    auto* right = new TCounted(&form, &form, alRight, 30);
    auto* bottom = new TCounted(&form, &form, alBottom, 20);
    auto* top2 = new TCounted(&form, &form, alNone, 10);
    top2->Top = 100;                      // below the first top panel
    top2->Align = alTop;
    auto* top1 = new TCounted(&form, &form, alTop, 40);
    auto* hidden = new TCounted(&form, &form, alLeft, 50);
    hidden->Visible = false;
    EXPECT_EQ(top1->BoundsRect.Get(), TRect(0, 0, 400, 40));
    EXPECT_EQ(top2->BoundsRect.Get(), TRect(0, 40, 400, 50));
    EXPECT_EQ(bottom->BoundsRect.Get(), TRect(0, 280, 400, 300));
    EXPECT_EQ(right->BoundsRect.Get(), TRect(370, 50, 400, 280));
    EXPECT_EQ(client->BoundsRect.Get(), TRect(0, 50, 370, 280));
    hidden->Visible = true;
    EXPECT_EQ(hidden->BoundsRect.Get(), TRect(0, 50, 50, 280));
    EXPECT_EQ(client->BoundsRect.Get(), TRect(50, 50, 370, 280));
    form.ClientHeight = 400;              // the parent grows: the layout follows
    EXPECT_EQ(bottom->BoundsRect.Get(), TRect(0, 380, 400, 400));
    EXPECT_EQ(client->Height, 330);
    form.Show();
    EXPECT_EQ(WidgetOf(client)->geometry(), QRect(50, 50, 320, 330));
}

TEST_F(ControlsLayout, SettingBoundsFromCodeFiresOnResizeOnlyWhenTheSizeChanges)
{
    TForm form(nullptr);
    auto* control = new TCounted(&form, &form);
    control->SetBounds(0, 0, 50, 50);
    int resizes = 0;
    control->OnResize = [&](TObject*) { ++resizes; };
    struct Case {
        const char* What;
        std::function<void()> Set;
        int Resizes;
    };
    const Case cases[] = {
        {"Left", [&] { control->Left = 10; }, 0},
        {"Width", [&] { control->Width = 60; }, 1},
        {"Width, same value", [&] { control->Width = 60; }, 0},
        {"SetBounds moving only", [&] { control->SetBounds(1, 2, 60, 50); }, 0},
        {"BoundsRect", [&] { control->BoundsRect = TRect(0, 0, 70, 80); }, 1},
        {"ClientHeight", [&] { control->ClientHeight = 90; }, 1},
        {"Align alClient", [&] { control->Align = alClient; }, 1},
    };
    for (const Case& c : cases) {
        resizes = 0;
        c.Set();
        EXPECT_EQ(resizes, c.Resizes) << c.What;
    }
}

TEST_F(ControlsLayout, CanvasKeepsWhatWasDrawnOutsidePaint)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* control = new TCounted(&form, &form);
    control->SetBounds(0, 0, 40, 30);
    control->Canvas->Brush->Color = clRed;
    control->Canvas->FillRect(TRect(0, 0, 10, 10));
    form.Show();
    const QImage image = RenderControl(control);
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(255, 0, 0));
    control->Width = 60;                  // grows: the drawing stays
    EXPECT_EQ(control->Canvas->GetPixel(5, 5), clRed);
    EXPECT_EQ(BackImage(control).size(), QSize(60, 30));
}

} // namespace
