#pragma once

#include <QDialog>

#include <memory>

class QRegExpValidator;

namespace Ui {
class DialogPinPuk;
}

// The SIM card's code question: the PIN page, or the PUK page with a new PIN. Every code is 1 to 8 digits, and a
// page's Ok button is enabled only while its fields hold such codes. Always a tool window.
class PinPukDialogWidget : public QDialog {
    Q_OBJECT

public:
    // The stacked widget's pages.
    static constexpr int PinPageIndex = 0;
    static constexpr int PukPageIndex = 1;

    // A path that names no file leaves the form's look.
    explicit PinPukDialogWidget(QString styleSheetPath, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PinPukDialogWidget() override;

    // A count of 0 disables the page's Ok button until a valid code is typed.
    void ShowPinPage(int triesLeft);
    void ShowPukPage(int triesLeft);
    QString GetPin() const;
    void GetNewPinAndPuk(QString* pin, QString* puk) const;

private slots:
    void textChangedEnterPin(const QString& text);
    void textChangedEnterPuk(const QString& text);
    void textChangedEnterNewPin(const QString& text);

private:
    static QString TriesText(int triesLeft);
    static bool IsAcceptable(const QRegExpValidator& validator, QString text);

    std::unique_ptr<Ui::DialogPinPuk> ui_;
    QRegExpValidator* pinValidator_; // owned by lineEditEnterPin
    QRegExpValidator* pukValidator_; // owned by lineEditEnterPuk
};
