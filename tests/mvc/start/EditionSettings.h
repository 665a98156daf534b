#pragma once

#include "mvc/start/EditionParameters.h"

#include <QString>

// Writes into an edition's own settings store, before the edition starts, what a run that nobody watches needs: its
// cases folder, and the examiner's "don't show again" on the update question that the QFP and TK editions ask at
// start (the other editions never read it). Sets the organisation and application names the start sets, so that
// Qt's settings store picks the edition's file in whatever folder the process's settings scope points to.
void PrepareEditionSettings(const VKRNamespace::EditionParameters& parameters, const QString& casesFolder);
