// Every attach turns the database's triggers off, whatever the parameter block asked of them; a block that cannot be
// read is not attached.

#include "model/AttachWithoutTriggers.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <optional>
#include <string>

namespace {

std::string Block(std::initializer_list<int> bytes)
{
    std::string block;
    for (const int byte : bytes)
        block += static_cast<char>(byte);
    return block;
}

const std::string TriggersOff = Block({ isc_dpb_no_db_triggers, 1, 1 });

TEST(AttachWithoutTriggersTest, EveryBlockTurnsTheTriggersOff)
{
    const std::string user = Block({ isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A' });
    const struct {
        const char* name;
        std::string block;
        std::optional<std::string> attached;
    } rows[] = {
        { "none at all", std::string(), Block({ isc_dpb_version1 }) + TriggersOff },
        { "the version alone", Block({ isc_dpb_version1 }), Block({ isc_dpb_version1 }) + TriggersOff },
        { "an account", Block({ isc_dpb_version1 }) + user, Block({ isc_dpb_version1 }) + user + TriggersOff },
        { "triggers asked on", Block({ isc_dpb_version1, isc_dpb_no_db_triggers, 1, 0 }) + user,
            Block({ isc_dpb_version1 }) + user + TriggersOff },
        { "an item longer than the block", Block({ isc_dpb_version1, isc_dpb_user_name, 9, 'S' }), std::nullopt },
        { "a code without its length", Block({ isc_dpb_version1, isc_dpb_user_name }), std::nullopt },
        { "another version", Block({ isc_dpb_version2, isc_dpb_user_name, 1, 'S' }), std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Model::WithTriggersOff(row.block.data(), static_cast<short>(row.block.size())), row.attached);
    }
}

// The attaches of Qt's driver reach the program's own, as the program's do (the guard that Open asks).
TEST(AttachWithoutTriggersTest, TheDriversAttachesPassThroughTheProgram)
{
    EXPECT_TRUE(Model::EngineAttachesTurnTriggersOff());
}

} // namespace
