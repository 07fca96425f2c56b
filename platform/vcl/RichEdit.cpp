#include <QPalette>
#include <QPlainTextEdit>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/RichText.h"

TRichEdit::TRichEdit(TComponent* AOwner) : TMemo(AOwner)
{
    SetLinesFileForm(&FFileForm);
}

void TRichEdit::CreateWidget()
{
    TMemo::CreateWidget();
    Push();
}

void TRichEdit::Push()
{
    if (!WidgetCreated())
        return;
    QWidget* editor = WidgetOf(this);
    QPalette palette = editor->palette();
    const QPalette::ColorGroup shown = HideSelection ? QPalette::Inactive : QPalette::Active;
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(shown, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(shown, QPalette::HighlightedText));
    editor->setPalette(palette);
}

String TRichEdit::TFileForm::Encode(const TStrings& lines) const
{
    if (FEdit.PlainText)
        return lines.Text();
    return RichTextOfLines(lines, {FEdit.Font->Name, FEdit.Font->Size, FEdit.Font->Charset});
}

bool TRichEdit::TFileForm::Verbatim(const String& bytes) const
{
    const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    return FEdit.PlainText || bytes.compare(start, 5, "{\\rtf") != 0;
}

String TRichEdit::TFileForm::Decode(String bytes) const
{
    if (FEdit.PlainText) {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        return bytes;
    }
    return TextOfRichText(std::move(bytes));
}
