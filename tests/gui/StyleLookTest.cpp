/*
 * Checks the visual styles at three levels: the colour tables, the palette and style sheet they
 * produce, and the pixels and icons that are finally drawn. Contrast ratios are the common
 * measure, so the formula itself is tested first against known values. The EveryStyle tests run
 * once for each name in styleNames(), while the plain tests cover the list, the desktop-following
 * entry and unknown names. Applying a style changes the whole application, so a test that reads
 * the palette, the style sheet or the active name applies the style it needs first and does not
 * rely on the order of tests.
 */
#include "gui/app/ProgramIcon.h"
#include "gui/styles/ColorContrast.h"
#include "gui/styles/DesktopScheme.h"
#include "gui/styles/StyleSheet.h"
#include "gui/styles/StyleThemes.h"
#include "gui/styles/VelmoraStyle.h"

#include "StyleTestNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace velmora::gui;

namespace {

constexpr double kReadable = 4.5; // the accessibility guidelines' minimum for ordinary text

// The parameter is a style name taken from styleNames(), so a style added to that list goes
// through all these tests. The fixed counts of six elsewhere have to be changed by hand.
class EveryStyle : public ::testing::TestWithParam<QString> {};

} // namespace

TEST(ColourContrast, MatchesTheGuidelinesFormula) {
    // Black on white is the largest possible ratio, 1.05 / 0.05 = 21, and equal colours give 1.
    // The greys #777777 and #767676 are neighbours on either side of the 4.5 limit, at 4.48 and
    // 4.54; a tolerance of 0.01 keeps them apart.
    const struct {
        const char* a;
        const char* b;
        double ratio;
    } cases[] = {{"#000000", "#ffffff", 21.0},
                 {"#ffffff", "#ffffff", 1.0},
                 {"#777777", "#ffffff", 4.48},
                 {"#767676", "#ffffff", 4.54},
                 {"#0000ff", "#ffffff", 8.59}};
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(QColor(c.a), QColor(c.b)), c.ratio, 0.01) << c.a << " " << c.b;
}

TEST(ColourContrast, SubduedTextStaysReadableOnEveryBackground) {
    const QColor text("#202020");
    // For dark text the darker background gives the lower contrast, so #dadada limits how far the
    // text may fade. A result judged on white alone could fail there.
    const QList<QColor> backgrounds{QColor("#ffffff"), QColor("#dadada")};
    const QColor subdued = subduedText(text, QColor("#ffffff"), backgrounds, 4.6);
    EXPECT_NE(subdued, text); // moved toward the background...
    for (const QColor& background : backgrounds)
        EXPECT_GE(contrastRatio(subdued, background), 4.6); // ...but not past readability
}

TEST(Styles, SixStylesInTheirOrder) {
    EXPECT_EQ(styleNames(), (QStringList{"Smokey Quartz Kamri", "Cyan Dusk", "Emerald Light Slate",
                                         "Iceberg Classico", "Silver", "Light"}));
    // Indexes are zero-based: 0 to 5 are the six styles and 6 follows the desktop. Anything
    // outside, such as 7 or -1, gives an empty name instead of a fallback style.
    EXPECT_EQ(styleNameForIndex(6), followDesktopStyleName()); // the desktop's, after the six
    EXPECT_TRUE(styleNameForIndex(7).isEmpty());
    EXPECT_TRUE(styleNameForIndex(-1).isEmpty());
    EXPECT_FALSE(styleColours("Nonexistent").has_value());
}

