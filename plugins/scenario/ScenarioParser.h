#pragma once

#include "plugins/scenario/Scenario.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace Scenario {

// A scenario that does not follow the format; the text names the offending place, as in
// "features[1].steps[0].step: unknown step 'jump'".
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FormatError.
Scenario Parse(const QByteArray& json);
// Throws FormatError, also when the file cannot be read.
Scenario LoadFile(const QString& path);

} // namespace Scenario
