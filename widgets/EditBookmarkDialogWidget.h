#pragma once

#include "mvc/BookmarkData.h"

#include <QDialog>

#include <memory>

class CustomTableWidget;
class QTableWidget;

namespace Ui {
class EditBookmarkDialog;
}

// Names and describes a bookmark beside a one-row copy of the bookmarked item. Save needs a name and starts
// disabled after construction and after each fill, whatever the name: it follows the fields' first change.
// The description keeps its first 2,000 characters. The dialog stores nothing itself.
class EditBookmarkDialogWidget : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaximumDescriptionLength = 2000;

    explicit EditBookmarkDialogWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~EditBookmarkDialogWidget() override;

    // Copies the case table's row with its captions; raises the case database's errors of the table's reads.
    void SetBookmarkedRow(CustomTableWidget* table, int row, const Model::BookmarkData& data);
    // Copies row 0 of a one-row table with its header texts.
    void SetBookmarkedItem(QTableWidget* source, const Model::BookmarkData& data);
    // Only the name and the description come from the dialog; the rest is a new record's.
    Model::BookmarkData GetBookmarkData() const;

private slots:
    void textChangedName(QString text);
    void textChangedDetails();

private:
    template <typename Table> void ShowBookmarkedRow(const Table& source, int row, const Model::BookmarkData& data);

    std::unique_ptr<Ui::EditBookmarkDialog> ui_;
};
