#include "bench/gui/TablePage.h"

#include "bench/PaintWait.h"
#include "widgets/PlastiqueStyle.h"
#include "widgets/StyleSheetFile.h"

#include <QCursor>
#include <QIcon>
#include <QTableWidget>

#include <optional>

namespace GuiBench {

namespace {

    const char* const TableSheetPath = ":/VelmoraKR/Resources/Stylesheets/VKR/CustomTableWidget.qss";
    // One of the pictures the window's own buttons show.
    const char* const WindowIconPath = ":/VelmoraKR/Resources/Images/disk_yellow.png";

} // namespace

TablePage::TablePage()
    : page_(&window_)
    , warmUp_(new QTableWidget(1, 1))
    , sheet_(LoadStyleSheetFile(QString::fromLatin1(TableSheetPath)).value_or(QString()))
{
    warmUp_->setItem(0, 0, new QTableWidgetItem(QIcon(QString::fromLatin1(WindowIconPath)), QStringLiteral("Case")));
    ApplyPlastiqueStyle(*warmUp_);
    warmUp_->setStyleSheet(sheet_);
    page_.addWidget(warmUp_);
    window_.resize(1000, 700);
    window_.show();
    Bench::WaitForPaint(*warmUp_->viewport());
    // The program's window has been up long before the examiner picks a grid; here the X server may still be busy
    // with its first show, and a question the first show asks it (where the pointer is, as the table shown before
    // ends) then waited 7-17 ms for it. Asking here, a round trip, lets the server catch up first.
    QCursor::pos();
}

void TablePage::Show(QWidget& table)
{
    table.setStyleSheet(sheet_);
    delete warmUp_;
    warmUp_ = nullptr;
    page_.addWidget(&table);
    table.show();
}

} // namespace GuiBench
