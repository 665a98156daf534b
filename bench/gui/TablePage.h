#pragma once

#include <QVBoxLayout>
#include <QWidget>

class QTableWidget;

namespace GuiBench {

// The page of the program's window where a case table is shown, up before any grid is: with a table of its own in
// the case tables' style and sheet and a picture, as the program's window has tables and pictured buttons before the
// examiner picks a grid. The process's first table pays once, here and outside the measure, for loading the style,
// the sheet's first use, the fonts and the picture plug-ins, which the program pays at its start (without it, two
// runs measured 40 and 84 ms for the first show, with it 35 and 48 ms).
class TablePage {
public:
    // Shows the window with its own table and waits until the X server has caught up with that show.
    TablePage();

    // The case tables' sheet, empty when it cannot be read.
    const QString& Sheet() const { return sheet_; }
    // Puts the table into the page in place of the page's own, with the case tables' sheet, as the view does.
    void Show(QWidget& table);

private:
    QWidget window_;
    QVBoxLayout page_;
    QTableWidget* warmUp_;
    QString sheet_;
};

} // namespace GuiBench
