/*
 * Parses texts of key=value words into a list and checks which pairs come out, how they are looked
 * up and that a new Parse replaces the pairs of the one before.
 */
#include "base/TKeyValueList.h"

#include <gtest/gtest.h>

namespace {

TEST(TKeyValueListTest, ParsesPairsAndSkipsWordsWithoutKey)
{
    TKeyValueList list;
    // The second word has only a blank before its "=", so its trimmed key is empty, and the third
    // has no "="; one pair remains. The blank after the first "=" stays in the value.
    list.Parse("a = 1\r\n = 2\r\nb");
    ASSERT_EQ(list.Num(), 1);
    EXPECT_STREQ(list[0].key.c_str(), "a");
    EXPECT_STREQ(list[0].value.c_str(), " 1");
    EXPECT_STREQ(list.Get("a").c_str(), " 1");
    EXPECT_STREQ(list.Get("b").c_str(), "");
    DString value("untouched");
    EXPECT_FALSE(list.Get("b", value));
    EXPECT_STREQ(value.c_str(), "untouched");
    EXPECT_FALSE(list.Get("", value));
}

TEST(TKeyValueListTest, WordsAndKeysFollowTheSeparatorsAndTrimRules)
{
    struct Case {
        const char* text;
        const char* seps;
        const char* key;
        const char* expected;  // null: absent
    };
    // A null separator list means the default, CR and LF.
    const Case cases[] = {
        {"k=v1\nk=v2", nullptr, "k", "v1"},                    // the first of two equal keys
        {"\tcity\t =Bern ;postcode=3000", ";", "city", "Bern "},  // tabs and blanks trimmed off the key only
        {"\tcity\t =Bern ;postcode=3000", ";", "postcode", "3000"},
        {"country=CH;city=Bern\r\nstreet=Main", ";\r\n", "street", "Main"},
        {"noequals\r\n=value", nullptr, "noequals", nullptr},
        {"x=\r\n", nullptr, "x", ""},                          // an empty value is a value
        {"SN=12=34", nullptr, "SN", "12=34"},                  // split at the first "="
        {"Key=1", nullptr, "key", nullptr},                    // keys compare exactly
        {"a=1;b=2", nullptr, "a", "1;b=2"},                    // only CR and LF split by default
        {"", nullptr, "a", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TKeyValueList list;
        list.Parse(c.text, c.seps);
        // A start value that no case expects tells an absent key, which leaves it alone, from a
        // key with an empty value.
        DString value("none");
        EXPECT_EQ(list.Get(c.key, value), c.expected != nullptr);
        EXPECT_STREQ(value.c_str(), c.expected ? c.expected : "none");
    }
}

TEST(TKeyValueListTest, ParsingReplacesThePairs)
{
    TKeyValueList list;
    list.Parse("version=1\nuser=me");
    ASSERT_EQ(list.Num(), 2);
    list.Parse("SN=42");
    ASSERT_EQ(list.Num(), 1);
    EXPECT_STREQ(list.Get("SN").c_str(), "42");
    EXPECT_STREQ(list.Get("user").c_str(), "");
    // A null text empties the list.
    list.Parse(nullptr);
    EXPECT_EQ(list.Num(), 0);
}

}  // namespace
