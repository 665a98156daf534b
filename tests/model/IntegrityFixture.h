#pragma once

#include "model/validate/CaseValidator.h"
#include "tests/model/BinaryFixture.h"
#include "tests/model/GridPlugin.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <functional>
#include <vector>

// A case written through the real loader library: three files (small, exactly 1 MiB, several chunks),
// a grid with rows and one without, which tests seal, alter and check.
class IntegrityFixture : public BinaryFixture {
protected:
    // What one run of the validator thread reported.
    struct RunRecord {
        std::vector<std::string> outcomes; // "good", "bad", "corrupted", "close"
        std::vector<int> progress;
    };

    void SetUp() override;

    void WriteSampleCase();
    void Seal();
    // Runs the three checks on this thread; 0 when the case is good, otherwise the first failing check
    // (1 global hash, 2 binaries, 3 grids).
    int FailingCheck();
    // Runs the validator thread on the case and waits for its end.
    RunRecord RunValidator(const std::function<void(Validator::CaseValidator&)>& prepare = {});

    int GridId(PluginManager::GridCallbacks* grid) const;
    // The DATAS ID of a cell of the grid, by default the sample grid (row and column from 0).
    int CellDataId(int row, int column, PluginManager::GridCallbacks* grid = nullptr);
    QByteArray StoredData(int dataId);
    void SetStoredData(int dataId, const QByteArray& data);
    // The DATAS ID of a binary's chunk (from 0).
    int ChunkDataId(int binaryId, int chunk);

    static constexpr int SmallSize = 40 * 1024;
    static constexpr int ExactSize = 1024 * 1024;
    static constexpr int LargeSize = 5 * 512 * 1024;

    PluginManager::BinaryCallbacks* small_ = nullptr;
    PluginManager::BinaryCallbacks* exact_ = nullptr;
    PluginManager::BinaryCallbacks* large_ = nullptr;
    PluginManager::GridCallbacks* grid_ = nullptr;
    PluginManager::GridCallbacks* emptyGrid_ = nullptr;
};
