#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>

// The examiner's options and the state kept between runs, in the user's part of Qt's settings store
// under the organisation and application names. Each call opens the store, reads or writes one key and
// closes it again, so nothing but the record's own three fields is cached.
class Settings {
public:
    Settings();

    // Read the key (true when absent), keep it in the record and write it back.
    bool GetPluginLogs();
    void SetPluginLogs(bool enabled);
    bool GetSerialLogs();
    void SetSerialLogs(bool enabled);

    // The stored cases folder; when none is stored, the folder Cases beside the executable, or where that
    // cannot be written, "VelmoraKR/Cases" in the user's documents, private to the user; created when missing
    // and written to the store.
    QString GetCasesFolder();
    // The stored text only, empty when absent.
    QString GetStoredCasesFolder() const;
    // An empty folder stands for the default one above; the store never receives an empty text.
    void SetCasesFolder(const QString& folder);
    // The default folder's path, nothing created.
    static QString DefaultCasesFolder();

    // The file dialogs' own saved state, stored unchanged.
    QByteArray GetOpenDialogState() const;
    void SetOpenDialogState(const QByteArray& state);
    QByteArray GetSaveDialogState() const;
    void SetSaveDialogState(const QByteArray& state);

    // Reminders that the examiner may switch off; true when absent.
    bool GetShowMessageOpenCase() const;
    void SetShowMessageOpenCase(bool show);
    bool GetShowNeedUpdate() const;
    void SetShowNeedUpdate(bool show);
    bool GetShowMessageChangeCaseFolder() const;
    void SetShowMessageChangeCaseFolder(bool show);

    QString GetLastOpenDir() const;
    void SetLastOpenDir(const QString& folder);
    QString GetLastSaveDir() const;
    void SetLastSaveDir(const QString& folder);

    // The sidebar of the file dialogs: the cases folder, Desktop, Documents, then every drive Qt lists.
    static QList<QUrl> GetSidebarUrls();

    // For tests: the default cases folder is made in the given folder, not beside the executable, while the
    // scope lives; scopes nest. Every test binary shares the executable's folder, so a test that let the
    // default land there would race the others. Set it before any other thread reads the settings. The stored cases
    // folder is put back as it was when the scope ends: a default stored inside the scope names a folder that goes
    // with it, and a later test would make that folder again where nothing removes it.
    class ScopedDefaultCasesParent {
    public:
        explicit ScopedDefaultCasesParent(const QString& folder);
        ~ScopedDefaultCasesParent();
        ScopedDefaultCasesParent(const ScopedDefaultCasesParent&) = delete;
        ScopedDefaultCasesParent& operator=(const ScopedDefaultCasesParent&) = delete;

    private:
        QString previous_;
        QVariant previousStored_;
    };

private:
    // Both flags start as the store's own default, so a record is meaningful before any getter runs.
    bool pluginLogs_ = true;
    bool serialLogs_ = true;
    QString casesFolder_;
};

Q_DECLARE_METATYPE(Settings)
