// The buttons and menu commands of Brisko's main window.
#include "monitor/LogPaths.h"
#include "monitor/uAbout.h"
#include "monitor/uAverage.h"
#include "monitor/uiomonitor.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Application.h"

void TfIOMonitor::bPauseClick(TObject*)
{
    Paused = true;
}

void TfIOMonitor::mTerminalDblClick(TObject*)
{
    Paused = !Paused;
}

void TfIOMonitor::Clear1Click(TObject*)
{
    mTerminal->Clear();
}

void TfIOMonitor::DateTime1Click(TObject*)
{
    GV_SHOW_DATE_TIME = !GV_SHOW_DATE_TIME;
}

void TfIOMonitor::Font1Click(TObject*)
{
    FontDialog1->Font->Assign(*mTerminal->Font);
    if (FontDialog1->Execute())
        mTerminal->Font->Assign(*FontDialog1->Font);
}

void TfIOMonitor::BackColor1Click(TObject*)
{
    ColorDialog1->Color = mTerminal->Color;
    if (ColorDialog1->Execute())
        mTerminal->Color = ColorDialog1->Color;
}

void TfIOMonitor::ShowControls1Click(TObject*)
{
    pSettings->Visible = !pSettings->Visible;
    ArrangeSettings();
}

void TfIOMonitor::OpenLogFolder1Click(TObject*)
{
    ShellOpen(LogFolderPath);
}

void TfIOMonitor::New1Click(TObject*)
{
    StartProgram(Application->ExeName);
}

void TfIOMonitor::PopupMenu11Click(TObject*)
{
    fAverage->Show();
}

void TfIOMonitor::About2Click(TObject*)
{
    fAbout->Show();
}
