#pragma once

#include <memory>

namespace Model {

class CellCipher;

// The cipher of the loader library, reached through the loader wrapper's single instance (which loads
// the library on the first call).
std::shared_ptr<CellCipher> MakeLoaderCellCipher();

} // namespace Model
