// The grid record as the case model and the views pass it around.

#include "mvc/GridModel.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GridModelTest, ADefaultRecordHasNoTableAndIsMarkedEmpty)
{
    const ModelViewController::GridModel grid;
    EXPECT_TRUE(grid.name.isEmpty());
    EXPECT_EQ(grid.table, nullptr);
    EXPECT_EQ(grid.gridId, -1);
    EXPECT_TRUE(grid.empty);

    const ModelViewController::GridModel copy = grid;
    EXPECT_EQ(copy.gridId, -1);
    EXPECT_TRUE(copy.empty);
}

TEST(GridModelTest, CopiesShareOneTableUntilTheLastIsGone)
{
    // The record knows the table's type by name only; an owner of another type stands in for the widget.
    int widget = 0;
    std::weak_ptr<CustomTableWidget> watched;
    {
        ModelViewController::GridModel grid;
        grid.name = QStringLiteral("Calls");
        grid.table = std::shared_ptr<CustomTableWidget>(std::make_shared<int>(), reinterpret_cast<CustomTableWidget*>(&widget));
        grid.gridId = 12;
        grid.empty = false;
        watched = grid.table;

        ModelViewController::GridModel assigned;
        {
            const ModelViewController::GridModel copy = grid;
            assigned = copy;
        }
        grid = ModelViewController::GridModel();
        EXPECT_EQ(assigned.table, watched.lock());
        EXPECT_EQ(assigned.name, QStringLiteral("Calls"));
        EXPECT_EQ(assigned.gridId, 12);
        EXPECT_FALSE(assigned.empty);
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}
