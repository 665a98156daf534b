#pragma once

#include "model/tree/FolderWrapper.h"
#include "tests/model/GridPlugin.h"
#include "tests/model/TreeFixture.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// Pictures and the event loop need an application object; the test main makes none.
void EnsureGuiApplication();
// A small picture in PNG form.
QByteArray PngPicture();
// A dark green picture of that size, as a PNG file.
QByteArray Png(int width, int height);

// An open case with a root folder, whose grid hashes come from the loader library beside the test.
class GridFixture : public TreeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    int Count(const QString& statement, const QVariantList& values = {});
    // The GRIDS ID behind a grid table.
    int GridId(PluginManager::GridCallbacks* grid) const;
    // The stored hash of a grid, empty when none is stored.
    std::string StoredHash(PluginManager::GridCallbacks* grid);
    // The hash of the rows' cell bytes in order, as the grid's hash is taken.
    static std::string HashOf(const std::vector<GridPlugin::Row>& rows);

    std::shared_ptr<Model::FolderWrapper> root_;
    PluginManager::FolderCallbacks* rootTable_ = nullptr;
};
