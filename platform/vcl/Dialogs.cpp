/*
 * Builds each message, input, file, font and colour dialog from a TDialogRequest and passes it to
 * Answerer::Ask, together with a lambda that shows the matching Qt dialog and turns the user's
 * choice into a TDialogAnswer. Every lambda calls EnsureQtApplication before it creates any
 * widget. The caller's state (the value, the file name, the font, the colour) is changed only from
 * the returned answer, and only when its Result is mrOk. The helpers in the anonymous namespace
 * convert strings, buttons, icons, filters and font styles between the two libraries.
 */
#include "platform/vcl/Dialogs.h"

#include <algorithm>

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SysUtils.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const String& s)
{
    return QString::fromStdString(s);
}

// mbAll and mbYesToAll both map to YesToAll. Any value without a case, such as mbClose, falls
// through to Close.
QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesToAll;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    default: return QMessageBox::Close;
    }
}

// mtCustom and any other unlisted type show no icon.
QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

TDialogAnswer RunMessageBox(const TDialogRequest& request, TMsgDlgBtn defaultButton)
{
    EnsureQtApplication();
    QMessageBox box(IconOf(request.Type), Q(request.Caption), Q(request.Text));
    // A box is as wide as its title needs, so the title is never cut ("Z... va").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(request.Caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Each added Qt button is paired with its TMsgDlgBtn so that the button clicked can be mapped
    // back to a modal result after exec.
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
    // Buttons are added in enum order from mbYes to mbClose, whatever order the set was built in.
    for (int b = mbYes; b <= mbClose; ++b) {
        const auto button = static_cast<TMsgDlgBtn>(b);
        if (request.Buttons.Contains(button))
            buttons.emplace_back(box.addButton(StandardButtonOf(button)), button);
    }
    // The default is set only when the wanted button is one of those added; otherwise Qt picks its
    // own.
    for (const auto& [widget, button] : buttons) {
        if (button == defaultButton)
            box.setDefaultButton(static_cast<QPushButton*>(widget));
    }
    box.exec();
    // Starting from the cancel answer means that closing the box without a listed button (Escape
    // or the title bar) keeps that result.
    TDialogAnswer answer = Answerer::CancelAnswer(request);
    for (const auto& [widget, button] : buttons) {
        if (box.clickedButton() == widget)
            answer.Result = ModalResultOf(button);
    }
    return answer;
}

// "Text (*.txt)|*.txt;*.asc|All|*.*" -> "Text (*.txt) (*.txt *.asc)", "All (*.*)".
QStringList NameFilters(const String& filter)
{
    QStringList parts = Q(filter).split('|');
    QStringList filters;
    // Parts are read in name/mask pairs; an odd last part with no mask after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString masks = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        filters << parts[i].trimmed() + " (" + masks + ")";
    }
    return filters;
}

TFontStyles StylesOf(const QFont& font)
{
    TFontStyles styles;
    if (font.bold())
        styles = styles << fsBold;
    if (font.italic())
        styles = styles << fsItalic;
    if (font.underline())
        styles = styles << fsUnderline;
    if (font.strikeOut())
        styles = styles << fsStrikeOut;
    return styles;
}

} // namespace

TModalResult ShowMessageBox(const String& Caption, const String& Text, TMsgDlgType Type, TMsgDlgButtons Buttons,
                            TMsgDlgBtn DefaultButton)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Message;
    request.Caption = Caption;
    request.Text = Text;
    request.Type = Type;
    request.Buttons = Buttons;
    // DefaultButton is not part of the request; only the lambda uses it, capturing it by
    // reference.
    return Answerer::Ask(request, [&] { return RunMessageBox(request, DefaultButton); }).Result;
}

void ShowMessage(const String& Msg)
{
    ShowMessageBox(Application->Title, Msg, mtCustom, mbOK, mbOK);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    // When mbOK is present it is the default. Otherwise mbYes wins if it is present, and failing
    // that the loop walks down from mbClose to the first contained button. For {mbNo, mbCancel}
    // the loop stops at whichever of the two comes later in the enum.
    TMsgDlgBtn defaultButton = mbOK;
    if (!Buttons.Contains(mbOK)) {
        defaultButton = mbYes;
        for (int b = mbClose; b >= mbYes && !Buttons.Contains(defaultButton); --b)
            defaultButton = static_cast<TMsgDlgBtn>(b);
    }
    return MessageDlg(Msg, DlgType, Buttons, HelpCtx, defaultButton);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int,
                        TMsgDlgBtn DefaultButton)
{
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirmation"};
    // A custom message takes the application title; every other type takes the fixed caption at
    // its index.
    const String caption = DlgType == mtCustom ? String(Application->Title) : captions[DlgType];
    return ShowMessageBox(caption, Msg, DlgType, Buttons, DefaultButton);
}

