/*
 * Turns the colours of a style into one Qt style sheet by filling named placeholders in a fixed
 * template. styleSheetOf copies the template, colourTable supplies a text for each placeholder,
 * and faceOf supplies the one value that may be a gradient instead of a plain colour. Nothing is
 * kept between calls, so a change of style means building the whole sheet again. The order of the
 * rules in the template matters: between selectors of equal weight the later one wins, which is
 * how the focus and disabled looks override the hover look written above them.
 */
#include "gui/styles/StyleSheet.h"

#include "gui/styles/ColorContrast.h"

#include <QMap>

namespace velmora::gui {

namespace {

// Placeholders are written %{name}; every one of them is listed in colourTable().
constexpr const char* kSheet = R"(
QToolTip { color: %{text}; background: %{toolTipBase}; border: 1px solid %{border}; padding: 3px; }

QPushButton, QToolButton {
    color: %{text}; background: %{face}; border: 1px solid %{border}; border-radius: 4px;
    padding: 4px 10px;
}
QToolButton { padding: 3px 6px; }
QPushButton:hover, QToolButton:hover { background: %{hover}; border-color: %{accent}; }
QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: %{pressed}; }
/* The focus is a ring of two pixels in the accent; the padding gives way by the extra pixel,
   so that nothing moves when the focus arrives. */
QPushButton:focus, QToolButton:focus { border: 2px solid %{accent}; padding: 3px 9px; }
QToolButton:focus { padding: 2px 5px; }
QPushButton:default { border-color: %{accent}; }
QPushButton:disabled, QToolButton:disabled {
    color: %{disabledText}; background: %{button}; border-color: %{border};
}

/* Split buttons: one frame, the arrow part divided by a thin line. */
QToolButton[popupMode="1"] { padding-right: 24px; }
QToolButton::menu-button {
    border: none; border-left: 1px solid %{border}; width: 20px; margin: 3px 0;
}
QToolButton::menu-button:hover { background: %{hover}; }

/* A minor command of the details line: a link-like text, no face. */
QPushButton#SButOpenCacheFolder {
    background: transparent; border: none; color: %{hint}; padding: 2px 4px;
}
QPushButton#SButOpenCacheFolder:hover { text-decoration: underline; }
QPushButton#SButOpenCacheFolder:disabled { color: %{disabledText}; }
QPushButton#SButOpenCacheFolder:focus { border: 2px solid %{accent}; padding: 0 2px; }

QLineEdit, QComboBox, QSpinBox, QPlainTextEdit, QTextEdit {
    color: %{text}; background: %{base}; border: 1px solid %{border}; border-radius: 3px;
    padding: 3px 5px; selection-background-color: %{accent}; selection-color: %{accentText};
}
QComboBox { padding-right: 22px; }
QComboBox::drop-down {
    subcontrol-origin: border; subcontrol-position: center right; width: 22px; border: none;
    background: transparent;
}
QComboBox::down-arrow { image: url(:/styles/chevron-down-%{arrow}.png); width: 12px; height: 12px; }
QComboBox::down-arrow:disabled { image: url(:/styles/chevron-down-muted.png); }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QPlainTextEdit:focus, QTextEdit:focus {
    border: 2px solid %{accent}; padding: 2px 4px;
}
QComboBox:focus { padding-right: 21px; }
/* The field inside an editable drop-down: the drop-down already draws the frame and the padding. */
QComboBox QLineEdit, QComboBox QLineEdit:focus, QComboBox QLineEdit:disabled {
    border: none; padding: 0; background: transparent;
}
/* A disabled field sinks into the window: no face of its own, a faint frame, quiet text. */
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled {
    color: %{disabledText}; background: %{window}; border-color: %{quietBorder};
}
QComboBox QAbstractItemView {
    color: %{text}; background: %{base}; border: 1px solid %{border};
    selection-background-color: %{accent}; selection-color: %{accentText};
}

/* A list with the focus has a frame in the accent. A tree or a one-column list also shows its
   selection in the accent only while it has the focus, a quiet tint otherwise, so the eye finds
   where the keys go; a table keeps its selected rows in the accent, its frame tells the focus. */
