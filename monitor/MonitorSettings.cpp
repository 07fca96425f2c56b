// Start-up and settings of Brisko's main window: the log folder, the port list, section "TERMINAL" of the INI
// file (read when the window is shown, written when it closes) and the connect that follows the show.
#include <array>

#include "monitor/LogPaths.h"
#include "monitor/MonitorIni.h"
#include "monitor/uiomonitor.h"
#include "platform/os/SerialPortNames.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/IniFiles.h"

namespace {

const char* const Section = "TERMINAL";

// The keys of the port combos, padded with blanks to 15 characters as the settings file has always held
// them, in the order of TfIOMonitor::PortCombos, with the defaults read when a key is missing.
struct TComboKey {
    const char* Key;
    const char* Default;
};
constexpr std::array<TComboKey, 11> ComboKeys{{{"Port No        ", ""},
                                               {"Baud Rate      ", "19200"},
                                               {"Data Width     ", "8"},
                                               {"Stop Bits      ", "1"},
                                               {"Parity         ", "None"},
                                               {"Priority       ", "Normal"},
                                               {"Delay          ", "5"},
                                               {"NMEA LOG       ", "False"},
                                               {"Log Time       ", "False"},
                                               {"Enable DTR     ", "True"},
                                               {"Enable RTS     ", "True"}}};

// Bit i of the "FontStyle" key is FontStyleBit[i]: 1 bold, 2 italic, 4 underline, 8 strike-out.
constexpr TFontStyle FontStyleBit[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

int FontStyleBits(const TFontStyles& style)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (style.Contains(FontStyleBit[i]))
            bits |= 1 << i;
    return bits;
}

TFontStyles FontStyleOf(int bits)
{
    TFontStyles style;
    for (int i = 0; i < 4; ++i)
        if (bits & (1 << i))
            style = style << FontStyleBit[i];
    return style;
}

// Selects the item equal to text; no selection when there is none.
void SelectItem(TComboBox* combo, const String& text)
{
    combo->ItemIndex = combo->Items->IndexOf(text);
}

} // namespace

void TfIOMonitor::FormShow(TObject*)
{
    EnsureLogFolder();

    Port->Items->Clear();
    for (const String& name : SerialPortNames())
        Port->Items->Add(name);

    const TIniFile ini(MonitorIniFileName());
    const auto combos = PortCombos();
    for (size_t i = 0; i < combos.size(); ++i)
        SelectItem(combos[i], ini.ReadString(Section, ComboKeys[i].Key, ComboKeys[i].Default));
    // None saved gives the first listed port. A saved port that is gone is not replaced by another device,
    // which could be a different instrument: nothing is opened until the user picks a port.
    const String savedPort = ini.ReadString(Section, ComboKeys[0].Key, ComboKeys[0].Default);
    if (Port->ItemIndex < 0 && savedPort.empty() && Port->Items->Count() > 0)
        Port->ItemIndex = 0;
    else if (Port->ItemIndex < 0 && !savedPort.empty()) {
        MissingPort = savedPort;
        mTerminal->Lines->Add("Error: " + savedPort + " is missing; choose a port");
    }

    eSearcString->Text = ini.ReadString(Section, "eSearcString", "0");
    eFormatIdentifier->Text = ini.ReadString(Section, "eFormatIdentifier", "0");
    eAX->Text = ini.ReadString(Section, "eAX", "0");
    eB->Text = ini.ReadString(Section, "eB", "0");
    eValue->Text = ini.ReadString(Section, "eValue", "0");
    GV_SHOW_DATE_TIME = ini.ReadBool(Section, "GV_SHOW_DATE_TIME", true);
    eBroadcast->Text = ini.ReadString(Section, "eBroadcast", "m");
    const int width = ini.ReadInteger(Section, "pSettingsWidth", 148);
    if (width >= 100 && width <= 400)
        pSettings->Width = width;

    const String fontName = ini.ReadString(Section, "FontName", "");
    if (fontName.empty()) {
        mTerminal->Font->Color = clBlack;
        mTerminal->Color = clWhite;
    } else {
        mTerminal->Font->Name = fontName;
        mTerminal->Font->Size = ini.ReadInteger(Section, "FontSize", 10);
        mTerminal->Font->Color = ini.ReadInteger(Section, "FontColor", clBlack);
        mTerminal->Font->Style = FontStyleOf(ini.ReadInteger(Section, "FontStyle", 0));
        mTerminal->Color = ini.ReadInteger(Section, "BackColor", clWhite);
    }

    bConnect->Click();
}

void TfIOMonitor::FormCloseQuery(TObject*, bool& CanClose)
{
    // The window closes even when the settings cannot be written: the failure is shown, not a trap.
    CanClose = true;
    try {
        WriteSettings();
    } catch (const Exception& e) {
        Application->ShowException(&e);
    }
}

void TfIOMonitor::WriteSettings()
{
    TMemIniFile ini(MonitorIniFileName());
    const auto combos = PortCombos();
    for (size_t i = 0; i < combos.size(); ++i)
        ini.WriteString(Section, ComboKeys[i].Key, combos[i]->Text);
    if (Port->ItemIndex < 0 && !MissingPort.empty())
        ini.WriteString(Section, ComboKeys[0].Key, MissingPort);
    ini.WriteString(Section, "eSearcString", eSearcString->Text);
    ini.WriteString(Section, "eFormatIdentifier", eFormatIdentifier->Text);
    ini.WriteString(Section, "eAX", eAX->Text);
    ini.WriteString(Section, "eB", eB->Text);
    ini.WriteString(Section, "eValue", eValue->Text);
    ini.WriteBool(Section, "GV_SHOW_DATE_TIME", GV_SHOW_DATE_TIME);
    ini.WriteString(Section, "eBroadcast", eBroadcast->Text);
    ini.WriteInteger(Section, "pSettingsWidth", pSettings->Width);
    ini.WriteString(Section, "FontName", mTerminal->Font->Name);
    ini.WriteInteger(Section, "FontSize", mTerminal->Font->Size);
    ini.WriteInteger(Section, "FontColor", mTerminal->Font->Color);
    ini.WriteInteger(Section, "FontStyle", FontStyleBits(mTerminal->Font->Style));
    ini.WriteInteger(Section, "BackColor", mTerminal->Color);
    ini.UpdateFile();
}
