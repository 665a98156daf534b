/*
 * Lets a test drive the case model without a user and see what it showed and signalled. BoxAnswers
 * stands in for the person at the dialogs, CreateCaseAndWait makes the asynchronous creation
 * synchronous, and RecordSignals turns signals into lines that can be compared in order.
 */
#include "tests/mvc/support/CaseModelProbe.h"

#include <QDialog>

using ModelViewController::MVC_Model;

// GoogleTest finds this by argument-dependent lookup, so it must stay in QString's own namespace,
// the global one.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The handler captures this object, so it must stay at its address. It is the last member, and so
// is made after the two lists it uses and destroyed before them.
BoxAnswers::BoxAnswers()
    : handler_([this](QDialog& dialog) {
        // A dialog that is no message box is kept too, with NoIcon and an empty text, and also
        // uses up a queued answer.
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        shown_.push_back({ QString::fromLatin1(dialog.metaObject()->className()), box ? box->icon() : QMessageBox::NoIcon,
            dialog.windowTitle(), box ? box->text() : QString() });
        if (answers_.empty())
            return int(QMessageBox::Ok);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    })
{
}

QStringList BoxAnswers::Titles() const
{
    QStringList titles;
    for (const ShownBox& box : shown_)
        titles.append(box.title);
    return titles;
}

bool CreateCaseAndWait(MVC_Model& model, const QString& path)
{
    bool open = false;
    // The callback writes to a local by reference, so the wait below must come before the return.
    // If creation reports failure, the result stays false.
    model.CreateNewCase(path, [&open](bool created) { open = created; });
    model.WaitForCreation();
    return open;
}

QStringList& RecordSignals(MVC_Model& model, QStringList& lines)
{
    // Every connection keeps a reference to lines, so the list must outlive the model or at least
    // its last signal. With no receiver object given, the lambdas run directly on the emitting
    // thread.
    const auto note = [&lines](const QString& line) { lines.append(line); };
    QObject::connect(&model, &MVC_Model::signalModelAboutToOpen, [note] { note(QStringLiteral("about to open")); });
    QObject::connect(&model, &MVC_Model::signalBookmarksLoaded,
        [note](const QVector<Model::BookmarkData>& bookmarks) { note(QStringLiteral("bookmarks %1").arg(bookmarks.size())); });
    QObject::connect(&model, &MVC_Model::signalAcquisitionResultLoaded, [note] { note(QStringLiteral("summary")); });
    QObject::connect(&model, &MVC_Model::signalModelOpened, [note] { note(QStringLiteral("opened")); });
    QObject::connect(&model, &MVC_Model::signalCaseOpened, [note] { note(QStringLiteral("case opened")); });
    QObject::connect(&model, &MVC_Model::signalCaseCreated, [note] { note(QStringLiteral("created")); });
    QObject::connect(&model, &MVC_Model::signalAfterCreateCase, [note] { note(QStringLiteral("after create")); });
    QObject::connect(&model, &MVC_Model::signalModelClosed, [note] { note(QStringLiteral("closed")); });
    QObject::connect(&model, &MVC_Model::signalCaseCorrupted, [note] { note(QStringLiteral("corrupted")); });
    QObject::connect(
        &model, &MVC_Model::signalContentFeatureFound, [note](int bit) { note(QStringLiteral("found %1").arg(bit)); });
    QObject::connect(
        &model, &MVC_Model::signalContentFeatureLoaded, [note](int bit) { note(QStringLiteral("loaded %1").arg(bit)); });
    QObject::connect(&model, &MVC_Model::signalInternalInfoLoaded, [note] { note(QStringLiteral("internal info")); });
    QObject::connect(&model, &MVC_Model::signalPropertiesLoaded, [note] { note(QStringLiteral("properties")); });
    QObject::connect(&model, &MVC_Model::signalCreateCaseProgress, [note] { note(QStringLiteral("progress")); });
    QObject::connect(&model, &MVC_Model::signalOnShowCaseInfo, [note] { note(QStringLiteral("case info")); });
    // The signal is overloaded, so its signature is spelled out; the lambda takes just the caption
    // and Qt drops the other arguments.
    QObject::connect(&model, qOverload<QString, QString, ModelViewController::MessageIcon>(&MVC_Model::signalShowMessage),
        [note](const QString& caption) { note(QStringLiteral("message ") + caption); });
    return lines;
}
