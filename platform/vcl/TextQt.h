#pragma once
// Private to the platform layer: texts and text alignment between the class library and Qt.
#include <QString>
#include <Qt>

#include "platform/vcl/StdCtrls.h"

inline QString ToQString(const String& text)
{
    return QString::fromStdString(text);
}

inline String ToString(const QString& text)
{
    return text.toStdString();
}

inline Qt::Alignment ToQtAlignment(TAlignment alignment, TTextLayout layout = tlCenter)
{
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const Qt::Alignment vertical = layout == tlTop ? Qt::AlignTop : layout == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return horizontal | vertical;
}
