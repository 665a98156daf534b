#pragma once

#include "widgets/ModalSeam.h"

#include <QMessageBox>
#include <QStringList>
#include <QTranslator>

#include <deque>

// How the examiner answers one dialog: a file dialog with a path typed into its name field (an empty path
// cancels), a box with a button, the box with check boxes with a button after checking its box or not, or a box
// closed with the window's close button.
struct Reply {
    QString path;
    int button = QMessageBox::Ok;
    bool check = false;
    bool closeWindow = false;
};

Reply Typed(const QString& path);
Reply Pressed(int button, bool check = false);
Reply ClosedWindow();

// Answers the controller's dialogs in order and notes each in shown: "file <title>", "box <title>|<text>" or
// "check <title>|<text>"; and in kinds its class with a box's icon, as "CustomMessageBox 3". A dialog beyond the
// replies fails the test.
class Examiner {
public:
    explicit Examiner(std::deque<Reply> replies = {});

    QStringList shown;
    QStringList kinds;

private:
    int Answer(QDialog& dialog);

    std::deque<Reply> replies_;
    ScopedModalHandler handler_;
};

// Shows the controllers' and the model's keys with their disambiguation ("Key [1]"), so that a test sees which
// entry a box asked for.
class KeyTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override;
    bool isEmpty() const override { return false; }
};

// The texts of the keys that begin with the prefix in the program's English, as the examiner reads them with the
// paths put in; installed after KeyTranslator, every other text still shows its key.
class EnglishTexts : public QTranslator {
public:
    explicit EnglishTexts(const char* prefix);

    bool Loaded() const { return loaded_; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override;
    bool isEmpty() const override { return false; }

private:
    const QByteArray prefix_;
    QTranslator english_;
    bool loaded_ = false;
};
