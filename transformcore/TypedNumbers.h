#pragma once
// Numbers typed in the edits of Zentova's windows (tides, drafts, velocities, spacings, intervals, datum and TM
// parameters, the number fields of a point): one number and nothing else, white space around it allowed, '.' as
// the decimal point whatever the desktop's locale, finite as a double. A comma is refused as a decimal comma,
// the way the file readers warn of one: "12,5" read as 12 would be a silent error of the user's number.
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"

// A typed number refused: its message names the edit and the reason, so a handler that words its own failures
// lets it through as it stands.
class ETypedNumber : public EConvertError { using EConvertError::EConvertError; };

// Why `text` is no number, to follow the field's name and the quoted text: "is not a number." or the decimal
// comma reason; "" when it is one.
String NumberFault(const String& text);

// The number typed in the edit labelled `caption`. ETypedNumber `<caption> "<text>" <fault>` when it is none.
double TypedNumber(const String& caption, const String& text);

// The same for an edit that takes a whole number; a number with decimals is refused as none.
int TypedWholeNumber(const String& caption, const String& text);

// The same within `least` to `most`; any other number is refused as "is not a whole number from least to most.".
int TypedWholeNumber(const String& caption, const String& text, int least, int most);
