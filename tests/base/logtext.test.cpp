// Quoting outside text in log lines: one line, no terminal escapes, a short
// prefix of a long word.
#include <gtest/gtest.h>

#include <string>

#include "plenko/base/internal/logtext.h"

using plenko::quotableText;

TEST(LogText, EscapesControlBytesAndBackslashesAndKeepsTheRest)
{
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"bird_1.png", "bird_1.png"},           {"a\nb", "a\\x0ab"},
        {"\x1b[31mred", "\\x1b[31mred"},        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\there\x7f", "tab\\x09here\\x7f"}, {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotableText(c.text), c.quoted) << c.quoted;
}

TEST(LogText, ALongWordIsCutToItsPrefixOnAWholeCharacter)
{
    EXPECT_EQ(quotableText(std::string(10 * 1024 * 1024, 'w'), 8), "wwwwwwww... (10485760 bytes)");
    // The limit falls inside the two bytes of the e-acute: the cut moves back.
    EXPECT_EQ(quotableText("abcdefg\xc3\xa9xyz", 8), "abcdefg... (12 bytes)");
    EXPECT_EQ(quotableText("exactly8", 8), "exactly8");
}
