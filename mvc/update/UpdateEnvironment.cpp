/*
 * Fills in the program's own surroundings and leaves the extraction hook empty.
 */
#include "mvc/update/UpdateEnvironment.h"

#include <QCoreApplication>

UpdateEnvironment DefaultUpdateEnvironment()
{
    return { QCoreApplication::applicationDirPath(), QStringLiteral(":/VelmoraKR/Resources/CA/AddTrust.cer"), {} };
}