bool InputQuery(const String& ACaption, const String& APrompt, String& Value)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Input;
    request.Caption = ACaption;
    request.Text = APrompt;
    request.Value = Value;
    const TDialogAnswer answer = Answerer::Ask(request, [&] {
        EnsureQtApplication();
        bool ok = false;
        // On cancel ok stays false, so the answer is mrCancel and the text is not used.
        const QString text = QInputDialog::getText(nullptr, Q(ACaption), Q(APrompt), QLineEdit::Normal, Q(Value), &ok);
        return TDialogAnswer{ok ? mrOk : mrCancel, text.toStdString()};
    });
    // Value is left untouched unless the answer is mrOk.
    if (answer.Result != mrOk)
        return false;
    Value = answer.Value;
    return true;
}

String InputBox(const String& ACaption, const String& APrompt, const String& ADefault)
{
    String value = ADefault;
    // A cancelled query gives back ADefault, not whatever was typed.
    return InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

// ---- File dialogs --------------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute()
{
    TDialogRequest request;
    request.Kind = Saving() ? TDialogKind::SaveFile : TDialogKind::OpenFile;
    // Without a title of its own a dialog says what it does, as the system's dialogs do.
    request.Caption = !Title.Get().empty() ? Title.Get() : Saving() ? "Save As" : "Open";
    request.Value = FileName;
    request.Filter = Filter;
    request.FilterIndex = FilterIndex;
    request.InitialDir = InitialDir;
    request.DefaultExt = DefaultExt;
    TDialogAnswer answer = Answerer::Ask(request, [&] {
        EnsureQtApplication();
        QFileDialog dialog(nullptr, Q(request.Caption));
        dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Open mode needs files that already exist. With ofAllowMultiSelect several can be picked,
        // but only the first selected file goes into Value below.
        if (!Saving())
            dialog.setFileMode(Options->Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                                     : QFileDialog::ExistingFile);
        // A save dialog asks before overwriting only when ofOverwritePrompt is set.
        if (Saving() && !Options->Contains(ofOverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = NameFilters(Filter);
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; a value outside 1..filters.size() leaves Qt's first filter
        // selected.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FilterIndex - 1]);
        if (!InitialDir.empty())
            dialog.setDirectory(Q(InitialDir));
        if (!FileName.empty())
            dialog.selectFile(Q(FileName));
        TDialogAnswer chosen{mrCancel};
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen.Result = mrOk;
            chosen.Value = dialog.selectedFiles().first().toStdString();
            // indexOf gives -1 for an unknown filter, so FilterIndex comes out as 0, which is
            // ignored below.
            chosen.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        }
        return chosen;
    });
    if (answer.Result != mrOk)
        return false;
    // An empty answer keeps the current FileName, so that the default extension can still be added
    // to it.
    String name = answer.Value.empty() ? String(FileName) : answer.Value;
    if (!DefaultExt.empty() && ExtractFileExt(name).empty()) {
        // A default extension given as a mask ("*.txt") or with its dot (".txt") adds "txt" all the same.
        String ext = DefaultExt;
        // For "*.txt" the first character outside "*." is at index 2, so the two leading
        // characters are erased and "txt" is left.
        ext.erase(0, std::min(ext.find_first_not_of("*."), ext.size()));
        name += "." + ext;
    }
    FileName = name;
    // A FilterIndex of 0 means none was reported, and the previous index stays.
    if (answer.FilterIndex > 0)
        FilterIndex = answer.FilterIndex;
    return true;
}

// ---- Font and colour dialogs ---------------------------------------------------------------------

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TFontDialog::Execute()
{
    TDialogRequest request;
    request.Kind = TDialogKind::Font;
    request.Value = Font->Name;
    const TDialogAnswer answer = Answerer::Ask(request, [&] {
        EnsureQtApplication();
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, ToQFont(*Font));
        TDialogAnswer chosen{ok ? mrOk : mrCancel};
        if (ok) {
            chosen.FontName = font.family().toStdString();
            // Pixels at 96 dpi back to points.
            chosen.FontSize = font.pixelSize() > 0 ? (font.pixelSize() * 72 + 48) / 96 : font.pointSize();
            // The style is written to Font inside the lambda, while the name and size are applied
            // only from the answer afterwards.
            Font->Style = StylesOf(font);
        }
        return chosen;
    });
    if (answer.Result != mrOk)
        return false;
    // An empty name or a size of 0 leaves that part of Font as it was.
    if (!answer.FontName.empty())
        Font->Name = answer.FontName;
    if (answer.FontSize > 0)
        Font->Size = answer.FontSize;
    return true;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute()
{
    TDialogRequest request;
    request.Kind = TDialogKind::Color;
    const TDialogAnswer answer = Answerer::Ask(request, [&] {
        EnsureQtApplication();
        // getColor returns an invalid colour when cancelled, which makes the answer mrCancel, and
        // Color stays unchanged.
        const QColor color = QColorDialog::getColor(ToQColor(Color));
        TDialogAnswer chosen{color.isValid() ? mrOk : mrCancel};
        chosen.Color = color.isValid() ? FromQRgb(color.rgb()) : 0;
        return chosen;
    });
    if (answer.Result != mrOk)
        return false;
    Color = answer.Color;
    return true;
}
