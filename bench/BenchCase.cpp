/*
 * Creates and opens a throwaway case in a temporary folder, then sets up the loader service; any
 * failure before that leaves the constructor as an exception.
 */
#include "bench/BenchCase.h"

#include "pluginmanager/LoaderWrapper.h"

#include <stdexcept>

namespace Bench {

namespace {

    const int ProductId = 9;
    const int LoaderService = 21;

} // namespace

BenchCase::BenchCase(Model::IModel* model)
    : database_(std::make_unique<Model::DatabaseModel>(model))
{
    if (!folder_.isValid())
        throw std::runtime_error("no temporary folder for the case");
    const QString path = folder_.filePath(QStringLiteral("bench.kr"));
    if (!database_->Create(path, ProductId) || !database_->Open(path, ProductId))
        throw std::runtime_error("the case could not be created");
    Loader::Instance()->SetService(LoaderService, u"");
}

BenchCase::~BenchCase()
{
    // Closing comes first because folder_, destroyed after database_, removes the file.
    database_->Close();
}

} // namespace Bench
