/*
 * Pins down the behaviour of small Platform functions that work on the caller's own memory:
 * clearing bytes, counting atomically, changing case in place and appending host addresses to a
 * list. The tests compare the whole buffer or list afterwards, so a write outside the given range
 * or a dropped entry shows up as well as a wrong result.
 */
#include "platform/win/CharCase.h"
#include "platform/win/Memory.h"
#include "platform/win/Network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <string>
#include <thread>
#include <vector>

using testing::StrEq;
using testing::ThrowsMessage;

TEST(MemoryTest, ZeroMemoryCheckedClearsOrRefusesNull)
{
    char bytes[] = "abcdef";
    // Starts one byte in and stops before the end, so the kept a, e and f show that neither side
    // of the range is touched.
    Platform::ZeroMemoryChecked(bytes + 1, 3);
    // Both strings get an explicit length, as the zero bytes would otherwise end them after the a.
    EXPECT_EQ(std::string(bytes, 6), std::string("a\0\0\0ef", 6));
    EXPECT_THAT([] { Platform::ZeroMemoryChecked(nullptr, 1); },
        ThrowsMessage<std::runtime_error>(StrEq("<ZeroMemory> : null address passed")));
}

TEST(MemoryTest, AtomicIncrementLosesNoCountAcrossThreads)
{
    int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&counter] {
            for (int i = 0; i < 20000; ++i)
                Platform::AtomicIncrement(&counter);
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads of 20000 increments each; an increment that was not atomic could lose some. The
    // call returns the new value, so the next one gives 80001.
    EXPECT_EQ(counter, 80000);
    EXPECT_EQ(Platform::AtomicIncrement(&counter), 80001);
}

TEST(CharCaseTest, ChangesCaseInPlaceWithoutChangingTheLength)
{
    struct Case {
        std::u16string text, lower, upper;
    };
    const Case wide[] = {
        { u"Hello, World 42", u"hello, world 42", u"HELLO, WORLD 42" },
        { u"ÄÖÜ Straße Привет", u"äöü straße привет", u"ÄÖÜ STRAßE ПРИВЕТ" }, // ß has no one-character upper case
        { u"\U00010400x", u"\U00010428x", u"\U00010400X" }, // Deseret, outside the BMP
    };
    for (const auto& c : wide) {
        std::u16string text = c.text;
        // Lengths count UTF-16 units, not characters: the Deseret text has three, a surrogate pair
        // and the x. The call returns the number of units it processed.
        EXPECT_EQ(Platform::CharLowerBuffW(text.data(), static_cast<uint32_t>(text.size())), text.size());
        EXPECT_EQ(text, c.lower);
        text = c.text;
        Platform::CharUpperBuffW(text.data(), static_cast<uint32_t>(text.size()));
        EXPECT_EQ(text, c.upper);
    }
    struct NarrowCase {
        std::string text, lower, upper;
    };
    // UTF-8 texts, with lengths in bytes. The literals are split after \xFF because a hex escape
    // would take the following b as another digit.
    const NarrowCase narrow[] = {
        { "0xAbC", "0xabc", "0XABC" }, { "\xC3\x84pfel \xD0\x96", "\xC3\xA4pfel \xD0\xB6", "\xC3\x84PFEL \xD0\x96" }, // Äpfel Ж
        { "a\xFF"
          "b\xC3",
            "a\xFF"
            "b\xC3",
            "A\xFF"
            "B\xC3" }, // malformed bytes stay
        { "\xC4\xB0i", "\xC4\xB0i", "\xC4\xB0I" }, // İ lowers to the one-byte i, so it stays
    };
    for (const auto& c : narrow) {
        std::string text = c.text;
        EXPECT_EQ(Platform::CharLowerBuffA(text.data(), static_cast<uint32_t>(text.size())), text.size());
        EXPECT_EQ(text, c.lower);
        text = c.text;
        Platform::CharUpperBuffA(text.data(), static_cast<uint32_t>(text.size()));
        EXPECT_EQ(text, c.upper);
    }
    std::u16string part = u"ABCD";
    Platform::CharLowerBuffW(part.data(), 2);
    EXPECT_EQ(part, u"abCD") << "only the given length changes";
}

TEST(NetworkTest, LocalHostAddressesAreDottedIPv4)
{
    std::vector<std::string> addresses { "kept" };
    Platform::GetLocalHostAddresses(addresses);
    ASSERT_GE(addresses.size(), 2u);
    EXPECT_EQ(addresses.front(), "kept") << "addresses are appended";
    // Starts at 1 to pass over the kept entry, which is no address.
    for (size_t i = 1; i < addresses.size(); ++i) {
        in_addr parsed {};
        EXPECT_EQ(::inet_pton(AF_INET, addresses[i].c_str(), &parsed), 1) << addresses[i];
    }
}
