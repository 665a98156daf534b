/*
 * Gives the helper's dialogs one of two runners behind the same interface, chosen once by whether
 * the request carried a script. The modal one hands control to Qt's exec and turns its result into
 * the caller's answer. The scripted one opens no window: it reads the dialog's properties, appends
 * them as one line to the record file and then answers from its own copy of the script, so callers
 * take the same path either way.
 */
#include "mvc/crash/helper/CrashDialogRunner.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace VKRNamespace {
namespace {

    class ModalDialogRunner : public CrashDialogRunner {
    public:
        QMessageBox::StandardButton Run(QMessageBox& box) override
        {
            // With standard buttons, exec returns the value of the clicked one, so the cast gives
            // that button back.
            return static_cast<QMessageBox::StandardButton>(box.exec());
        }

        std::optional<QString> Run(QFileDialog& dialog) override
        {
            // An accepted dialog without a selection counts as cancelled, which also keeps first()
            // off an empty list.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            return dialog.selectedFiles().first();
        }
    };

    QString IconName(QMessageBox::Icon icon)
    {
        switch (icon) {
        case QMessageBox::NoIcon:
            return "none";
        case QMessageBox::Information:
            return "information";
        case QMessageBox::Warning:
            return "warning";
        case QMessageBox::Critical:
            return "critical";
        case QMessageBox::Question:
            return "question";
        }
        return "unknown";
    }

    // Names come in this list's order, so Yes and No give "Yes,No"; a button outside the list is
    // left out.
    QString ButtonNames(QMessageBox& box)
    {
        QStringList names;
        for (const auto& [button, name] : { std::pair { QMessageBox::Yes, "Yes" }, std::pair { QMessageBox::No, "No" },
                 std::pair { QMessageBox::Ok, "Ok" }, std::pair { QMessageBox::Cancel, "Cancel" } })
            if (box.standardButtons() & button)
                names << name;
        return names.join(',');
    }

    class ScriptedDialogRunner : public CrashDialogRunner {
    public:
        explicit ScriptedDialogRunner(CrashHelperScript script)
            : script_(std::move(script))
        {
        }

        QMessageBox::StandardButton Run(QMessageBox& box) override
        {
            // A Yes button marks the box as a question, answered from answerYes; a box with Ok
            // alone gets Ok whatever the script says.
            const bool question = box.standardButtons() & QMessageBox::Yes;
            Record({ QString("dialog=") + (question ? "question" : "message"), "title=" + box.windowTitle(), "text=" + box.text(),
                "icon=" + IconName(box.icon()), "buttons=" + ButtonNames(box) });
            if (!question)
                return QMessageBox::Ok;
            return script_.answerYes ? QMessageBox::Yes : QMessageBox::No;
        }

        std::optional<QString> Run(QFileDialog& dialog) override
        {
            const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
            // The option is a negative one: when it is unset, the record says
            // overwrite-prompt=yes.
            const bool overwritePrompt = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            Record({ "dialog=file", "title=" + dialog.windowTitle(), "filter=" + dialog.nameFilters().join(';'),
                QString("mode=") + (save ? "save" : "open"), QString("overwrite-prompt=") + (overwritePrompt ? "yes" : "no"),
                "default-suffix=" + dialog.defaultSuffix() });
            return script_.savePath;
        }

    private:
        void Record(const QStringList& fields)
        {
            // Appended, so that a test sees every helper that asked.
            QFile record(script_.recordPath);
            // When the file cannot be opened, the line is dropped and the dialog is still
            // answered.
            if (record.open(QIODevice::WriteOnly | QIODevice::Append))
                record.write((fields.join('\t') + '\n').toUtf8());
        }

        CrashHelperScript script_;
    };

} // namespace

CrashDialogRunner::~CrashDialogRunner() = default;

std::unique_ptr<CrashDialogRunner> MakeCrashDialogRunner(const std::optional<CrashHelperScript>& script)
{
    if (script)
        return std::make_unique<ScriptedDialogRunner>(*script);
    return std::make_unique<ModalDialogRunner>();
}

} // namespace VKRNamespace
