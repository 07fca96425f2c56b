// Element texts of KML read back as XML means them, and written so that they read back unchanged.
#include <gtest/gtest.h>

#include "exchange/KmlText.h"

namespace {

TEST(XmlUnescaped, EntitiesReferencesAndCdata)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Pier &amp; Dock", "Pier & Dock"},
        {"&lt;b&gt; &quot;A&quot; &apos;B&apos;", "<b> \"A\" 'B'"},
        {"&#38;&#x26;&#X26;", "&&&"},
        {"&#350;i&#x15F;li", "\xC5\x9Ei\xC5\x9Fli"},
        {"&#x1F30A;", "\xF0\x9F\x8C\x8A"},
        {"&amp;amp;", "&amp;"}, // decoded once
        {"<![CDATA[a &amp; <b>]]> &amp; c", "a &amp; <b> & c"},
        {"<![CDATA[unclosed &amp;", "unclosed &amp;"},
        // Not entities: stay as written.
        {"A & B", "A & B"},
        {"&nbsp; &amp &#; &#x; &#0; &#xD800; &#x110000; &#12a;", "&nbsp; &amp &#; &#x; &#0; &#xD800; &#x110000; &#12a;"},
        {"&", "&"},
        {"", ""},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(XmlUnescaped(text), plain) << text;
}

TEST(XmlUnescaped, ReadsBackWhatXmlEscapedWrites)
{
    for (const char* text : {"Pier & Dock", "<a href=\"x\">'y'</a>", "&amp;", "\xC5\x9Ei\xC5\x9Fli", "]]>"})
        EXPECT_EQ(XmlUnescaped(XmlEscaped(text)), text);
}

} // namespace
