#pragma once

#include "ui_VelmoraKR.h"

#include <QMainWindow>

// The program's one top-level window: it carries the generated form and the edition it was started as.
class VelmoraKR : public QMainWindow {
    Q_OBJECT

public:
    // edition: 0 base, 1 QFP, 2 KRBOX, 3 TK.
    explicit VelmoraKR(int edition, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int GetEdition() const;

private:
    // Gives the form every text the examiner reads, from the edition's translation file; once, after setupUi.
    void RetranslateTexts();

    Ui::VelmoraKRClass form;
    int edition;
};
