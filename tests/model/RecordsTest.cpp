/*
 * Checks that slots of Model::IModel can be found and called by name through Qt's meta-object
 * system.
 */
#include "model/IModel.h"

#include <gtest/gtest.h>

#include <QMetaObject>

TEST(RecordsTest, ModelInterfaceSlotsAreCallableByName)
{
    Model::IModel model;
    EXPECT_TRUE(QMetaObject::invokeMethod(&model, "slotFillAllModels"));
    EXPECT_GE(model.metaObject()->indexOfSlot("slotGetTable(int,Model::GridTableCopy*)"), 0);
}
