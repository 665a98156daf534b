#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class SearchDialog;
}

// Asks for the word-list file of a search for every word it holds. The path can only be chosen through
// "Browse..."; Start Search is enabled while a path is chosen. The dialog neither opens nor checks the file.
class SearchDialogWidget : public QDialog {
    Q_OBJECT

public:
    // A style-sheet path that names no file leaves the form's look. The parent is also the file dialog's.
    explicit SearchDialogWidget(QString styleSheetPath, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~SearchDialogWidget() override;

    QString GetWordListPath() const;
    void SetWordListPath(const QString& path);
    // The translated texts in place of the form's; the constructor leaves the form's.
    void RetranslateTexts();

private slots:
    void textChangedEnterPath(const QString& text);
    void slotBrowseFile();

private:
    std::unique_ptr<Ui::SearchDialog> ui_;
    QWidget* parentWidget_;
};
