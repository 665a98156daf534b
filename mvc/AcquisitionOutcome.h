#pragma once

#include "pluginmanager/contract/Status.h"

#include <QMetaType>
#include <QString>

namespace ModelViewController {

// How a run ended, as the controller hands it to the view once it has tried to seal the case: the run's own
// status and text keys, untranslated, and the engine's reason when the seal failed. The view turns both into
// the texts it shows.
struct AcquisitionOutcome {
    PluginManager::Status status;
    QString result;
    QString action;
    QString advice;
    QString elapsedTime;
    // Empty when the case was sealed.
    QString sealFailure;
};

} // namespace ModelViewController

Q_DECLARE_METATYPE(ModelViewController::AcquisitionOutcome)