QTreeView, QListView, QTableView {
    color: %{text}; background: %{base}; alternate-background-color: %{alternate};
    border: 1px solid %{border}; selection-background-color: %{accent};
    selection-color: %{accentText}; outline: 0;
}
QTreeView:focus, QListView:focus, QTableView:focus { border: 2px solid %{accent}; }
QTreeView::item, QListView::item { padding: 2px 0; }
QTreeView::item:hover, QListView::item:hover { background: %{hoverRow}; }
QTreeView::item:selected, QListView::item:selected {
    background: %{quietSelection}; color: %{text};
}
QTreeView::item:selected:focus, QListView::item:selected:focus {
    background: %{accent}; color: %{accentText};
}
QHeaderView::section {
    color: %{headerText}; background: %{header}; border: none; border-right: 1px solid %{border};
    border-bottom: 1px solid %{border}; padding: 4px 6px; font-weight: 600;
}

QTabWidget::pane { border: 1px solid %{border}; top: -1px; background: %{window}; }
QTabBar::tab {
    color: %{text}; background: %{button}; border: 1px solid %{border}; padding: 5px 14px;
    margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px;
}
QTabBar::tab:hover { background: %{hover}; }
/* The active tab joins its page: the list's colour with an accent line on top. */
QTabBar::tab:selected {
    background: %{base}; border-top: 3px solid %{accent}; border-bottom-color: %{base};
}

QMenu { color: %{text}; background: %{base}; border: 1px solid %{border}; padding: 4px 0; }
QMenu::item { padding: 5px 26px 5px 28px; }
QMenu::item:selected { background: %{accent}; color: %{accentText}; }
QMenu::item:disabled { color: %{disabledText}; }
QMenu::icon { padding-left: 6px; }
QMenu::separator { height: 1px; background: %{border}; margin: 4px 8px; }

/* Bottom bar and status bar. A disabled page button stands for the page shown. */
QWidget#StatusPanel { background: %{bar}; border-top: 1px solid %{barBorder}; }
QWidget#StatusPanel QPushButton, QWidget#StatusPanel QToolButton {
    color: %{barText}; background: %{barButton}; border: 1px solid %{barBorder}; padding: 4px 8px;
}
QWidget#StatusPanel QPushButton:hover, QWidget#StatusPanel QToolButton:hover {
    border-color: %{accent};
}
QWidget#StatusPanel QPushButton:disabled {
    color: %{barDisabledText}; background: %{bar}; border-color: %{barBorder};
}
QWidget#StatusPanel QToolButton { border-color: transparent; background: transparent; }
QWidget#StatusPanel QPushButton:focus, QWidget#StatusPanel QToolButton:focus {
    border: 2px solid %{accent}; padding: 3px 7px;
}
QStatusBar { background: %{bar}; color: %{barText}; border-top: 1px solid %{barBorder}; }
QStatusBar::item { border: none; }
QStatusBar QLabel {
    color: %{barText}; border: none; border-right: 1px solid %{barBorder}; padding: 0 4px;
}

