// Escaping, trimming and number formatting helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core.h"

namespace {

TEST(Text, HtmlEscape) {
  EXPECT_EQ(HTML_esc("a<b & 'c'>"), "a&lt;b &amp; &apos;c&apos;&gt;");
  EXPECT_EQ(HTML_esc("say \"hi\""), "say \"hi\"");
  EXPECT_EQ(HTML_esc("say \"hi\"", true), "say &quot;hi&quot;");
  EXPECT_EQ(HTML_esc(""), "");
}

// Each line a field of its own, its line end kept after it: a CR LF stays
// outside the quotes, a lone CR inside them.
TEST(Text, CsvLinesKeepTheirLineEnds) {
  EXPECT_EQ(CsvLines("a,b\r\nplain\r\nsay \"x\"\n\r\nlast"),
            "\"a,b\"\r\nplain\r\n\"say \"\"x\"\"\"\n\r\nlast");
  EXPECT_EQ(CsvLines("cr\ronly\n"), "\"cr\ronly\"\n");
  EXPECT_EQ(CsvLines(""), "");
}

TEST(Text, XmlEncodeEscapesAllFiveAndNeverCutsAnEntity) {
  EXPECT_EQ(xml_encode("\"q\" & 's' <t>"), "&quot;q&quot; &amp; &apos;s&apos; &lt;t&gt;");
  EXPECT_EQ(xml_encode(std::string(3000, 'x')).size(), 2047u);
  // 2,045 plain characters then '&': the entity does not fit and is left out whole.
  std::string s(2045, 'x');
  s += "&y";
  EXPECT_EQ(xml_encode(s), std::string(2045, 'x'));
  EXPECT_EQ(xml_encode("a&b", 4), "a");
}

// Bytes that XML forbids and bytes of no valid UTF-8 character never reach a
// page or a document as they are.
TEST(Text, ControlBytesAndInvalidUtf8) {
  struct Case {
    const char* in;
    const char* html;
    const char* xml;
  } cases[] = {
      {"a\001b\014c\037d", "a?b?c?d", "a?b?c?d"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {"caf\xe9.c", "caf\xe9.c", "caf&#xE9;.c"},
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},                 // valid UTF-8 kept
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80",
       "\xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc3", "\xc3", "&#xC3;"},                                   // cut sequence
      {"\xc0\xaf", "\xc0\xaf", "&#xC0;&#xAF;"},                    // overlong form
      {"\xed\xa0\x80", "\xed\xa0\x80", "&#xED;&#xA0;&#x80;"},     // surrogate
      {"\xef\xbf\xbf", "\xef\xbf\xbf", "&#xEF;&#xBF;&#xBF;"},     // U+FFFF
      {"\x7f\x80", "\x7f\x80", "\x7f&#x80;"},
      {"<\x01&\xff>", "&lt;?&amp;\xff&gt;", "&lt;?&amp;&#xFF;&gt;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HTML_esc(c.in), c.html) << "input [" << c.in << "]";
    EXPECT_EQ(xml_encode(c.in), c.xml) << "input [" << c.in << "]";
  }
  EXPECT_EQ(NoControlBytes("<b>\x01x\x0b</b>\xe9"), "<b>?x?</b>\xe9");
}

TEST(Text, BoundedOutputKeepsCharactersAndReferencesWhole) {
  // A two-byte character or a character reference that does not fit is left
  // out whole.
  EXPECT_EQ(xml_encode("ab\xc3\xa9", 3), "ab");
  EXPECT_EQ(xml_encode("ab\xe9", 7), "ab");
  EXPECT_EQ(xml_encode("ab\xe9", 8), "ab&#xE9;");
  EXPECT_EQ(HTML_esc("ab'c", false, 5), "ab");
  EXPECT_EQ(HTML_esc("ab'c", false, 8), "ab&apos;");
  EXPECT_EQ(HTML_esc("abc\x02", false, 3), "abc");
}

TEST(Text, XmlTagEncode) {
  EXPECT_EQ(xml_tag_encode("File Name/Path<1>"), "file_name_path_1_");
  EXPECT_EQ(xml_tag_encode("A\"B&C'D"), "a_b_c_d");
  EXPECT_EQ(xml_tag_encode("\xC4X"), "\xC4x");  // bytes above 0x7F pass through
}

TEST(Text, TrimsAndCleaners) {
  struct Case {
    char* (*fn)(char*);
    const char* in;
    const char* want;
  } cases[] = {
      {Lefttrim, " \t x y ", "x y "},
      {Lefttrim, "", ""},
      {Rtrim, "abc \t\r\n", "abc"},
      {Rtrim, " ", " "},
      {Rtrim, "\n", "\n"},
      {StripCommas, "a,b,,c", "a b  c"},
  };
  for (const Case& c : cases) {
    char buf[64];
    strcpy(buf, c.in);
    EXPECT_STREQ(c.fn(buf), c.want) << "input [" << c.in << "]";
  }
  EXPECT_EQ(Lefttrim(nullptr), nullptr);
  EXPECT_EQ(Rtrim(nullptr), nullptr);
}

TEST(Text, DaysHoursMinutesSeconds) {
  EXPECT_EQ(dhms(86400 + 3600 + 60 + 1.9), "1:01:01:01");
  EXPECT_EQ(dhms(0.001), "0:00:00:00");
  EXPECT_EQ(dhms(59.99), "0:00:00:59");
}

}  // namespace
