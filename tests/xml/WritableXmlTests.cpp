#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

#include <gtest/gtest.h>

namespace
{
juce::String withoutUnholdable (const juce::String& text)
{
    juce::String kept;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (oska::xml::canHold (*p))
            kept += juce::String::charToString (*p);
    return kept;
}
}

// Every code point XML can't hold, in attribute values and in text, written as the
// instrument writes and read back by the strict reader: what comes back is what went in
// less those characters, with tab, line feed and carriage return kept.
TEST (WritableXml, WhatIsWrittenReadsBackLessWhatXmlCannotHold)
{
    std::vector<juce::String> texts;
    for (juce::juce_wchar c = 0; c < 32; ++c)
        texts.push_back ("A" + (c == 0 ? juce::String() : juce::String::charToString (c)) + "B");
    for (juce::juce_wchar c : { 0x7f, 0xfffe, 0xffff, 0x85, 0x1f600 })
        texts.push_back ("A" + juce::String::charToString (c) + "B");
    juce::String every;
    for (juce::juce_wchar c = 1; c < 32; ++c)
        every += juce::String::charToString (c);
    texts.push_back ("LINE ONE" + every + juce::String::fromUTF8 ("LÍNEA \xef\xbf\xbe DOS \xc3\xb1"));

    for (const auto& text : texts)
    {
        juce::XmlElement root ("OSKA_GLIMMORA");
        root.setAttribute ("presetName", text);
        root.createNewChildElement ("WORDS")->setAttribute ("text", text);
        root.createNewChildElement ("NOTE")->addTextElement ("x" + text);

        for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
        {
            const auto written = oska::xml::writableText (root, format);
            juce::String why;
            const auto back = oska::xml::parse (written, why);
            ASSERT_NE (back, nullptr) << why << " for " << text.toStdString();
            EXPECT_EQ (back->getStringAttribute ("presetName"), withoutUnholdable (text));
            EXPECT_EQ (back->getChildByName ("WORDS")->getStringAttribute ("text"), withoutUnholdable (text));
            // Text nodes carry line ends as they stand, which XML reads as line feeds.
            EXPECT_EQ (back->getChildByName ("NOTE")->getAllSubText(),
                       ("x" + withoutUnholdable (text)).replace ("\r\n", "\n").replace ("\r", "\n"));
        }
    }
}

// What this program wrote before its writers were mended (a character reference to a
// character XML can't hold) reads with that character dropped; everything else a
// reference may stand in is read as it is.
TEST (WritableXml, TheReaderDropsReferencesItCouldNeverHold)
{
    struct Case { const char* text; const char* attribute; const char* body; };
    const Case cases[] {
        { "<a x=\"LINE ONE&#11;LINE TWO\"/>", "LINE ONELINE TWO", "" },
        { "<a x=\"&#0;&#7;&#x1b;&#X41;&#65534;&#xFFFF;&#xd800;&#99999999999999;!\"/>", nullptr, "" },
        { "<a x=\"&#9;&#10;&#13;&#65;&#x1F600;\"/>", "\t\n\rA\xf0\x9f\x98\x80", "" },
        { "<a x=\"&#7;b\">one&#12;two</a>", "b", "onetwo" },
        { "<a><![CDATA[&#11;]]><!-- &#11; --></a>", "", "&#11;" },
        { "<a x=\"&amp;#11;\"/>", "&#11;", "" },
    };

    for (const auto& c : cases)
    {
        juce::String why;
        const auto xml = oska::xml::parse (juce::String::fromUTF8 (c.text), why);
        if (c.attribute == nullptr)
        {
            // "&#X41;" is no reference XML knows: the document is refused, not guessed at.
            EXPECT_EQ (xml, nullptr) << c.text;
            continue;
        }
        ASSERT_NE (xml, nullptr) << c.text << ": " << why;
        EXPECT_EQ (xml->getStringAttribute ("x"), juce::String::fromUTF8 (c.attribute)) << c.text;
        EXPECT_EQ (xml->getAllSubText(), juce::String (c.body)) << c.text;
    }

    // The references alone, dropped in place (U+007F is one XML holds).
    char text[] = "a&#1;b&#x7f;c&#127;d&#;e";
    const auto size = oska::xml::dropUnholdableReferences (text, sizeof (text) - 1);
    EXPECT_EQ (std::string (text, size), "ab&#x7f;c&#127;d&#;e");
}
