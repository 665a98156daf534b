#pragma once

#include <QStringList>

namespace Model {
class DatabaseModel;
}

// Checks the open case with the case validator over the loader library: its outcomes in order ("good", "bad",
// "corrupted", "close").
QStringList ValidateCase(Model::DatabaseModel& database);
