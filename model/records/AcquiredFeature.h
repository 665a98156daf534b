#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace Model {

// One feature that a plug-in reported during an acquisition.
struct AcquiredFeature {
    QString name;
    int32_t statusCode = 0; // 1 acquired, 0 failed
    QString statusText;
    int32_t acquisitionResultId = 0; // the stored summary it belongs to
};

} // namespace Model

Q_DECLARE_METATYPE(Model::AcquiredFeature)
