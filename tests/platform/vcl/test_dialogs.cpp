// Message boxes, queries and file dialogs answered by the script.
#include <QWindow>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ControlsQt.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class Dialogs : public VclTest {};

TEST_F(Dialogs, MessageDlgIsAnsweredAndRecorded)
{
    Answerer::QueueAnswer(mrYes);
    EXPECT_EQ(MessageDlg("The data will be lost. Save it now?", mtConfirmation, mbYesNoCancel, 0), mrYes);
    // Nothing queued: the cancel answer, without blocking.
    EXPECT_EQ(MessageDlg("Are you sure?", mtWarning, mbYes | mbNo, 0), mrNo);
    ASSERT_EQ(Answerer::Requests().size(), 2u);
    const TDialogRequest& first = Answerer::Requests()[0];
    EXPECT_EQ(first.Text, "The data will be lost. Save it now?");
    EXPECT_EQ(first.Caption, "Confirmation");
    EXPECT_TRUE(first.Buttons.Contains(mbCancel));
    EXPECT_EQ(Answerer::Requests()[1].Caption, "Warning");
}

TEST_F(Dialogs, Win32MessageBoxFlagsAndAnswers)
{
    struct Case {
        int Flags;
        TModalResult Answer;
        int Expected;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, mrYes, IDYES, mtConfirmation, mbYes | mbNo},
        {MB_OKCANCEL | MB_ICONWARNING, mrCancel, IDCANCEL, mtWarning, mbOK | mbCancel},
        {MB_OK | MB_ICONERROR, mrOk, IDOK, mtError, mbOK},
        {MB_RETRYCANCEL, mrRetry, IDRETRY, mtCustom, mbRetry | mbCancel},
    };
    Application->Title = "Brisko";
    for (const Case& c : cases) {
        Answerer::QueueAnswer(c.Answer);
        EXPECT_EQ(Application->MessageBox("Text", "", c.Flags), c.Expected);
        EXPECT_EQ(Answerer::Requests().back().Type, c.Type);
        EXPECT_EQ(Answerer::Requests().back().Buttons, c.Buttons);
        EXPECT_EQ(Answerer::Requests().back().Caption, "Brisko");
    }
}

TEST_F(Dialogs, SaveDialogTakesTheAnswerAndAddsTheDefaultExtension)
{
    TSaveDialog dialog(nullptr);
    dialog.Filter = "Text files (*.txt)|*.txt|All files|*.*";
    dialog.DefaultExt = "txt";
    dialog.FileName = "old.txt";
    TDialogAnswer answer(mrOk, "/data/report");
    answer.FilterIndex = 2;
    Answerer::QueueAnswer(answer);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName.Get(), "/data/report.txt");
    EXPECT_EQ(dialog.FilterIndex, 2);
    const TDialogRequest& request = Answerer::Requests().back();
    EXPECT_EQ(request.Kind, TDialogKind::SaveFile);
    EXPECT_EQ(request.Value, "old.txt");
    EXPECT_EQ(request.Filter, "Text files (*.txt)|*.txt|All files|*.*");
    // Cancelled: nothing changes.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName.Get(), "/data/report.txt");
    // A default extension written as a mask or with its dot adds the same.
    for (const char* ext : {"*.txt", ".txt"}) {
        dialog.DefaultExt = ext;
        Answerer::QueueAnswer({mrOk, "/data/report"});
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName.Get(), "/data/report.txt") << ext;
    }
}

