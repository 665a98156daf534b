#pragma once

#include <QColor>
#include <QString>

class QLabel;
namespace Ui {
class VelmoraKRClass;
}

namespace ModelViewController {

// What the light editions' views (QFP and TK) change alike after the base setup.

// The welcome, about and export texts and the start label's, each translated in its view's own context.
struct EditionTexts {
    QString welcome;
    QString welcomeBody;
    QString productName;
    QString about;
    QString exportText;
    QString startLabel;
};

// Light thumbnails, dark grey text in the recovered-data viewer, and every widget of the application except the
// edition's start buttons and a few others left to the application's style sheet: their own sheets become the
// main window's own (empty) one.
void ApplyLightLook(Ui::VelmoraKRClass& form, const QString& windowSheet, QColor& thumbnailBackground, QColor& thumbnailCaption);

void ShowEditionTexts(Ui::VelmoraKRClass& form, QLabel* startLabel, const EditionTexts& texts);

// The options page's read-only logs field, shown.
void ShowLogsFolder(Ui::VelmoraKRClass& form, const QString& folder);

// The system's temporary folder, the logs folder's name and a final '/', shown even when the temporary folder
// does not exist: what writes there reports that.
QString TemporaryLogsFolder(const QString& name);

} // namespace ModelViewController
