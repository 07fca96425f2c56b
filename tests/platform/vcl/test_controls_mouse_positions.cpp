// What a custom control learns of a real mouse: the button, the client pixel of presses and moves, and a
// wheel position in screen coordinates that ScreenToClient brings back to the client pixel. Controls that
// zoom about the mouse (the map canvas) depend on these.
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class TPositionControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<String> Log;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Log.push_back("down " + std::to_string(Button) + " " + Text(Shift, X, Y));
    }
    void MouseMove(TShiftState Shift, int X, int Y) override { Log.push_back("move " + Text(Shift, X, Y)); }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Log.push_back("up " + std::to_string(Button) + " " + Text(Shift, X, Y));
    }
    bool DoMouseWheel(TShiftState, int WheelDelta, TPoint MousePos) override
    {
        const TPoint client = ScreenToClient(MousePos);
        Log.push_back("wheel " + std::to_string(WheelDelta) + " at " + std::to_string(client.X) + "," +
                      std::to_string(client.Y));
        return true;
    }

private:
    static String Text(TShiftState shift, int x, int y)
    {
        String modifiers;
        if (shift.Contains(ssShift))
            modifiers += "S";
        if (shift.Contains(ssCtrl))
            modifiers += "C";
        if (shift.Contains(ssAlt))
            modifiers += "A";
        return "[" + modifiers + "] " + std::to_string(x) + "," + std::to_string(y);
    }
};

class ControlsMousePositions : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(40, 30, 400, 300);
        Control = new TPositionControl(Form);
        Control->SetBounds(17, 23, 200, 150);
        Control->Parent = Form;
        Form->Show();
    }
    void TearDown() override { delete Form; }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {})
    {
        SendMouse(ClientWidgetOf(Control), type, at, button, held, modifiers);
    }

    TForm* Form = nullptr;
    TPositionControl* Control = nullptr;
};

TEST_F(ControlsMousePositions, ButtonsAndMovesArriveWithTheirClientPixel)
{
    Mouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::MiddleButton, Qt::MiddleButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, QPoint(33, 45), Qt::NoButton, Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier);
    Mouse(QEvent::MouseButtonRelease, QPoint(33, 45), Qt::MiddleButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, QPoint(1, 2), Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(199, 149), Qt::RightButton, Qt::NoButton);
    const String middle = std::to_string(mbMiddle);
    const String right = std::to_string(mbRight);
    EXPECT_EQ(Control->Log, (std::vector<String>{"down " + middle + " [S] 30,40", "move [CA] 33,45",
                                                 "up " + middle + " [] 33,45", "down " + right + " [] 1,2",
                                                 "up " + right + " [] 199,149"}));
}

TEST_F(ControlsMousePositions, WheelPositionIsOnTheScreenAndMapsBackToTheClient)
{
    SendWheel(ClientWidgetOf(Control), QPointF(100, 75), QPoint(0, -120));
    EXPECT_EQ(Control->Log, (std::vector<String>{"wheel -120 at 100,75"}));
}

} // namespace
