#pragma once

#include "model/DatabaseModel.h"

#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace Bench {

// A new case in a folder of its own, removed afterwards, with the loader library loaded as the
// program loads it at start-up; its wrappers reach the application model given, if any.
class BenchCase {
public:
    explicit BenchCase(Model::IModel* model = nullptr);
    ~BenchCase();
    BenchCase(const BenchCase&) = delete;
    BenchCase& operator=(const BenchCase&) = delete;

    Model::DatabaseModel& Database() { return *database_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<Model::DatabaseModel> database_;
};

// Seconds taken by a piece of work.
template <typename Work> double SecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Bench
