// The property-list reader under our particle files: values of every kind,
// the XML details real files carry, and clear errors for broken documents.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/PropertyList.h"

using eng::parsePropertyList;
using eng::PlistValue;

namespace {

// Returns a value, so it has to use EXPECT: the ASSERT macros work only in functions returning
// void. After a failure the caller gets a value of kind None and its own checks fail as well.
PlistValue parseOk(const std::string& xml) {
    PlistValue v;
    std::string error;
    EXPECT_TRUE(parsePropertyList(xml, v, error)) << error;
    return v;
}

}  // namespace

TEST(PropertyList, ReadsEveryValueKindInADict) {
    // Besides the kinds, this covers blanks around a number, an exponent (-2.5e1 is -25), named
    // entities, and character references in decimal and hex: &#65; is A and &#x42; is B.
    const PlistValue d = parseOk(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <key>r</key><real> -2.5e1 </real>\n"
        "  <key>i</key><integer>-7</integer>\n"
        "  <key>t</key><true/>\n"
        "  <key>f</key><false/>\n"
        "  <key>s</key><string>a &lt;b&gt; &amp; &quot;c&quot; &#65;&#x42;</string>\n"
        "  <key>empty</key><string/>\n"
        "  <!-- a comment between entries -->\n"
        "  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>\n"
        "</dict></plist>\n");
    // Has to stop the test on failure, because the results of find are dereferenced below without
    // a null check.
    ASSERT_TRUE(d.isDict());
    EXPECT_DOUBLE_EQ(d.number("r", 0), -25.0);
    EXPECT_EQ(d.find("r")->kind(), PlistValue::Kind::Real);
    EXPECT_DOUBLE_EQ(d.number("i", 0), -7.0);
    EXPECT_EQ(d.find("i")->kind(), PlistValue::Kind::Integer);
    EXPECT_DOUBLE_EQ(d.number("t", 0), 1.0);
    // The fallback of 5 tells a false that was read as 0 from a key that was not found.
    EXPECT_DOUBLE_EQ(d.number("f", 5), 0.0);
    EXPECT_EQ(d.string("s"), "a <b> & \"c\" AB");
    EXPECT_TRUE(d.has("empty"));
    // An element that is present but empty wins over the fallback; "x" would mean the key was
    // treated as missing.
    EXPECT_EQ(d.string("empty", "x"), "");
    const PlistValue* list = d.find("list");
    ASSERT_NE(list, nullptr);
    // Guards the indexing below, which does no range check of its own.
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_DOUBLE_EQ(list->items()[0].asNumber(), 1.0);
    EXPECT_EQ(list->items()[1].string("k"), "v");
}

TEST(PropertyList, MissingKeysAndNonNumbersGiveTheFallback) {
    const PlistValue d = parseOk(
        "<plist><dict><key>name</key><string>spark.png</string>"
        "<key>n</key><string> 12.5 </string></dict></plist>");
    EXPECT_DOUBLE_EQ(d.number("absent", 3.0), 3.0);
    EXPECT_DOUBLE_EQ(d.number("name", 4.0), 4.0);  // text that is no number
    EXPECT_DOUBLE_EQ(d.number("n", 0.0), 12.5);    // a number written as a string
    EXPECT_EQ(d.string("absent", "fallback"), "fallback");
}

TEST(PropertyList, ABareDictWithoutThePlistWrapperIsAccepted) {
    // The root value is the dict itself here, just as when a plist element surrounds it.
    const PlistValue d = parseOk("<dict><key>a</key><integer>2</integer></dict>");
    EXPECT_DOUBLE_EQ(d.number("a", 0), 2.0);
}

TEST(PropertyList, ALaterDuplicateKeyWins) {
    const PlistValue d = parseOk(
        "<plist><dict><key>a</key><integer>1</integer>"
        "<key>a</key><integer>2</integer></dict></plist>");
    EXPECT_DOUBLE_EQ(d.number("a", 0), 2.0);
}

TEST(PropertyList, BrokenDocumentsFailWithTheLineAndReason) {
    // `expectInError` needs to be only a part of the message, so wording around it may change.
    // `name` labels the case in a failure.
    struct Case {
        const char* name;
        const char* xml;
        const char* expectInError;
    };
    const Case cases[] = {
        {"empty", "", "line 1"},
        {"truncated", "<plist>\n<dict>\n<key>a</key><real>", "line 3"},
        {"bad real", "<plist><dict><key>a</key><real>abc</real></dict></plist>", "not a number"},
        {"bad integer", "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>", "whole number"},
        {"value without key", "<plist><dict><real>1</real></dict></plist>", "<key>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "value for key \"a\""},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>", "<float>"},
        {"mismatched close", "<plist><dict><key>a</key><string>x</real></dict></plist>", "mismatch"},
        {"unknown entity", "<plist><string>&nbsp;</string></plist>", "entity"},
        {"trailing text", "<plist><dict/></plist>junk", "after the end"},
        {"plain text", "duration = 1", "line 1"},
    };
    for (const Case& c : cases) {
        // Starts out holding a value, so the check for None proves that a failed parse clears its
        // output and does not leave an old result behind.
        PlistValue v = PlistValue::makeInteger(9);
        std::string error;
        EXPECT_FALSE(parsePropertyList(c.xml, v, error)) << c.name;
        EXPECT_NE(error.find(c.expectInError), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(v.kind(), PlistValue::Kind::None) << c.name;
    }
}

// The first document lacks its closing tags and could be refused for that alone. The second is
// well formed, so its depth is the one thing wrong with it, and its error is the one checked.
TEST(PropertyList, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
    std::string open;
    std::string close;
    for (int i = 0; i < 100000; ++i) {
        open += "<array>";
        close += "</array>";
    }
    PlistValue v;
    std::string error;
    EXPECT_FALSE(parsePropertyList(open, v, error));  // cut short as well
    EXPECT_FALSE(parsePropertyList(open + close, v, error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
}
