/*
 * Fixes the edge cases of the text helpers, the executable's folder and the scope-end action,
 * mostly as tables or lists of inputs with their exact results. Empty texts get the closest
 * attention, because the helpers treat them differently: an empty number is valid, an empty suffix
 * matches nothing, and splitting an empty text still gives one piece.
 */
#include "platform/utils/Strings.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/utils/PhoneNumbers.h"
#include "platform/utils/ScopedAction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace Utilities::Common;

TEST(PhoneNumbersTest, CharactersSymbolsAndStripping)
{
    EXPECT_EQ(GetPhoneNumberChars(), u"*+#wpnWPN0123456789()- ");
    // The same characters without the digits; these are what stripping removes.
    EXPECT_EQ(GetPhoneNumberSymbols(), u"*+#wpnWPN()- ");
    EXPECT_TRUE(IsPhoneNumberChar(u'w'));
    EXPECT_FALSE(IsPhoneNumberChar(u'x'));
    EXPECT_FALSE(IsPhoneNumberChar(u'\0'));
    EXPECT_TRUE(IsPhoneNumber(u"+1 (555) 123-4567"));
    EXPECT_TRUE(IsPhoneNumber(u"*31#p12W"));
    EXPECT_TRUE(IsPhoneNumber(u""));
    EXPECT_FALSE(IsPhoneNumber(u"+1 (555) 123-4567 x2"));
    std::u16string number = u"+1 (555) 123-4567";
    // Compares addresses: the text is edited in place and a reference to it comes back, not a
    // copy.
    EXPECT_EQ(&StripPhoneNumberSymbols(number), &number);
    EXPECT_EQ(number, u"15551234567");
    // The x is no phone character yet stays, while the w is a symbol and goes. Stripping therefore
    // does not turn any text into a valid number.
    std::u16string mixed = u"x1w2é";
    EXPECT_EQ(StripPhoneNumberSymbols(mixed), u"x12é") << "only the symbols go";
}

TEST(StringsTest, EndsWithNeedsTwoNonEmptyTexts)
{
    const std::tuple<std::u16string, std::u16string, bool> cases[] = {
        { u"case.kr", u".kr", true },
        { u"case.kr", u"case.kr", true },
        { u"case.kr", u".KR", false },
        { u"kr", u"case.kr", false },
        { u"case.kr", u"", false },
        { u"", u"", false },
    };
    for (const auto& [text, suffix, ends] : cases)
        EXPECT_EQ(EndsWith(text, suffix), ends);
}

TEST(StringsTest, SplitKeepsEmptyPieces)
{
    // A text with n separators gives n + 1 pieces, so "a,b," ends with an empty one. An empty
    // separator splits nothing and returns the text whole.
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        { "a,b,", ",", { "a", "b", "" } },
        { "", ",", { "" } },
        { ",", ",", { "", "" } },
        { "a,,b", ",", { "a", "", "b" } },
        { "one", ",", { "one" } },
        { "a::b::c", "::", { "a", "b", "c" } },
        { "a,b", "", { "a,b" } },
    };
    for (const auto& [text, separator, pieces] : cases)
        EXPECT_EQ(Split(text, separator), pieces) << '"' << text << "\" by \"" << separator << '"';
    EXPECT_EQ(Split(u"Ж;ы;", u";"), (std::vector<std::u16string> { u"Ж", u"ы", u"" }));
}

TEST(StringsTest, TextBeforeLastAndCaseCopies)
{
    EXPECT_EQ(TextBeforeLast("/opt/vkr/bin/app", '/'), "/opt/vkr/bin");
    // Without the separator the result is empty, not the whole text, so it cannot be told from
    // that of "/app".
    EXPECT_EQ(TextBeforeLast("app", '/'), "");
    EXPECT_EQ(TextBeforeLast("/app", '/'), "");
    EXPECT_EQ(ToLower(std::string("0xAB Ж")), "0xab ж");
    EXPECT_EQ(ToUpper(std::string("0xab ж")), "0XAB Ж");
    EXPECT_EQ(ToLower(u"ПРИВЕТ"), u"привет");
    EXPECT_EQ(ToUpper(u"ab"), u"AB");
    EXPECT_EQ(ToLower(std::string()), "");
    EXPECT_EQ(ToUpper(std::u16string()), u"");
}

TEST(StringsTest, ModuleFolderIsTheExecutablesFolder)
{
    // The expected path has no slash at its end, so callers add their own before a file name.
    EXPECT_EQ(GetModuleFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

TEST(ScopedActionTest, RunsOnceAtScopeEndAndSwallowsItsException)
{
    int runs = 0;
    {
        ScopedAction action([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_NO_THROW({
        ScopedAction action([&runs] {
            // Counts before it throws, so the 2 below shows that the action ran. An exception that
            // left a destructor would normally end the program, hence the swallowing.
            ++runs;
            throw std::runtime_error("restore failed");
        });
    });
    EXPECT_EQ(runs, 2);
}
