/*
 * Answers modal dialogs in a test from a queue of prepared replies, and supplies translators that
 * make their texts checkable. A dialog handed to the handler takes the next reply; a known kind is
 * noted by title and text and gets its result without a user. The translators return a null string
 * for a text that is not theirs, which makes Qt ask the translator installed before them.
 */
#include "tests/mvc/support/Examiner.h"

#include "resources/EditionResources.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

Reply Typed(const QString& path)
{
    return { path, QMessageBox::Ok, false, false };
}

Reply Pressed(int button, bool check)
{
    return { QString(), button, check, false };
}

Reply ClosedWindow()
{
    return { QString(), QMessageBox::NoButton, false, true };
}

// handler_ is the last member, so it is built after the lists and replies that Answer uses and
// goes before them.
Examiner::Examiner(std::deque<Reply> replies)
    : replies_(std::move(replies))
    , handler_([this](QDialog& d) { return Answer(d); })
{
}

int Examiner::Answer(QDialog& dialog)
{
    if (replies_.empty()) {
        ADD_FAILURE() << "an unexpected dialog: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // Copied, as pop_front destroys the element; taken before the dialog's kind is known, so an
    // unknown dialog uses up a reply too.
    const Reply reply = replies_.front();
    replies_.pop_front();
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        shown.append(QStringLiteral("file ") + files->windowTitle());
        kinds.append(QString::fromLatin1(dialog.metaObject()->className()));
        if (reply.path.isEmpty())
            return QDialog::Rejected;
        if (reply.path.startsWith('/'))
            files->selectFile(reply.path);
        // Only Qt's own widget dialog has this field, so the dialog must not be a native one.
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(reply.path);
        return QDialog::Accepted;
    }
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        shown.append(QStringLiteral("box %1|%2").arg(box->windowTitle(), box->text()));
        kinds.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(dialog.metaObject()->className())).arg(box->icon()));
        if (!reply.closeWindow)
            return reply.button;
        // The box answers as it answers the window's close button.
        QTimer::singleShot(0, box, [box] { box->close(); });
        // exec runs the event loop in which the timer queued above closes the box. The box needs
        // an escape button: without one Qt ignores the close and exec goes on.
        return box->exec();
    }
    auto* checks = dialog.findChild<QListWidget*>();
    if (!checks || checks->count() != 1) {
        ADD_FAILURE() << "an unknown dialog: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    const QLabel* text = dialog.findChild<QLabel*>(QStringLiteral("labelMainText"));
    shown.append(QStringLiteral("check %1|%2").arg(dialog.windowTitle(), text ? text->text() : QString()));
    kinds.append(QString::fromLatin1(dialog.metaObject()->className()));
    checks->item(0)->setCheckState(reply.check ? Qt::Checked : Qt::Unchecked);
    return reply.button;
}

EnglishTexts::EnglishTexts(const char* prefix)
    : prefix_(prefix)
    , loaded_(english_.load(Resources::TranslationPath(Resources::EditionVKR)))
{
}

QString EnglishTexts::translate(const char* context, const char* source, const char* disambiguation, int n) const
{
    return QByteArray(source).startsWith(prefix_) ? english_.translate(context, source, disambiguation, n) : QString();
}

QString KeyTranslator::translate(const char* context, const char* source, const char* disambiguation, int) const
{
    if (qstrcmp(context, "ModelViewController::MVC_Controller") != 0 && qstrcmp(context, "ModelViewController::MVC_Model") != 0
        && qstrcmp(context, "ModelViewController::MVC_Controller_KRBOX") != 0)
        return {};
    const QString key = QString::fromUtf8(source);
    return disambiguation && *disambiguation ? QStringLiteral("%1 [%2]").arg(key, QString::fromUtf8(disambiguation)) : key;
}
