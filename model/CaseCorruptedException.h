#pragma once

#include <exception>

namespace Model::Utils {

// A stored value could not be read back: the case file is damaged. Carries no text of its own.
class CaseCorruptedException : public std::exception {
};

} // namespace Model::Utils
