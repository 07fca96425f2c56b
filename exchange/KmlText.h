#pragma once
// KML text as the programs read and write it: the bytes of a file decoded into UTF-8 lines, texts made safe
// for XML, and element texts read back.
#include <string_view>

#include "platform/vcl/Types.h"

// The KML text of a file's bytes as a string list reads and joins it: a UTF-8 byte order mark dropped, a
// text with a UTF-16 byte order mark (either byte order) read as UTF-16 into UTF-8, and every line end (CR
// LF, LF or a lone CR) written as CR LF, the last line's included.
String KmlText(std::string_view bytes);
// The text with every line end (CR LF, LF or a lone CR) written as CR LF.
String CrLfLineEnds(std::string_view text);

// The text with & < > " ' written as XML character entities, so any text can stand in an element.
String XmlEscaped(std::string_view text);

// An element's text as XML means it: the entities &amp; &lt; &gt; &quot; &apos; and the character references
// &#38; and &#x26; decoded (into UTF-8), the contents of <![CDATA[ ... ]]> sections taken as they stand. An
// entity that is unknown or names no character XML allows stays as written.
String XmlUnescaped(std::string_view text);
