#include "oska/xml/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
// Built as std::string: appending to a juce::String copies it every time.
juce::String repeat (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return juce::String (s);
}

juce::String nested (int depth)
{
    return repeat ("<a>", depth) + repeat ("</a>", depth);
}

juce::String distinctAttributes (int count)
{
    std::string s ("<a");
    for (int i = 0; i < count; ++i)
        s += " n" + std::to_string (i) + "=\"\"";
    return juce::String (s + "/>");
}

juce::String distinctNamesAcrossElements (int count)
{
    std::string s ("<a>");
    for (int i = 0; i < count; ++i)
        s += "<b n" + std::to_string (i) + "=\"\"/>";
    return juce::String (s + "</a>");
}

constexpr const char* kLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><l>&d;</l>";
}

// Every hostile form is refused with its reason, or read in one pass, never costing
// more than a bounded amount of memory.
TEST (SafeXml, HostileDocumentsAreRefusedOrReadWithinBounds)
{
    struct Case { const char* what; juce::String text; const char* why; };
    const std::vector<Case> cases {
        { "processing instruction then text", "<MIDI_MAP><?pi x?>x</MIDI_MAP>", "" },
        { "the least such form", "<A><?x?>x</A>", "" },
        { "15000 nested", nested (15000), "TOO DEEP" },
        { "40000 nested", nested (40000), "TOO DEEP" },
        { "300000 attributes on one element", distinctAttributes (300000), "TOO MANY ATTRIBUTES" },
        { "300000 distinct names", distinctNamesAcrossElements (300000), "TOO MANY NAMES" },
        { "250000 siblings", "<a>" + repeat ("<b/>", 250000) + "</a>", "TOO MANY ELEMENTS" },
        { "entity expansion", kLaughs, "HOLDS A DOCUMENT TYPE" },
        { "external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", "HOLDS A DOCUMENT TYPE" },
        { "external DTD", "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>", "HOLDS A DOCUMENT TYPE" },
        { "undeclared entity", "<a>&x;</a>", "NOT READABLE XML" },
        { "unclosed", "<a><b></a>", "NOT READABLE XML" },
        { "empty", "", "NOT READABLE XML" },
        { "two roots", "<a/><b/>", "NOT READABLE XML" },
        { "duplicate attribute", "<a x=\"1\" x=\"2\"/>", "NOT READABLE XML" },
        { "nothing but text", "hello", "NOT READABLE XML" },
        { "beyond the size", "<a>" + repeat ("x", 9 * 1024 * 1024) + "</a>", "TOO LARGE" },
        { "UTF-8 name", juce::String::fromUTF8 ("<CANCI\xc3\x93N a\xc3\xb1o=\"1\"/>"), "" },
    };

    ASSERT_TRUE (oska::test::PeakMemory::available());

    for (const auto& c : cases)
    {
        oska::test::PeakMemory meter;
        juce::String why;
        const auto xml = oska::xml::parse (c.text, why);
        EXPECT_LT (meter.peakGrowthBytes(), 64ll << 20) << c.what;

        if (juce::String (c.why).isEmpty())
        {
            ASSERT_NE (xml, nullptr) << c.what << ": " << why;
            EXPECT_TRUE (why.isEmpty()) << c.what;
        }
        else
        {
            EXPECT_EQ (xml, nullptr) << c.what;
            EXPECT_EQ (why, c.why) << c.what;
        }
    }
}