TEST(Styles, TheDesktopsPreferenceIsReadFromItsThemeOrPalette) {
    QPalette light;
    light.setColor(QPalette::Window, QColor("#f0f0f0"));
    light.setColor(QPalette::WindowText, QColor("#101010"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor("#202020"));
    dark.setColor(QPalette::WindowText, QColor("#e0e0e0"));
    // A theme name that states a variant wins over the palette: "Yaru-dark" makes a light palette
    // count as dark, and "Adwaita:light" does the reverse. An empty name or plain "Adwaita" states
    // none, so the palette's window and text colours decide.
    const struct {
        const QPalette& palette;
        const char* gtkTheme;
        bool dark;
    } cases[] = {{light, "", false},
                 {dark, "", true},
                 {light, "Adwaita:dark", true},
                 {light, "Yaru-dark", true},
                 {dark, "Adwaita:light", false},
                 {dark, "Adwaita", true}};
    for (const auto& c : cases)
        EXPECT_EQ(desktopPrefersDark(c.palette, QString::fromLatin1(c.gtkTheme)), c.dark)
            << c.gtkTheme;
}

TEST(Styles, TheDesktopsStyleIsOneOfTheSixAndKeepsItsOwnName) {
    ASSERT_TRUE(applyStyleByName(followDesktopStyleName()));
    EXPECT_EQ(activeStyleName(), followDesktopStyleName());
    const StyleColours c = activeStyleColours();
    // The expectation is worked out from the same desktop preference, so the test holds on a light
    // and on a dark desktop alike. Only the colours are borrowed from the chosen style; the active
    // name stays that of the desktop entry.
    const StyleColours meant =
        *styleColours(desktopPrefersDark() ? QStringLiteral("Cyan Dusk") : QStringLiteral("Light"));
    EXPECT_EQ(c.window, meant.window);
    EXPECT_EQ(c.accent, meant.accent);
    EXPECT_EQ(c.dark, desktopPrefersDark());
    // Leaves the application on a fixed style, no longer one that depends on the desktop.
    ASSERT_TRUE(applyStyleByName("Silver"));
}

TEST(Styles, DistinctAtAGlance) {
    // No two styles share their window, bar or accent colour.
    QSet<QRgb> windows, bars, accents;
    // A set keeps equal colours once, so two styles sharing a window colour would leave 5 entries
    // instead of 6. Each kind of colour has its own set, because a window of one style may match a
    // bar of another.
    for (const QString& name : styleNames()) {
        const StyleColours c = *styleColours(name);
        windows.insert(c.window.rgb());
        bars.insert(c.bar.rgb());
        accents.insert(c.accent.rgb());
    }
    EXPECT_EQ(windows.size(), 6);
    EXPECT_EQ(bars.size(), 6);
    EXPECT_EQ(accents.size(), 6);
}

TEST_P(EveryStyle, EveryTextIsReadableOnItsBackground) {
    const StyleColours c = *styleColours(GetParam());
    for (const ColourPair& pair : textPairs(c))
        EXPECT_GE(contrastRatio(pair.text, pair.background), kReadable)
            << pair.place.toStdString() << ": " << pair.text.name().toStdString() << " on "
            << pair.background.name().toStdString();
}

TEST_P(EveryStyle, AppliedPaletteKeepsDisabledTextReadable) {
    ASSERT_TRUE(applyStyleByName(GetParam()));
    EXPECT_EQ(activeStyleName(), GetParam());
    // Read back from the application, not from the colour table, so the step that turns colours
    // into a palette is tested as well.
    const QPalette p = QApplication::palette();
    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button},
                 {QPalette::HighlightedText, QPalette::Highlight}};
    for (const auto group : {QPalette::Active, QPalette::Disabled})
        for (const auto& pair : pairs)
            EXPECT_GE(contrastRatio(p.color(group, pair.text), p.color(group, pair.background)),
                      kReadable)
                << "group " << group << " role " << pair.text;
    // Disabled text looks disabled: quieter than the ordinary text.
    EXPECT_LT(
        contrastRatio(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Window)),
        contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)));
}

TEST_P(EveryStyle, StyleSheetHasEveryColourFilledIn) {
    ASSERT_TRUE(applyStyleByName(GetParam())); // also makes the pictures available
    const QString css = styleSheetOf(*styleColours(GetParam()));
    // "%{" opens a placeholder in the sheet's template, so one left in the result means a colour
    // name that was never replaced.
    EXPECT_FALSE(css.contains("%{")) << css.toStdString();
    // Every picture the sheet names is there.
    const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
    // The pattern takes only resource paths, which start with a colon, and captures them without
    // the brackets: url(:/a.png) gives ":/a.png". QImage is null both for a missing picture and
    // for one that cannot be decoded.
    int pictures = 0;
    for (const QRegularExpressionMatch& m : url.globalMatch(css)) {
        ++pictures;
        EXPECT_FALSE(QImage(m.captured(1)).isNull()) << m.captured(1).toStdString();
    }
    // Without this minimum the loop would pass on a sheet in which the pattern matched nothing.
    EXPECT_GE(pictures, 2);
}

