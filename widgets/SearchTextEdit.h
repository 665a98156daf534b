#pragma once

#include <QLineEdit>
#include <QString>

class QCompleter;
class QStringListModel;

// The main window's one-line field for the word to search the case for. It proposes completions from the
// built-in word list under the cursor, asks for the search on Return or Enter, and shows a hint (the text it
// held before it was first focused) while it is empty and not focused.
class SearchTextEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchTextEdit(QWidget* parent = nullptr);
    ~SearchTextEdit() override;

    // Makes the completer this field's: popup completion without regard to case, a chosen entry completing the
    // text. A null completer leaves the field without completion.
    void SetCompleter(QCompleter* completer);
    QCompleter* completer() const;

    // One entry per line of the file, trimmed; a line that is empty as read (only at the end of the file) is
    // skipped, a line of white space gives an empty entry. A file that does not open gives an empty model.
    // The model's parent is the completer.
    QStringListModel* LoadWordList(const QString& path);

signals:
    void signalOnStartSearch();

protected:
    // A click beside the open popup closes it and still reaches what it landed on in this window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void insertCompletion(const QString& completion);

private:
    QCompleter* completer_ = nullptr;
    bool hintShown_ = true;
    bool selectAllOnClick_ = true;
    QString hintText_;
};