TEST (SafeXml, ReadsWhatTheFrameworkWritesAndWhatPeopleWrite)
{
    juce::XmlElement written ("MIDI_MAP");
    written.setAttribute ("version", 2);
    auto* child = written.createNewChildElement ("LINK");
    child->setAttribute ("param", juce::CharPointer_UTF8 ("a \"quoted\" <name> & more, \xc3\xa9"));
    child->setAttribute ("min", 0.25);
    written.createNewChildElement ("NOTES")->addTextElement ("some text");

    juce::String why;
    const auto back = oska::xml::parse (written.toString(), why);
    ASSERT_NE (back, nullptr) << why;
    EXPECT_TRUE (back->isEquivalentTo (&written, false));

    // Order of mixed children, CDATA, character references, comments and blanks between elements.
    const auto mixed = oska::xml::parse (juce::String (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment -->\n<r>\n  <a/>one<b x='&#65;&amp;&lt;'/>"
        "<![CDATA[<two>]]><c/>\n</r>\n"), why);
    ASSERT_NE (mixed, nullptr) << why;
    ASSERT_EQ (mixed->getNumChildElements(), 5);
    EXPECT_EQ (mixed->getChildElement (0)->getTagName(), "a");
    EXPECT_EQ (mixed->getChildElement (1)->getText(), "one");
    EXPECT_EQ (mixed->getChildElement (2)->getStringAttribute ("x"), "A&<");
    EXPECT_EQ (mixed->getChildElement (3)->getText(), "<two>");
    EXPECT_EQ (mixed->getChildElement (4)->getTagName(), "c");

    // A wide element within the limits keeps every child in order.
    const auto wide = oska::xml::parse ("<a>" + repeat ("<b/>", 100000) + "<last/></a>", why);
    ASSERT_NE (wide, nullptr) << why;
    EXPECT_EQ (wide->getNumChildElements(), 100001);
    EXPECT_EQ (wide->getChildElement (100000)->getTagName(), "last");

    // UTF-16 with its byte order mark.
    juce::MemoryOutputStream utf16;
    utf16.writeByte ((char) 0xff);
    utf16.writeByte ((char) 0xfe);
    // The text outlives the loop: its UTF-16 form lives in the string's own memory.
    const auto text = juce::String::fromUTF8 ("<a x=\"\xc3\xa9\"/>");
    for (auto p = text.toUTF16(); ! p.isEmpty(); ++p)
        utf16.writeShort ((short) *p);
    const auto wider = oska::xml::parse (utf16.getData(), utf16.getDataSize(), why);
    ASSERT_NE (wider, nullptr) << why;
    EXPECT_EQ (wider->getStringAttribute ("x"), juce::String::fromUTF8 ("\xc3\xa9"));
}

// Text of a document from outside (a value tree holds none) is left out at every depth;
// the elements and attributes around it are kept as the framework's own reading keeps them.
TEST (SafeXml, AValueTreeLeavesTheTextOut)
{
    juce::String why;
    const auto xml = oska::xml::parse (juce::String ("<MAP v=\"2\">top<LINK a=\"1\">inner<X/>more</LINK><![CDATA[c]]><LINK b=\"x\"/></MAP>"), why);
    ASSERT_NE (xml, nullptr) << why;
    const auto tree = oska::xml::toValueTree (*xml);
    ASSERT_TRUE (tree.hasType ("MAP"));
    EXPECT_EQ ((int) tree.getProperty ("v"), 2);
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getProperty ("a").toString(), "1");
    ASSERT_EQ (tree.getChild (0).getNumChildren(), 1);
    EXPECT_TRUE (tree.getChild (0).getChild (0).hasType ("X"));
    EXPECT_EQ (tree.getChild (1).getProperty ("b").toString(), "x");

    const std::unique_ptr<juce::XmlElement> alone (juce::XmlElement::createTextElement ("alone"));
    EXPECT_FALSE (oska::xml::toValueTree (*alone).isValid());
}

// Found by fuzzing: UTF-16 without a byte order mark whose element name expat takes from
// UTF-16 but not from the UTF-8 the instrument writes; such a file could never be read
// back after a save, so it is refused at once.
TEST (SafeXml, NamesMustReadBackFromUtf8)
{
    const unsigned char utf16Name[] = { 0x3c, 0x00, 0xaa, 0x00, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03,
                                        0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x2f, 0x00, 0x3e, 0x00 };
    juce::String why;
    EXPECT_EQ (oska::xml::parse (utf16Name, sizeof (utf16Name), why), nullptr);
    EXPECT_EQ (why, "NOT READABLE XML");

    // The same document with an ASCII name reads, and so does its written form.
    const unsigned char utf16Ascii[] = { 0x3c, 0x00, 0x61, 0x00, 0x20, 0x00, 0x62, 0x00, 0x3d, 0x00, 0x27, 0x00,
                                         0xaa, 0x00, 0x27, 0x00, 0x2f, 0x00, 0x3e, 0x00 };
    const auto read = oska::xml::parse (utf16Ascii, sizeof (utf16Ascii), why);
    ASSERT_NE (read, nullptr) << why;
    EXPECT_EQ (read->getStringAttribute ("b"), juce::String::fromUTF8 ("\xc2\xaa"));
    EXPECT_NE (oska::xml::parse (read->toString(), why), nullptr) << why;
}