TEST_P(EveryStyle, TickedCheckBoxShowsATick) {
    ASSERT_TRUE(applyStyleByName(GetParam()));
    const QPalette palette = QApplication::palette();
    const QColor fill = palette.color(QPalette::Highlight);
    const QColor mark = palette.color(QPalette::HighlightedText);
    struct Counts {
        int fill = 0;
        int mark = 0;
    };
    // Paints the bare indicator on a 16 by 16 image filled with the window colour and counts the
    // pixels close to the accent and to the tick colour. No widget is involved, so the state flags
    // and the palette must be set in the option by hand.
    const auto draw = [&](bool checked) {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 16, 16);
        option.palette = palette;
        option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(palette.color(QPalette::Window));
        QPainter painter(&image);
        VelmoraStyle style;
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        // The painter must be finished before the pixels are read; left to its destructor, it
        // would end only after the counting.
        painter.end();
        // Smoothed edges blend colours, so an exact match would miss pixels. The differences of
        // the three channels are added: 10 in each makes 30 and counts as near, 15 in each makes
        // 45 and does not.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <
                   40;
        };
        Counts counts;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                counts.fill += near(image.pixelColor(x, y), fill);
                counts.mark += near(image.pixelColor(x, y), mark);
            }
        return counts;
    };
    const Counts ticked = draw(true);
    // The limits are deliberately loose, 40 and 8 of 256 pixels, so that small changes to the
    // shape of the box or tick do not break the test.
    EXPECT_GE(ticked.fill, 40);     // a box in the accent...
    EXPECT_GE(ticked.mark, 8);      // ...with a tick in the readable colour on it
    EXPECT_LT(draw(false).fill, 4); // unticked: no accent box
}

TEST_P(EveryStyle, AnEmptyCheckBoxIsSeenOnTheWindowAndInLists) {
    const StyleColours c = *styleColours(GetParam());
    // The frame is the only thing that shows an unticked box, so it has to stand out from both
    // backgrounds. The limit is 3.0, the usual minimum for graphical parts, not the 4.5 for text.
    const QColor frame = VelmoraStyle::uncheckedFrameColour(c.text, c.base, c.window);
    EXPECT_GE(contrastRatio(frame, c.base), 3.0) << frame.name().toStdString();
    EXPECT_GE(contrastRatio(frame, c.window), 3.0) << frame.name().toStdString();
}

TEST_P(EveryStyle, DisabledFieldsLookDisabled) {
    ASSERT_TRUE(applyStyleByName(GetParam()));
    const StyleColours c = *styleColours(GetParam());
    // Quieter than ordinary text wherever a field is drawn, yet readable (checked above).
    EXPECT_LT(contrastRatio(c.disabledText, c.base), contrastRatio(c.text, c.base));
    EXPECT_LT(contrastRatio(c.disabledText, c.window), contrastRatio(c.text, c.window));
    const QString css = styleSheetOf(c);
    EXPECT_TRUE(css.contains(QStringLiteral("QLineEdit:disabled")));
}

// GoogleTest accepts only letters, digits and underscores in the names of parameterised tests, so
// the generator removes the blanks: "Cyan Dusk" runs as "CyanDusk".
INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle, ::testing::ValuesIn(styleNames().toList()),
                         velmora::test::styleTestName);

TEST(Styles, UnknownNameChangesNothing) {
    ASSERT_TRUE(applyStyleByName("Silver"));
    // Taken after a successful change, so the comparison below shows that a refused name leaves
    // both the active name and the sheet as they were.
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(applyStyleByName("Нет такого"));
    EXPECT_EQ(activeStyleName(), "Silver");
    EXPECT_EQ(qApp->styleSheet(), sheet);
}

TEST(Styles, StandardIconsComeFromTheIconTheme) {
    ASSERT_TRUE(applyStyleByName("Silver"));
    const struct {
        QStyle::StandardPixmap pixmap;
        const char* name;
    } cases[] = {{QStyle::SP_MessageBoxWarning, "dialog-warning"},
                 {QStyle::SP_MessageBoxCritical, "dialog-error"},
                 {QStyle::SP_MessageBoxInformation, "dialog-information"},
                 {QStyle::SP_MessageBoxQuestion, "dialog-question"},
                 {QStyle::SP_DirOpenIcon, "folder-open"},
                 {QStyle::SP_DialogSaveButton, "document-save"}};
    for (const auto& c : cases) {
        // QIcon::name() gives the name an icon was requested by from the theme, so matching it
        // shows where the icon came from. The pixmap check adds that the theme really has a
        // picture for that name.
        const QIcon icon = QApplication::style()->standardIcon(c.pixmap);
        EXPECT_EQ(icon.name(), QString::fromLatin1(c.name)) << c.name;
        EXPECT_FALSE(icon.pixmap(32, 32).isNull()) << c.name;
    }
}

TEST(ProgramIcon, DrawnAtTheDesktopSizes) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // Not a blank: the picture has its plate and its light stack.
    const QImage image = icon.pixmap(48, 48).toImage();
    // Alpha above 200 of 255 in the middle rules out a transparent picture, and two different
    // pixels on the same row rule out one flat colour.
    EXPECT_GT(qAlpha(image.pixel(24, 24)), 200);
    EXPECT_NE(image.pixel(4, 24), image.pixel(16, 24));
}
