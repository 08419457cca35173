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

TEST(Text, XmlEncodeEscapesAllFiveAndNeverCutsAnEntity) {
  EXPECT_EQ(xml_encode("\"q\" & 's' <t>"), "&quot;q&quot; &amp; &apos;s&apos; &lt;t&gt;");
  EXPECT_EQ(xml_encode(std::string(3000, 'x')).size(), 2047u);
  // 2,045 plain characters then '&': the entity does not fit and is left out whole.
  std::string s(2045, 'x');
  s += "&y";
  EXPECT_EQ(xml_encode(s), std::string(2045, 'x'));
  EXPECT_EQ(xml_encode("a&b", 4), "a");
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
      {stripLF, "line\r\n", "line"},
      {stripLF, "line\n", "line"},
      {stripLF, "\n", ""},
      {stripLF, "", ""},
      {stripLF, "a\rb", "a"},  // a CR second to last ends the line
      {StripCommas, "a,b,,c", "a b  c"},
  };
  for (const Case& c : cases) {
    char buf[64];
    strcpy(buf, c.in);
    EXPECT_STREQ(c.fn(buf), c.want) << "input [" << c.in << "]";
  }
  EXPECT_EQ(Lefttrim(nullptr), nullptr);
  EXPECT_EQ(Rtrim(nullptr), nullptr);
  char mixed[] = "MiXeD_9";
  EXPECT_STREQ(ChangeCase(mixed, 1), "MIXED_9");
  EXPECT_STREQ(ChangeCase(mixed, 0), "mixed_9");
}

TEST(Text, DaysHoursMinutesSeconds) {
  EXPECT_EQ(dhms(86400 + 3600 + 60 + 1.9), "1:01:01:01");
  EXPECT_EQ(dhms(0.001), "0:00:00:00");
  EXPECT_EQ(dhms(59.99), "0:00:00:59");
  EXPECT_EQ(IntAscii(-42), "-42");
}

}  // namespace