// A "base64:" attribute becomes binary data in a value tree, sized by the number before
// its dot before anything is read: a size its data can't fill is refused (2000000000 would
// take 2 GB, a negative one all of the address space); what the framework writes reads.
TEST (SafeXml, Base64AttributesMustHoldTheSizeTheyClaim)
{
    juce::String why;
    for (const char* text : { "<a base64:x=\"2000000000.\"/>", "<a base64:x=\"-1.AAAA\"/>",
                              "<a base64:x=\"99999999999.AAAA\"/>", "<a base64:x=\"4.A\"/>", "<a base64:x=\"AAAA\"/>" })
    {
        EXPECT_EQ (oska::xml::parse (juce::String (text), why), nullptr) << text;
        EXPECT_EQ (why, "NOT READABLE XML") << text;
    }

    juce::ValueTree tree ("STATE");
    const char bytes[] = { 1, 2, 3, 4, 5, 6, 7 };
    tree.setProperty ("blob", juce::var (juce::MemoryBlock (bytes, sizeof (bytes))), nullptr);
    const auto xml = oska::xml::parse (tree.createXml()->toString(), why);
    ASSERT_NE (xml, nullptr) << why;
    const auto read = juce::ValueTree::fromXml (*xml);
    const auto* back = read.getProperty ("blob").getBinaryData();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (*back, juce::MemoryBlock (bytes, sizeof (bytes)));
}

TEST (SafeXml, LimitsAreTheCallersToChoose)
{
    oska::xml::Limits tight;
    tight.maxDepth = 3;
    tight.maxElements = 4;
    tight.maxAttributesPerElement = 1;
    tight.maxBytes = 64;

    juce::String why;
    EXPECT_NE (oska::xml::parse (nested (3), why, tight), nullptr);
    EXPECT_EQ (oska::xml::parse (nested (4), why, tight), nullptr);
    EXPECT_EQ (why, "TOO DEEP");
    EXPECT_NE (oska::xml::parse (juce::String ("<a><b/><b/><b/></a>"), why, tight), nullptr);
    EXPECT_EQ (oska::xml::parse (juce::String ("<a><b/><b/><b/>x</a>"), why, tight), nullptr) << "a text node counts";
    EXPECT_EQ (why, "TOO MANY ELEMENTS");
    EXPECT_EQ (oska::xml::parse (juce::String ("<a x='1' y='2'/>"), why, tight), nullptr);
    EXPECT_EQ (why, "TOO MANY ATTRIBUTES");
    EXPECT_EQ (oska::xml::parse ("<a>" + repeat ("x", 64) + "</a>", why, tight), nullptr);
    EXPECT_EQ (why, "TOO LARGE");
}

// Only regular files are read, and a FIFO never blocks the reader.
TEST (SafeXml, FilesAreReadOnlyWhenRegularAndSmallEnough)
{
    const auto folder = juce::File::createTempFile ("xml-files");
    ASSERT_TRUE (folder.createDirectory());

    const auto good = folder.getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithText ("<a b=\"c\"/>"));
    const auto big = folder.getChildFile ("big.xml");
    ASSERT_TRUE (big.replaceWithText ("<a>" + repeat ("x", 2000) + "</a>"));
    const auto fifo = folder.getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    oska::xml::Limits small;
    small.maxBytes = 1000;

    struct Case { juce::File file; const char* why; };
    const std::vector<Case> cases {
        { good, "" },
        { big, "TOO LARGE" },
        { fifo, "NOT A FILE" },
        { folder, "NOT A FILE" },
        { folder.getChildFile ("missing.xml"), "NOT A FILE" },
        { good.getChildFile ("below a file"), "NOT A FILE" },
    };

    for (const auto& c : cases)
    {
        juce::String why;
        const auto xml = oska::xml::read (c.file, why, small);
        EXPECT_EQ (why, c.why) << c.file.getFileName();
        EXPECT_EQ (xml != nullptr, juce::String (c.why).isEmpty()) << c.file.getFileName();
    }

    EXPECT_TRUE (big.existsAsFile()) << "a refused file is left as it was";
    folder.deleteRecursively();
}
