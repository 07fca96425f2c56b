#pragma once
// The lines of a control (a memo's Lines, a combo box's or list box's Items): a TStringList that hands every
// change to its control, which shows it in the widget. Lines the user typed come back through Store, which
// tells the control nothing.
#include <functional>

#include "platform/vcl/StringList.h"

// The file form of a control whose lines are stored otherwise than as plain text (a rich edit).
class TLinesFileForm {
public:
    virtual ~TLinesFileForm() = default;
    // The bytes of the file that holds the lines.
    virtual String Encode(const TStrings& lines) const = 0;
    // The text (lines separated by CR LF, LF or CR) of a file's bytes, which it may reuse.
    virtual String Decode(String bytes) const = 0;
    // Whether these bytes are read as the text itself, line ends and all (a plain text file).
    virtual bool Verbatim(const String& bytes) const = 0;
};

class TControlStrings : public TStringList {
public:
    // Raised after each change outside update blocks. `appended` is the line just added at the end when that
    // was the whole change, so a long log need not be shown anew; null when every line must be shown again.
    using TLinesChanged = std::function<void(const String* appended)>;

    explicit TControlStrings(TLinesChanged changed) : FChanged(std::move(changed)) {}

    int Add(const String& s) override;
    // Makes the user's edit in the widget (a few lines, or all of them anew), without telling the control.
    void Store(const std::function<void(TStrings& lines)>& edit);

    // Files in the control's own form when it has one (null: plain text, as every list).
    void SetFileForm(const TLinesFileForm* form) { FFileForm = form; }
    // The lines of a file are saved with the line ends the file had (the first one found, and at the end of
    // the last line or not); a text set otherwise from code is a new one, with the usual line ends.
    void LoadFromFile(const String& fileName) override;
    void SaveToFile(const String& fileName) const override;
    using TStringList::SetText;
    void SetText(String&& text) override;
    void TakeLines(TStringList&& lines) override;
    void Clear() override;

protected:
    void Changed() override;

private:
    // A new text from code: the usual line ends (not while the user's edits are stored).
    void NewText();

    TLinesChanged FChanged;
    const TLinesFileForm* FFileForm = nullptr;
    bool FAppending = false;
    bool FStoring = false;
};
