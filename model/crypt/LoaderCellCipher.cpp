#include "model/crypt/LoaderCellCipher.h"

#include "model/crypt/CellCipher.h"

namespace Model {

std::shared_ptr<CellCipher> MakeLoaderCellCipher()
{
    // TEMPORARY until the loader wrapper is in this branch's history.
    return nullptr;
}

} // namespace Model
