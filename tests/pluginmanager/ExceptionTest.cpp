/*
 * Pins down the status block that carries plug-in errors: a code and three UTF-16 fields of 1024
 * units, each ending in a zero and filled with zeros behind its text. An exception holds one such
 * block; the derived exceptions start with fixed texts, and setters replace one field at a time.
 * Tests look at the raw units as well as the texts, because text left behind a terminator would
 * not show when the field is read as a string.
 */
#include "pluginmanager/contract/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using PluginManager::Status;

namespace {

// Looks at every unit instead of stopping at the first zero, so leftovers behind a terminator are
// found.
bool AllZero(const char16_t* field, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (field[i] != u'\0') {
            return false;
        }
    }
    return true;
}

// The members follow the argument order of Set(), so a braced list reads like the call it checks.
struct ExpectedStatus {
    int32_t code;
    std::u16string error;
    std::u16string action;
    std::u16string advice;
};

void ExpectStatus(const Status& status, const ExpectedStatus& expected)
{
    EXPECT_EQ(status.code, expected.code);
    EXPECT_EQ(status.GetError(), expected.error);
    EXPECT_EQ(status.GetAction(), expected.action);
    EXPECT_EQ(status.GetAdvice(), expected.advice);
}

} // namespace

TEST(StatusTest, DefaultIsSuccessfulWithAllTextBytesZero)
{
    // Fill the memory first, so that zeros can only come from the constructor.
    alignas(Status) unsigned char storage[sizeof(Status)];
    std::memset(storage, 0xAB, sizeof(storage));
    const Status* status = new (storage) Status();
    // Success is code 4, not 0; 0 goes with the parsing failures.
    EXPECT_EQ(status->code, 4);
    EXPECT_TRUE(AllZero(status->error, 1024));
    EXPECT_TRUE(AllZero(status->action, 1024));
    EXPECT_TRUE(AllZero(status->advice, 1024));
    // Placement new has no matching delete, so the destructor is called by hand.
    status->~Status();
}

TEST(StatusTest, SetStoresCodeAndTexts)
{
    Status status;
    status.Set(3, u"Plugin.Error.IOError", u"Plugin.Action.Acquisition", u"None");
    ExpectStatus(status, { 3, u"Plugin.Error.IOError", u"Plugin.Action.Acquisition", u"None" });
}

TEST(StatusTest, TextLongerThanFieldIsCutAndTerminated)
{
    Status status;
    // Of 5000 units, 1023 stay and the last place holds the terminator. The action field is
    // checked too, since an overlong error must not run into it.
    status.Set(0, std::u16string(5000, u'x'), u"", u"");
    EXPECT_EQ(status.GetError(), std::u16string(1023, u'x'));
    EXPECT_EQ(status.error[1023], u'\0');
    EXPECT_TRUE(AllZero(status.action, 1024));
}

TEST(StatusTest, CutNeverSplitsASurrogatePair)
{
    // 1022 letters and one character outside the BMP: the pair would need units 1022 and 1023.
    const std::u16string text = std::u16string(1022, u'a') + u"\U0001F600";
    Status status;
    status.Set(0, text, u"", u"");
    // Unit 1023 belongs to the terminator, so only half of the pair would fit; both halves are
    // dropped and 1022 letters remain.
    EXPECT_EQ(status.GetError(), std::u16string(1022, u'a'));
}

TEST(StatusTest, TextStopsAtEmbeddedNul)
{
    Status status;
    // The length is passed because the constructor would otherwise stop at the NUL itself and the
    // test would never hand over "cd".
    status.Set(0, std::u16string(u"ab\0cd", 5), u"", u"");
    EXPECT_EQ(status.GetError(), u"ab");
    EXPECT_TRUE(AllZero(status.error + 2, 1022));
}

TEST(ExceptionTest, DerivedExceptionsCarryTheirFixedStatus)
{
    ExpectStatus(PluginManager::AbortException().GetStatus(),
        { 1, u"Acquisition has been aborted", u"Plugin.Action.Acquisition", u"None" });
    ExpectStatus(PluginManager::BrokenConnect().GetStatus(),
        { 3, u"Plugin.Error.ConnectionBroken", u"Plugin.Action.Acquisition", u"Plugin.Advice.CheckConnection" });
    // The narrow message is kept beside the status: the error field holds the fixed key and not
    // this text.
    const PluginManager::IOException io("Not Enough Disk Space");
    ExpectStatus(io.GetStatus(), { 3, u"Plugin.Error.IOError", u"Plugin.Action.SavingData", u"Plugin.Advice.CheckFreeSpace" });
    EXPECT_EQ(io.GetMessage(), "Not Enough Disk Space");
}

TEST(ExceptionTest, ConstructorTakesCodeErrorActionAdviceInOrder)
{
    const PluginManager::Exception error(0, u"Wrong Month 13", u"Plugin.Action.Parsing", u"Plugin.Advice.SendLogs");
    ExpectStatus(error.GetStatus(), { 0, u"Wrong Month 13", u"Plugin.Action.Parsing", u"Plugin.Advice.SendLogs" });
    EXPECT_EQ(error.GetError(), u"Wrong Month 13");
    EXPECT_EQ(error.GetAction(), u"Plugin.Action.Parsing");
    EXPECT_EQ(error.GetAdvice(), u"Plugin.Advice.SendLogs");
}

TEST(ExceptionTest, DiskFullRewritesOnlyTheAction)
{
    PluginManager::IOException error("Not Enough Disk Space");
    error.SetAction(u"Plugin.Action.WriteDatabase");
    ExpectStatus(
        error.GetStatus(), { 3, u"Plugin.Error.IOError", u"Plugin.Action.WriteDatabase", u"Plugin.Advice.CheckFreeSpace" });
}

TEST(ExceptionTest, ShorterTextOverLongerReadsBackShorter)
{
    PluginManager::Exception error(3, u"a rather long error text", u"", u"");
    error.SetError(u"short");
    error.SetAdvice(u"Plugin.Advice.CheckConnection");
    error.SetAdvice(u"None");
    EXPECT_EQ(error.GetError(), u"short");
    EXPECT_EQ(error.GetAdvice(), u"None");
    // "short" takes 5 units, so the other 1019 of 1024 must be zero, with nothing left of the
    // longer text.
    EXPECT_TRUE(AllZero(error.GetStatus().error + 5, 1019));
}

TEST(ExceptionTest, CopiesCarryByteIdenticalStatus)
{
    PluginManager::IOException io("Not Enough Disk Space");
    io.SetAction(u"Plugin.Action.WriteDatabase");
    const PluginManager::AbortException abort;
    const PluginManager::BrokenConnect broken;
    const PluginManager::Exception plain(9, u"e", u"a", u"d");

    // The second of each pair is the base type, so copies of derived exceptions are cut down to
    // it; the status has to survive that.
    const std::vector<std::pair<const PluginManager::Exception*, PluginManager::Exception>> copies = {
        { &io, PluginManager::IOException(io) },
        { &abort, PluginManager::AbortException(abort) },
        { &broken, PluginManager::BrokenConnect(broken) },
        { &plain, PluginManager::Exception(plain) },
    };
    for (const auto& [original, copy] : copies) {
        // Comparing bytes also covers the units behind each terminator, which GetError() and the
        // like would not show.
        EXPECT_EQ(std::memcmp(&original->GetStatus(), &copy.GetStatus(), sizeof(Status)), 0);
    }
    // The message is not part of the status, so it is checked on a copy that keeps the derived
    // type.
    EXPECT_EQ(PluginManager::IOException(io).GetMessage(), "Not Enough Disk Space");
}
