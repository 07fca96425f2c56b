#pragma once
// Message boxes, input queries and the common dialogs. Every one goes through the answerer (Answerer.h):
// the user answers in the programs, the script in tests.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Property.h"
#include "platform/vcl/UITypes.h"

// The message box behind ShowMessage, MessageDlg, Application->MessageBox and exception messages.
TModalResult ShowMessageBox(const String& Caption, const String& Text, TMsgDlgType Type, TMsgDlgButtons Buttons,
                            TMsgDlgBtn DefaultButton);

// A message with an OK button, captioned with the application title.
void ShowMessage(const String& Msg);
// A message captioned "Warning", "Error", "Information" or "Confirmation" (mtCustom: the application title);
// the default button is OK, else Yes, else the first. Returns the modal result of the button pressed.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        TMsgDlgBtn DefaultButton);
// Asks for a line of text; Value changes only when the user accepts.
bool InputQuery(const String& ACaption, const String& APrompt, String& Value);
// The text entered, or ADefault when the user cancels.
String InputBox(const String& ACaption, const String& APrompt, const String& ADefault);

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
                   ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
                   ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
                   ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
                   ofDontAddToRecent, ofForceShowHidden };
using TOpenOptions = TSet<TOpenOption>;

// A file to open. Filter is "desc|mask|desc|mask" (masks within one entry separated by ';'); FilterIndex
// counts from 1. A chosen name without an extension gets DefaultExt when it is set ("txt"; ".txt" and "*.txt" add the same).
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);

    Property<String> FileName;
    Property<String> Filter;
    Property<int> FilterIndex{1};
    Property<String> DefaultExt;
    Property<String> InitialDir;
    Property<String> Title;
    Property<TOpenOptions> Options{TOpenOptions() << ofHideReadOnly << ofEnableSizing};

    // True when the user chose a file; FileName and FilterIndex then hold the choice.
    virtual bool Execute();

protected:
    virtual bool Saving() const { return false; }
};

// A file to save; ofOverwritePrompt asks before an existing file is replaced.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool Saving() const override { return true; }
};

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner);

private:
    TFont FFont;

public:
    TFont* const Font = &FFont;
    bool Execute();
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner);
    Property<TColor> Color{clBlack};
    bool Execute();
};
