#include "transform/UpperCaseEdit.h"

#include "platform/vcl/SysUtils.h"

void TUpperCaseEdit::Change()
{
    const String upper = AnsiUpperCase(Text);
    if (upper != Text.Get()) {
        // Setting the upper-case text comes back here once, and that raises OnChange.
        Text = upper;
        return;
    }
    TEdit::Change();
}
