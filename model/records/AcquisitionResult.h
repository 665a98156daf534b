#pragma once

#include "model/records/AcquiredFeature.h"

#include <QMetaType>
#include <QString>
#include <QVector>

#include <cstdint>

namespace Model {

// The summary of one acquisition.
struct AcquisitionResult {
    QVector<AcquiredFeature> features;
    QString duration; // "hh:mm:ss"
    QString action;
    QString result;
    QString advice;
    int32_t rootItemId = -1;
    // The stored summary's own identifier, with which its features are read; -1 when none is stored.
    int32_t acquisitionResultId = -1;
};

} // namespace Model

Q_DECLARE_METATYPE(Model::AcquisitionResult)
