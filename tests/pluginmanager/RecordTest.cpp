/*
 * Checks how two records, InternalInfo and PluginInfo, keep their values and where their fields
 * lie in memory. Setters and getters are played against raw reads at fixed byte offsets, so a
 * moved field fails even while its getter and setter still agree. InternalInfo points to a
 * separate 1024-byte block and stores a length beside the pointer, which is why its tests dwell on
 * copying, limits and lengths written from outside. PluginInfo holds its texts inside the record,
 * so there a byte comparison is enough to check a copy.
 */
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using PluginManager::InternalInfo;
using PluginManager::PluginInfo;

namespace {

// Raw views of a record, as a plug-in that holds a pointer to it sees it.
int32_t& DataLengthOf(InternalInfo& info)
{
    return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&info) + 2064);
}

// Hands out the record's own block, not a copy. The offset assumes 8-byte pointers: the length
// ends at 2064 + 4 = 2068, and alignment moves the pointer to 2072.
uint8_t* DataBlockOf(InternalInfo& info)
{
    return *reinterpret_cast<uint8_t**>(reinterpret_cast<char*>(&info) + 2072);
}

bool AllZero(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(InternalInfoTest, DefaultRecord)
{
    InternalInfo info;
    EXPECT_TRUE(info.IsFullAcquired());
    EXPECT_EQ(info.GetPluginId(), 0);
    EXPECT_EQ(info.GetFeatureName(), u"");
    EXPECT_EQ(info.GetReserved()[0], 0);
    EXPECT_EQ(info.GetReserved()[1], 0);
    // A fresh record is not empty: it has length 1 and one zero byte of data.
    EXPECT_EQ(DataLengthOf(info), 1);
    EXPECT_EQ(info.GetData(), std::vector<uint8_t> { 0 });
    EXPECT_TRUE(AllZero(DataBlockOf(info), 1024));
}

TEST(InternalInfoTest, SetDataKeepsTheRestOfTheBlockZero)
{
    InternalInfo info;
    // Fills the whole block first, so that bytes left over from the longer data would show up.
    // After three new bytes the other 1024 - 3 = 1021 must be zero.
    info.SetData(std::vector<uint8_t>(1024, 0xEE));
    info.SetData({ 1, 2, 3 });
    EXPECT_EQ(DataLengthOf(info), 3);
    EXPECT_EQ(info.GetData(), (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_TRUE(AllZero(DataBlockOf(info) + 3, 1021));
}

TEST(InternalInfoTest, DataAtTheLimitsOfTheBlock)
{
    InternalInfo info;
    info.SetData({});
    EXPECT_TRUE(info.GetData().empty());
    info.SetData(std::vector<uint8_t>(1024, 7));
    EXPECT_EQ(info.GetData(), std::vector<uint8_t>(1024, 7));
    // One byte too many is refused before anything is written: the block still holds sevens
    // afterwards, not nines.
    EXPECT_THROW(info.SetData(std::vector<uint8_t>(1025, 9)), std::runtime_error);
    EXPECT_EQ(info.GetData(), std::vector<uint8_t>(1024, 7));
}

TEST(InternalInfoTest, CopiesOwnTheirBlocks)
{
    InternalInfo source;
    source.SetPluginId(37);
    source.SetFeatureName(u"Contacts");
    source.SetFullAcquired(false);
    source.SetReserved({ 5, -6 });
    source.SetData({ 1, 2, 3 });

    InternalInfo copy(source);
    InternalInfo assigned;
    assigned = source;
    for (InternalInfo* target : { &copy, &assigned }) {
        EXPECT_EQ(target->GetPluginId(), 37);
        EXPECT_EQ(target->GetFeatureName(), u"Contacts");
        EXPECT_FALSE(target->IsFullAcquired());
        EXPECT_EQ(target->GetReserved()[0], 5);
        EXPECT_EQ(target->GetReserved()[1], -6);
        EXPECT_EQ(target->GetData(), (std::vector<uint8_t> { 1, 2, 3 }));
        // Each record needs a block of its own; with a shared one, the SetData on copy below would
        // change source as well.
        EXPECT_NE(DataBlockOf(*target), DataBlockOf(source));
    }
    copy.SetData({ 9 });
    EXPECT_EQ(source.GetData(), (std::vector<uint8_t> { 1, 2, 3 }));
    // Self-assignment must keep the data, so the operator may not give up its own block before it
    // has read from it.
    assigned = assigned;
    EXPECT_EQ(assigned.GetData(), (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST(InternalInfoTest, LengthWrittenByAPluginNeverReadsPastTheBlock)
{
    // Under AddressSanitizer a read beyond the 1024-byte block fails the test.
    const struct {
        int32_t written;
        size_t readable;
    } cases[] = { { 5000, 1024 }, { 1025, 1024 }, { -1, 0 }, { -70000, 0 }, { 1024, 1024 }, { 0, 0 } };
    for (const auto& c : cases) {
        InternalInfo info;
        // Writes the length directly, past the check in SetData. Reading must then clamp it to
        // 0..1024: 5000 gives 1024 bytes and -1 gives none. Both ways of copying have to clamp as
        // well.
        DataLengthOf(info) = c.written;
        EXPECT_EQ(info.GetData().size(), c.readable) << c.written;
        const InternalInfo copy(info);
        InternalInfo assigned;
        assigned = info;
        EXPECT_EQ(copy.GetData().size(), c.readable) << c.written;
        EXPECT_EQ(assigned.GetData().size(), c.readable) << c.written;
    }
}

TEST(InternalInfoTest, FeatureNameLeavesNoTraceOfALongerOne)
{
    InternalInfo info;
    info.SetFeatureName(u"Call history");
    info.SetFeatureName(u"SMS");
    EXPECT_EQ(info.GetFeatureName(), u"SMS");
    const auto* name = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(&info) + 12);
    // Starts behind the three letters of "SMS". Writing just the new text and its terminator would
    // leave " history" from index 4 on.
    for (int i = 3; i < 1024; ++i) {
        ASSERT_EQ(name[i], u'\0') << i;
    }
    // The field has 1024 units and the last is kept for the terminator, so 2000 characters are cut
    // to 1023.
    info.SetFeatureName(std::u16string(2000, u'n'));
    EXPECT_EQ(info.GetFeatureName(), std::u16string(1023, u'n'));
}

TEST(InternalInfoTest, AnyNonZeroFlagCountsAsFull)
{
    InternalInfo info;
    info.SetFullAcquired(false);
    EXPECT_FALSE(info.IsFullAcquired());
    *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&info) + 8) = -5;
    // The raw flag is now -5, so the getter has to test for non-zero and not compare with 1.
    EXPECT_TRUE(info.IsFullAcquired());
}

TEST(PluginInfoTest, DefaultRecord)
{
    PluginInfo info;
    EXPECT_TRUE(info.GetFlag());
    EXPECT_EQ(info.GetId(), 0);
    EXPECT_EQ(info.GetValue1(), 0);
    EXPECT_EQ(info.GetValue2(), 0);
    EXPECT_EQ(info.GetVersionMajor(), 0);
    EXPECT_EQ(info.GetVersionMinor(), 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(bytes + 20), 1);
    // Four texts of 1024 two-byte units make 4 * 2048 = 8192 bytes, starting right after the six
    // integers (6 * 4 = 24).
    EXPECT_TRUE(AllZero(bytes + 24, 8192));
}

TEST(PluginInfoTest, FieldsLandAtTheirOffsets)
{
    PluginInfo info;
    info.SetId(37);
    info.SetValue1(11);
    info.SetVersion(2, 5);
    info.SetValue2(12);
    info.SetFlag(false);
    info.SetName(u"iPhone");
    info.SetPath(u"/opt/plugins/iphone.so");
    info.SetText3(u"third");
    info.SetText4(std::u16string(3000, u'4'));

    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    const auto intAt = [bytes](size_t offset) { return *reinterpret_cast<const int32_t*>(bytes + offset); };
    // Reads up to the first zero unit, so a text that lost its terminator would run on into the
    // next field and fail the comparison.
    const auto textAt = [bytes](size_t offset) { return std::u16string(reinterpret_cast<const char16_t*>(bytes + offset)); };
    EXPECT_EQ(intAt(0), 37);
    EXPECT_EQ(intAt(4), 11);
    EXPECT_EQ(intAt(8), 2);
    EXPECT_EQ(intAt(12), 5);
    EXPECT_EQ(intAt(16), 12);
    EXPECT_EQ(intAt(20), 0);
    EXPECT_EQ(textAt(24), u"iPhone");
    EXPECT_EQ(textAt(2072), u"/opt/plugins/iphone.so");
    EXPECT_EQ(textAt(4120), u"third");
    EXPECT_EQ(textAt(6168), std::u16string(1023, u'4'));

    EXPECT_EQ(info.GetName(), u"iPhone");
    EXPECT_EQ(info.GetPath(), u"/opt/plugins/iphone.so");
    EXPECT_EQ(info.GetText3(), u"third");
    EXPECT_EQ(info.GetText4(), std::u16string(1023, u'4'));
    EXPECT_FALSE(info.GetFlag());

    PluginInfo copy;
    copy = info;
    // Integers and texts follow each other without gaps, so no padding bytes can upset this
    // comparison.
    EXPECT_EQ(std::memcmp(&copy, &info, sizeof(PluginInfo)), 0);
}