TEST_F(Dialogs, OpenDialogKeepsANameWithItsOwnExtension)
{
    TOpenDialog dialog(nullptr);
    dialog.DefaultExt = "kml";
    Answerer::QueueAnswer(TDialogAnswer(mrOk, "/data/site.kmz"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName.Get(), "/data/site.kmz");
    EXPECT_EQ(Answerer::Requests().back().Kind, TDialogKind::OpenFile);
}

TEST_F(Dialogs, InputQueryChangesTheValueOnlyWhenAccepted)
{
    String value = "1500";
    EXPECT_FALSE(InputQuery("Sound velocity", "m/s:", value));
    EXPECT_EQ(value, "1500");
    Answerer::QueueAnswer(TDialogAnswer(mrOk, "1480.5"));
    EXPECT_TRUE(InputQuery("Sound velocity", "m/s:", value));
    EXPECT_EQ(value, "1480.5");
    EXPECT_EQ(InputBox("Name", "Prompt", "default"), "default");
    EXPECT_EQ(Answerer::Requests()[0].Value, "1500");
}

TEST_F(Dialogs, ColourAndFontDialogs)
{
    TColorDialog colours(nullptr);
    TDialogAnswer colour(mrOk);
    colour.Color = clNavy;
    Answerer::QueueAnswer(colour);
    ASSERT_TRUE(colours.Execute());
    EXPECT_EQ(colours.Color, clNavy);
    TFontDialog fonts(nullptr);
    TDialogAnswer font(mrOk);
    font.FontName = "Consolas";
    font.FontSize = 12;
    Answerer::QueueAnswer(font);
    ASSERT_TRUE(fonts.Execute());
    EXPECT_EQ(fonts.Font->Name.Get(), "Consolas");
    EXPECT_EQ(fonts.Font->Size.Get(), 12);
}

TEST_F(Dialogs, ShowMessageIsCaptionedWithTheTitle)
{
    Application->Title = "Velmora";
    ShowMessage("Project saved");
    EXPECT_EQ(Answerer::Requests().back().Caption, "Velmora");
    EXPECT_EQ(Answerer::Requests().back().Text, "Project saved");
}

// A file dialog shows the title it was given; without one it says "Open" or "Save As".
TEST_F(Dialogs, FileDialogTitles)
{
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    const struct {
        TOpenDialog* Dialog;
        const char* Title;
        const char* Shown;
    } cases[] = {
        {&open, "", "Open"}, {&save, "", "Save As"}, {&open, "OPEN ASCII FILE", "OPEN ASCII FILE"},
        {&save, "Save KMZ File", "Save KMZ File"}};
    for (const auto& c : cases) {
        c.Dialog->Title = c.Title;
        c.Dialog->Execute();
        EXPECT_EQ(Answerer::Requests().back().Caption, c.Shown) << c.Title;
    }
}

// While a message box or a file dialog is up, the stay-on-top windows are not on top of it; afterwards they
// are again. A window hidden meanwhile comes back on top at its next showing. They keep their native window
// throughout (a new one would be placed and focused by the window manager as a new window), and they are
// shown without taking the focus.
TEST_F(Dialogs, StayOnTopWindowsStayBelowDialogs)
{
    TForm waterfall(nullptr);
    waterfall.FormStyle = fsStayOnTop;
    waterfall.Show();
    const WId native = WidgetOf(&waterfall)->winId();
    EXPECT_TRUE(WidgetOf(&waterfall)->testAttribute(Qt::WA_ShowWithoutActivating));
    TForm hidden(nullptr);
    hidden.FormStyle = fsStayOnTop;
    hidden.Show();
    hidden.Hide();
    const auto onTop = [](TForm& form) {
        return WidgetOf(&form)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    std::vector<bool> during;
    Answerer::SetResponder([&](const TDialogRequest& request) {
        during.push_back(onTop(waterfall));
        return Answerer::CancelAnswer(request);
    });
    ShowMessage("Saved");
    TSaveDialog save(nullptr);
    save.Execute();
    EXPECT_EQ(during, std::vector<bool>({false, false}));
    EXPECT_TRUE(onTop(waterfall));
    EXPECT_EQ(WidgetOf(&waterfall)->winId(), native);
    EXPECT_TRUE(WidgetOf(&waterfall)->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(waterfall.Visible);
    EXPECT_TRUE(WidgetOf(&waterfall)->isVisible());
    hidden.Show();
    EXPECT_TRUE(onTop(hidden));
}

} // namespace
