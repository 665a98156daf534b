#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace PluginManager {
struct PreAcquisitionQuestion;
}

namespace ModelViewController {

// The view's slots that answer a running plug-in's questions on the GUI thread while the plug-in's thread
// waits (reached through blocking queued connections, which pass the answer pointers as they are), and
// the slots that show results. The edition views implement them with dialogs; tests with a script.
class IView : public QObject {
    Q_OBJECT

public:
    // The room kept free beside what a plug-in says it needs.
    static constexpr qint64 FreeSpaceMargin = 52428800;

    explicit IView(QObject* parent = nullptr);
    ~IView() override;

    // Whether the disk that holds the case file has estimatedSize plus the margin free; a disk that
    // cannot be asked counts as having room, so that a full disk shows itself when the case is written.
    static bool HasEnoughFreeSpace(qint64 estimatedSize, const QString& casePath);

public slots:
    // Sets isEnoughSpace to 1, or to 0 after telling the examiner that the disk is short.
    virtual void slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace) = 0;
    // Each writes the answer, or sets *abort to 1 when the examiner cancels. PIN and PUK have one to eight
    // digits; a passwordLength of 0 accepts any text.
    virtual void slotRequestPin(int* abort, int triesLeft, QString* pin) = 0;
    virtual void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) = 0;
    virtual void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength) = 0;
    // Shows the translated caption and message and returns once the examiner has closed them.
    virtual void slotShowMessageWithWait(QString caption, QString message, bool wait) = 0;
    // Writes every question's answer byte and whether the examiner confirmed.
    virtual void slotShowPreAcquisitionOptionsDialog(
        QString titleKey, QString shortDescriptionKey, PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept)
        = 0;
    // After an export: its error text, or the success status when there is none.
    virtual void slotShowStatus() = 0;
    // The properties of an item in their order, one name-to-value entry each.
    virtual void slotViewProperties(QList<QHash<QString, QString>> properties) = 0;
};

} // namespace ModelViewController
