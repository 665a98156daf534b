/*
 * Turns palette brushes into text and compares the text with expected strings, so a failure prints
 * both sides in readable form. The two Describe overloads handle a colour and a brush, and A and B
 * supply the gradient strings that several buttons share. The button test runs over groups of
 * widgets with one look, while the map test has its own expected values. Both go through the
 * active, inactive and disabled groups, since a palette can hold different brushes for each.
 */
#include "tests/mainwindow/FormFixture.h"

#include <QLinearGradient>
#include <QPalette>

#include <string>
#include <vector>

namespace {

std::string Describe(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha())
        .toStdString();
}

// A brush as text: its colour, or its gradient's line, spread and stops in object-bounding coordinates.
std::string Describe(const QBrush& brush)
{
    // Null for a brush without a gradient, which is then described by its colour.
    const QGradient* gradient = brush.gradient();
    if (!gradient)
        return Describe(brush.color());
    // The cast below is valid only for a linear gradient, and the expected coordinates make sense
    // only relative to the object's box. Anything else yields a fixed text that matches no
    // expected string.
    if (gradient->type() != QGradient::LinearGradient || gradient->coordinateMode() != QGradient::ObjectBoundingMode)
        return "unexpected gradient";
    const auto* linear = static_cast<const QLinearGradient*>(gradient);
    std::string text = QStringLiteral("%1 (%2,%3)-(%4,%5)")
                           .arg(gradient->spread() == QGradient::PadSpread ? "pad" : "reflect")
                           .arg(linear->start().x())
                           .arg(linear->start().y())
                           .arg(linear->finalStop().x())
                           .arg(linear->finalStop().y())
                           .toStdString();
    // QString::number writes six significant digits, so a stop at 0.61363636 reads 0.613636.
    // Expected strings have to be written to that precision.
    for (const auto& [position, colour] : gradient->stops())
        text += " " + QString::number(position).toStdString() + ":" + Describe(colour);
    return text;
}

// Gives the text of a padded, nearly vertical gradient with stops at 0 and 1. Called with
// "rgba(63,61,61,179)" and "rgba(255,255,255,0)", it ends in " 0:rgba(63,61,61,179)
// 1:rgba(255,255,255,0)".
std::string A(const char* from, const char* to)
{
    return std::string("pad (0.483,0)-(0.477636,1) 0:") + from + " 1:" + to;
}

// Must match the output of Describe character for character, including the single spaces between
// stops.
const std::string B = "reflect (0.494,0.5005)-(0.494,1) 0.613636:rgba(20,20,20,96) 1:rgba(167,167,167,55)";
const std::string Transparent = "rgba(0,0,0,0)";

// The text colour holds for all three colour groups. The fill serves the active and inactive
// groups, and the disabled group has its own, which may be the same string.
struct PaletteCase {
    std::vector<const char*> widgets;
    std::string text;
    std::string fill;
    std::string disabledFill;
};

} // namespace

TEST_F(FormTest, ButtonsCarryTheirPalettes)
{
    const PaletteCase palettes[] = {
        { { "pushButtonDeleteCase", "pushButtonBackToWelcome", "pushButtonBackToWelcomeViewPage", "pushButtonBackToCase",
              "pushButtonViewProperties", "pushButtonAbortSearch" },
            "rgba(240,240,240,255)", Transparent, Transparent },
        { { "pushButtonCloseRecoveryDataViewer" }, "rgba(240,240,240,255)", "rgba(26,26,26,255)", "rgba(26,26,26,255)" },
        { { "pushButtonStartAcquisition", "pushButtonOpenCase", "pushButtonImport", "pushButtonStartAcquisition_VKR_page_Small",
              "pushButtonOpenCase_VKR_page_Small" },
            "rgba(75,75,75,255)", Transparent, A("rgba(63,61,61,77)", "rgba(53,51,51,127)") },
        { { "pushButtonStartAcquisition_VKR_page", "pushButtonOpenCase_VKR_page" }, "rgba(75,75,75,255)", Transparent,
            Transparent },
        { { "pushButtonStartAcquisition_VKRBOX" }, "rgba(75,75,75,255)", B, A("rgba(63,61,61,102)", "rgba(63,61,61,204)") },
        { { "pushButtonAbout" }, "rgba(185,185,185,255)", B, A("rgba(63,61,61,77)", "rgba(63,61,61,127)") },
        { { "pushButtonBrowseFolder", "pushButtonSaveOptions", "pushButtonCancelOptions", "pushButtonSaveReport",
              "pushButtonExportCancel", "pushButtonAbortAcquisition", "pushButtonCloseAcqusitionWidget" },
            "rgba(240,240,240,255)", A("rgba(73,71,71,179)", "rgba(255,255,255,0)"),
            A("rgba(73,71,71,179)", "rgba(255,255,255,0)") },
        { { "pushButtonCloseAbout" }, "rgba(240,240,240,255)", A("rgba(63,61,61,179)", "rgba(255,255,255,0)"),
            A("rgba(63,61,61,179)", "rgba(255,255,255,0)") },
    };
    for (const PaletteCase& expected : palettes)
        for (const char* name : expected.widgets) {
            SCOPED_TRACE(name);
            // Looked up as a plain QWidget, since the palette is all that is needed.
            const QWidget* button = Find(name);
            ASSERT_NE(button, nullptr);
            const QPalette& palette = button->palette();
            for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
                SCOPED_TRACE(group);
                // For pushButtonAbout this picks B in the active and inactive groups and the
                // gradient made by A in the disabled one.
                const std::string& fill = group == QPalette::Disabled ? expected.disabledFill : expected.fill;
                for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
                    EXPECT_EQ(Describe(palette.brush(group, role)), expected.text) << role;
                // The three background roles are expected to share one brush, so a change to one
                // role alone fails.
                for (auto role : { QPalette::Button, QPalette::Base, QPalette::Window })
                    EXPECT_EQ(Describe(palette.brush(group, role)), fill) << role;
            }
            // With this off, Qt does not fill the widget's background from the palette before its
            // paint event.
            EXPECT_FALSE(button->autoFillBackground());
        }
}

TEST_F(FormTest, TheMapViewIsGreenByPaletteAndByItsOwnStyleSheet)
{
    const QWidget* earth = Find("widgetEarth");
    ASSERT_NE(earth, nullptr);
    // The style sheet and the palette are separate settings that name the same green, so a change
    // of colour has to be made in both.
    EXPECT_EQ(earth->styleSheet(), QStringLiteral("background-color: rgb(122, 255, 102);"));
    const QPalette& palette = earth->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        SCOPED_TRACE(group);
        for (auto role : { QPalette::Button, QPalette::Base, QPalette::Window })
            EXPECT_EQ(Describe(palette.brush(group, role)), "rgba(122,255,102,255)") << role;
        // Only the text differs by group: grey when disabled, black otherwise.
        const std::string text = group == QPalette::Disabled ? "rgba(127,127,127,255)" : "rgba(0,0,0,255)";
        for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            EXPECT_EQ(Describe(palette.brush(group, role)), text) << role;
        EXPECT_EQ(Describe(palette.brush(group, QPalette::ToolTipBase)), "rgba(255,255,220,255)");
        EXPECT_EQ(Describe(palette.brush(group, QPalette::Dark)), "rgba(127,127,127,255)");
    }
}
