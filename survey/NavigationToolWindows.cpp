// The main window's side of what the tool windows ask of it.
#include <initializer_list>

#include "survey/unavigation.h"
#include "survey/unavset.h"

TNavigationHost* NavigationHost()
{
    return FNav;
}

bool TFNav::TurkishTexts() const
{
    return lLanguage->Enabled;
}

void TFNav::SaveProject()
{
    Save1Click(this);
}

void TFNav::StartRealtime()
{
    if (!Realtime->Down)
        Realtime->Click();
}

void TFNav::ShowMapOnly()
{
    for (TControl* control : std::initializer_list<TControl*>{tRealtime, tDraw, tShape, pRealtime})
        control->Hide();
    if (Navset)
        Navset->Close();
    BorderStyle = bsNone;
    Menu = nullptr;
}

void TFNav::ShowMapWithBars()
{
    ShowRealtimeBars();
    if (Navset)
        Navset->Show();
    BorderStyle = bsSizeable;
    Menu = MainMenu1;
    tShape->Show();
}

bool TFNav::EchogramRunning() const
{
    return ZSENSOR && ZSENSOR->Active && tEchogram->Enabled;
}

void TFNav::SetEchogramInterval(int milliseconds)
{
    if (tEchogram)
        tEchogram->Interval = milliseconds;
}

void TFNav::ZoomIn()
{
    Zoomin->Click();
}

void TFNav::ZoomOut()
{
    Zoomout->Click();
}

String TFNav::GnssLogFileName() const
{
    return ZGPS1 ? String(ZGPS1->LogFileName) : String();
}

void TFNav::SendToGnss(const AnsiString& text)
{
    if (ZGPS1)
        ZGPS1->WriteString(text);
}

TQuarexCanvas* TFNav::MapCanvas() const
{
    return fcad;
}

bool TFNav::CanReport() const
{
    return Visible;
}
