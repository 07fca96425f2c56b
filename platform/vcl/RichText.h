#pragma once
// The rich-text form of a rich edit's lines: what TRichEdit writes with Lines->SaveToFile and reads back with
// LoadFromFile.
//
// The writer puts the lines as one paragraph each in the edit's font: control characters as the character
// itself, \'hh ('\t' as \'09, which text converters keep as a tab where they turn \tab into blanks), so that
// each comes back; the characters '\', '{' and '}' escaped,
// every character beyond ASCII as \uN with '?' for readers without Unicode. Line ends are
// CR LF, so the file reads as text as well. The reader takes the text of such files and of the rich text of
// other writers: paragraphs and line breaks end lines, \tab gives '\t', \'hh gives the character of the
// document's code page (1252, or 1254 with \ansicpg1254), \uN the Unicode character (skipping the \ucN
// replacement characters after it); font, colour and style tables, pictures and every group starting with \*
// are skipped, as are the control words it does not know.
#include "platform/vcl/Types.h"

class TStrings;

struct TRichTextFont {
    String Name = "MS Sans Serif";
    int Size = 8;       // points
    int Charset = 162;  // the font's character set number (162 Turkish)
};

// The file bytes of the lines.
String RichTextOfLines(const TStrings& lines, const TRichTextFont& font);

// The text of rich text: lines separated by CR LF. Text that does not start with "{\rtf" is returned as it
// stands, without a UTF-8 byte order mark.
String TextOfRichText(String bytes);
