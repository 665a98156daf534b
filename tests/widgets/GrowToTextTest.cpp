#include "widgets/GrowToText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A button keeps its fixed width while its text fits, and takes its size hint's width when it does not; a later,
// longer text (a translation, a wider font) is measured when the button is shown again.
TEST(GrowToTextTest, AFixedButtonGrowsOnlyWhereItsTextDoesNotFit)
{
    QPushButton fits(QStringLiteral("OK"));
    fits.setFixedWidth(fits.sizeHint().width() + 40);
    const int fixed = fits.width();
    GrowToText(fits);
    EXPECT_EQ(fits.minimumWidth(), fixed);
    EXPECT_EQ(fits.maximumWidth(), fixed);

    QPushButton cut(QStringLiteral("A text far too long for the width that the form gave it"));
    cut.setFixedWidth(60);
    GrowToText(cut);
    EXPECT_EQ(cut.minimumWidth(), cut.sizeHint().width());
    EXPECT_EQ(cut.maximumWidth(), cut.sizeHint().width());

    fits.setText(QStringLiteral("A text far too long for the width that the form gave it, and longer"));
    fits.show();
    EXPECT_EQ(fits.minimumWidth(), fits.sizeHint().width());
    // Shorter again: back to the form's width.
    fits.hide();
    fits.setText(QStringLiteral("OK"));
    fits.show();
    EXPECT_EQ(fits.minimumWidth(), fixed);
    EXPECT_EQ(fits.maximumWidth(), fixed);
}

// A set minimum hides the layout's own from the layout around the container, which then squeezes its children over
// each other.
TEST(GrowToTextTest, AContainerTakesTheMinimumOfItsLayout)
{
    QWidget container;
    auto* layout = new QHBoxLayout(&container);
    for (int button = 0; button < 3; ++button)
        layout->addWidget(new QPushButton(QStringLiteral("A button with a long text %1").arg(button)));
    container.setMinimumWidth(50);
    GrowToText(container);
    EXPECT_EQ(container.minimumWidth(), layout->totalMinimumSize().width());
    EXPECT_GT(container.minimumWidth(), 50);

    // A child that grows grows the container once the layout has asked again.
    auto* grown = qobject_cast<QPushButton*>(layout->itemAt(0)->widget());
    grown->setMinimumWidth(grown->sizeHint().width() + 200);
    QApplication::processEvents();
    EXPECT_EQ(container.minimumWidth(), layout->totalMinimumSize().width());
}

// A fixed box with a wrapped text takes the height that the text needs at the box's width, and keeps its width.
TEST(GrowToTextTest, AFixedBoxGrowsToItsWrappedTextAtItsWidth)
{
    QWidget box;
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(QStringLiteral("A sentence that wraps over many lines in a narrow box, and on, and on, and on."));
    text->setWordWrap(true);
    layout->addWidget(text);
    box.setFixedSize(120, 30);
    GrowToText(box);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.minimumWidth(), 120);
    EXPECT_EQ(box.maximumWidth(), 120);
    EXPECT_EQ(box.minimumHeight(), layout->totalHeightForWidth(120));
    EXPECT_GT(box.minimumHeight(), 30);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

} // namespace
