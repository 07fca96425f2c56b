#include "platform/vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/vcl/GraphicsQt.h"

String TClipboard::GetText() const
{
    EnsureQtApplication();
    return QGuiApplication::clipboard()->text().toStdString();
}

void TClipboard::SetText(const String& text)
{
    EnsureQtApplication();
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TClipboard::Clear()
{
    EnsureQtApplication();
    QGuiApplication::clipboard()->clear();
}

bool TClipboard::HasText() const
{
    EnsureQtApplication();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
