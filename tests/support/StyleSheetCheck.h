#pragma once

#include <QString>
#include <QStringList>

// Every style sheet embedded under ":/VelmoraKR/Resources/Stylesheets/", in path order.
QStringList ResourceStyleSheets();

// The warnings Qt gives when the sheet is applied to a widget and the widget is polished, empty when the sheet
// parses. Qt drops the whole of a sheet it cannot parse, so "Could not parse stylesheet" means a lost look.
QStringList StyleSheetWarnings(const QString& sheet);