QScrollBar:vertical { background: %{window}; width: 12px; margin: 0; }
QScrollBar:horizontal { background: %{window}; height: 12px; margin: 0; }
QScrollBar::handle {
    background: %{border}; border-radius: 4px; min-height: 24px; min-width: 24px; margin: 2px;
}
QScrollBar::handle:hover { background: %{accent}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QCheckBox { spacing: 6px; }

/* Qt paints the notification balloon pale yellow whatever the style: dark text on it. */
QBalloonTip QLabel { color: #1a1a1a; }
QBalloonTip QPushButton { background: transparent; border: none; padding: 0; }

QToolButton[groupHeader="true"] {
    color: %{headerText}; background: %{header}; border: 1px solid %{headerBorder};
    border-radius: 4px; font-weight: bold; padding: 6px 8px; text-align: left;
}
QToolButton[groupHeader="true"]:hover { border-color: %{accent}; }
QToolButton[groupHeader="true"]:focus { border: 2px solid %{accent}; padding: 5px 7px; }
/* A notice over the window that stands for a balloon. */
QFrame[notice="true"] {
    background: %{toolTipBase}; border: 1px solid %{accent}; border-radius: 4px;
}
QFrame[notice="true"] QLabel { color: %{text}; background: transparent; }
QLabel[explanatory="true"], QLabel#LabelSaved { color: %{hint}; }
QLabel:disabled { color: %{disabledText}; }
/* The header band of every dialog. */
QFrame[band="true"], QLabel[band="true"] { background: %{band}; color: %{bandText}; }
QFrame[band="true"] QLabel { color: %{bandText}; background: transparent; }
)";

// The background of a push or tool button at rest. A flat style gives a plain colour name and a
// raised one a gradient; both are valid after "background:", so the template needs only one
// placeholder for the two kinds. Disabled buttons take the plain button colour instead and so lose
// the raised look.
QString faceOf(const StyleColours& c) {
    if (!c.raised)
        return c.button.name();
    // The coordinates run from 0 to 1 over the button's own rectangle, so the shading goes from
    // top to bottom at any size. The top is the button colour moved 55% toward white: #dcdcde
    // gives 220 + 35 * 0.55 = 239 for red and green and 222 + 33 * 0.55 = 240 for blue, which is
    // #efeff0. The bottom is the button colour itself.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(mixColours(c.button, QColor("#ffffff"), 0.55).name(), c.button.name());
}

// Maps each placeholder name, without its %{ and }, to the text that replaces it. A new
// placeholder in the template needs an entry here: without one its raw text stays in the sheet,
// which Qt then cannot parse properly. QColor::name() writes #rrggbb and drops any alpha, so the
// colours reach the sheet opaque. No value may itself contain a placeholder, because the
// replacement runs once per key in key order.
QMap<QString, QString> colourTable(const StyleColours& c) {
    // Feedback moves away from the style's general tone: dark styles lighten the button, light
    // ones darken it. The factors are percentages applied to the HSV value, so 125 turns a value
    // of 68 into 85, while darker(106) turns 222 into about 209.
    const QColor hover = c.dark ? c.button.lighter(125) : c.button.darker(106);
    // Goes further in the same direction as the hover colour, so that pressing a hovered button
    // reads as a second step: 222 becomes about 193 here against 209 for the hover.
    const QColor pressed = c.dark ? c.button.lighter(145) : c.button.darker(115);
    // A tint of the accent over the list background, stronger in dark styles. For a white base and
    // the accent #3f6cae, 12% gives 255 - 192 * 0.12 = 232 for red and #e8edf5 as a whole. It
    // stays below the 30% that styleColours() uses for quietSelection, so a hovered row looks
    // fainter than a selected one.
    const QColor hoverRow = mixColours(c.base, c.accent, c.dark ? 0.18 : 0.12);
    // Most entries pass a style colour through; headerBorder and quietBorder are mixed here from
    // two of them. The arrow entry is no colour but part of a picture's file name, and it is the
    // opposite of the style: a dark style asks for chevron-down-light.png.
    return {
        {QStringLiteral("window"), c.window.name()},
        {QStringLiteral("base"), c.base.name()},
        {QStringLiteral("alternate"), c.alternate.name()},
        {QStringLiteral("text"), c.text.name()},
        {QStringLiteral("button"), c.button.name()},
        {QStringLiteral("face"), faceOf(c)},
        {QStringLiteral("hover"), hover.name()},
        {QStringLiteral("pressed"), pressed.name()},
        {QStringLiteral("hoverRow"), hoverRow.name()},
        {QStringLiteral("border"), c.border.name()},
        {QStringLiteral("accent"), c.accent.name()},
        {QStringLiteral("accentText"), c.accentText.name()},
        {QStringLiteral("bar"), c.bar.name()},
        {QStringLiteral("barText"), c.barText.name()},
        {QStringLiteral("barButton"), c.barButton.name()},
        {QStringLiteral("barBorder"), c.barBorder.name()},
        {QStringLiteral("barDisabledText"), c.barDisabledText.name()},
        {QStringLiteral("header"), c.header.name()},
        {QStringLiteral("headerText"), c.headerText.name()},
        {QStringLiteral("headerBorder"), mixColours(c.header, c.headerText, 0.2).name()},
        {QStringLiteral("hint"), c.hint.name()},
        {QStringLiteral("disabledText"), c.disabledText.name()},
        {QStringLiteral("toolTipBase"), c.toolTipBase.name()},
        {QStringLiteral("band"), c.band.name()},
        {QStringLiteral("bandText"), c.bandText.name()},
        {QStringLiteral("quietSelection"), c.quietSelection.name()},
        {QStringLiteral("quietBorder"), mixColours(c.border, c.window, 0.5).name()},
        {QStringLiteral("arrow"), c.dark ? QStringLiteral("light") : QStringLiteral("dark")},
    };
}

} // namespace

// Expects colours that are already complete, as styleColours() returns them; the derived ones,
// such as disabledText, are not worked out again here.
QString styleSheetOf(const StyleColours& colours) {
    QString css = QString::fromUtf8(kSheet);
    const QMap<QString, QString> table = colourTable(colours);
    // The braces are part of the searched text, so the key "bar" cannot match inside %{barText}
    // and the order of the keys does not matter. Each pass replaces every occurrence of its
    // placeholder, and a key the template does not use changes nothing.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        css.replace(QStringLiteral("%{") + it.key() + QLatin1Char('}'), it.value());
    return css;
}

} // namespace velmora::gui
