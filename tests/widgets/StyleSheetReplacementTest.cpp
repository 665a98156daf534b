#include "widgets/StyleSheetReplacement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

namespace {

QString Corner(QWidget& widget)
{
    return widget.grab().toImage().pixelColor(2, 2).name();
}

TEST(StyleSheetReplacementTest, ReplacedSheetIsTheOneDrawn)
{
    // Another widget with a sheet keeps Qt's parsed sheets alive, as the program's own sheets do.
    QWidget styledElsewhere;
    styledElsewhere.setStyleSheet("color: rgb(1, 2, 3);");
    // As a form sets up a dialog with its children, before the constructor sets the dialog's own sheet.
    QDialog dialog;
    dialog.resize(100, 40);
    dialog.setStyleSheet("background-color: rgb(220, 220, 220);");
    new QLabel("text", &dialog);

    ReplaceStyleSheet(dialog, "background-color: rgb(120, 120, 120);");
    EXPECT_EQ(dialog.styleSheet(), QStringLiteral("background-color: rgb(120, 120, 120);"));
    EXPECT_EQ(Corner(dialog), QColor(120, 120, 120).name());

    ReplaceStyleSheet(dialog, "background-color: rgb(10, 80, 10);");
    EXPECT_EQ(Corner(dialog), QColor(10, 80, 10).name());
}

} // namespace
