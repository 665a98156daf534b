/*
 * Gives the cipher interface its virtual destructor, defined out of line.
 */
#include "model/crypt/CellCipher.h"

namespace Model {

CellCipher::~CellCipher() = default;

} // namespace Model
