#include "gui/styles/StyleThemes.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace velmora::gui {

namespace {

// The colours a theme is made of; the palette and the style sheet are derived from them.
struct Theme {
    const char* name;
    bool dark;
    const char* window;    // window and panel background
    const char* base;      // lists and edit fields
    const char* alternate; // alternating rows
    const char* text;      // ordinary text
    const char* button;    // button face
    const char* border;    // frames and separators
    const char* accent;    // selection, focus, active tab
    const char* accentText;
    const char* bar;  // bottom bar and status bar
    const char* hint; // explanatory lines (a blue of the theme)
};

constexpr Theme kThemes[] = {
    {"Smokey Quartz Kamri", true, "#3a3334", "#2d2829", "#352f30", "#ece3e1", "#4a4143", "#5d5254",
     "#b9838c", "#1e1a1b", "#2a2425", "#8fb8ff"},
    {"Cyan Dusk", true, "#1d2934", "#162029", "#1b2630", "#d9e8f0", "#283947", "#35495a", "#26a9c8",
     "#0b1a22", "#142029", "#6cc4ff"},
    {"Emerald Light Slate", false, "#e4e9ed", "#ffffff", "#f1f5f3", "#1f2a33", "#d4dce2", "#aab6bf",
     "#1c9a68", "#ffffff", "#cfd8de", "#1d5fbf"},
    {"Iceberg Classico", false, "#e7f0f7", "#fbfdff", "#eef5fb", "#12324a", "#d2e3f0", "#a3bfd6",
     "#3a7dc2", "#ffffff", "#cadef0", "#1656b0"},
    {"Silver", false, "#ebebeb", "#ffffff", "#f4f4f4", "#202020", "#dadada", "#b4b4b4", "#4a76b8",
     "#ffffff", "#d6d6d6", "#1f5fbf"},
    {"Light", false, "#f7f7f7", "#ffffff", "#f9f9f9", "#1a1a1a", "#ffffff", "#d0d0d0", "#0a7cf0",
     "#ffffff", "#efefef", "#0b5fcf"},
};

QString activeName;

const Theme* findTheme(const QString& name) {
    for (const Theme& t : kThemes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QPalette paletteOf(const Theme& t) {
    const QColor window(t.window), base(t.base), text(t.text), button(t.button);
    const QColor accent(t.accent), accentText(t.accentText);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(t.alternate));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, t.dark ? QColor("#ffffff") : QColor("#b00020"));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, accentText);
    p.setColor(QPalette::ToolTipBase, t.dark ? window.lighter(130) : QColor("#fffdf0"));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, t.dark ? text.darker(160) : text.lighter(250));
    p.setColor(QPalette::Link, QColor(t.hint));
    p.setColor(QPalette::LinkVisited, QColor(t.hint).darker(120));
    p.setColor(QPalette::Light, button.lighter(130));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, QColor(t.border));
    p.setColor(QPalette::Dark, button.darker(150));
    p.setColor(QPalette::Shadow, t.dark ? QColor("#000000") : button.darker(250));
    const QColor disabledText = t.dark ? text.darker(200) : text.lighter(300);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(t.border));
    return p;
}

QString styleSheetOf(const Theme& t) {
    const QColor button(t.button), accent(t.accent);
    const QString hover = (t.dark ? button.lighter(125) : button.darker(106)).name();
    const QString pressed = (t.dark ? button.lighter(145) : button.darker(115)).name();
    QString css = QStringLiteral(R"(
QWidget { color: %text; }
QToolTip { border: 1px solid %border; padding: 3px; }
QPushButton, QToolButton {
    background: %button; border: 1px solid %border; border-radius: 4px; padding: 4px 10px;
}
QToolButton { padding: 3px 6px; }
QPushButton:hover, QToolButton:hover { background: %hover; border-color: %accent; }
QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: %pressed; }
QPushButton:default { border: 2px solid %accent; }
QPushButton:disabled, QToolButton:disabled { color: palette(mid); border-color: %border; }
QPushButton:focus, QToolButton:focus { border-color: %accent; }
QLineEdit, QComboBox, QSpinBox, QPlainTextEdit, QTextEdit {
    background: %base; border: 1px solid %border; border-radius: 3px; padding: 3px 5px;
    selection-background-color: %accent; selection-color: %accentText;
}
QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus { border: 1px solid %accent; }
QLineEdit:disabled, QComboBox:disabled { background: %window; color: palette(mid); }
QComboBox QAbstractItemView {
    background: %base; border: 1px solid %border; selection-background-color: %accent;
    selection-color: %accentText;
}
QTreeView, QListView, QTableView, QTreeWidget, QListWidget, QTableWidget {
    background: %base; alternate-background-color: %alternate; border: 1px solid %border;
    selection-background-color: %accent; selection-color: %accentText; outline: 0;
}
QTreeView::item, QListView::item { padding: 2px 0; }
QTreeView::item:hover, QListView::item:hover { background: %hoverRow; }
QTreeView::item:selected, QListView::item:selected { background: %accent; color: %accentText; }
QHeaderView::section {
    background: %button; border: none; border-right: 1px solid %border;
    border-bottom: 1px solid %border; padding: 4px 6px; font-weight: 600;
}
QTabWidget::pane { border: 1px solid %border; top: -1px; background: %window; }
QTabBar::tab {
    background: %button; border: 1px solid %border; padding: 5px 14px; margin-right: 2px;
    border-top-left-radius: 4px; border-top-right-radius: 4px;
}
QTabBar::tab:hover { background: %hover; }
QTabBar::tab:selected { background: %accent; color: %accentText; border-color: %accent; }
QMenu { background: %base; border: 1px solid %border; padding: 4px 0; }
QMenu::item { padding: 5px 26px 5px 22px; }
QMenu::item:selected { background: %accent; color: %accentText; }
QMenu::item:disabled { color: palette(mid); }
QMenu::separator { height: 1px; background: %border; margin: 4px 8px; }
QStatusBar { background: %bar; border-top: 1px solid %border; }
QStatusBar::item { border: none; border-right: 1px solid %border; }
QStatusBar QLabel { padding: 0 6px; }
QWidget#StatusPanel { background: %bar; border-top: 1px solid %border; }
QScrollBar:vertical { background: %window; width: 12px; margin: 0; }
QScrollBar:horizontal { background: %window; height: 12px; margin: 0; }
QScrollBar::handle { background: %border; border-radius: 5px; min-height: 24px; min-width: 24px; margin: 2px; }
QScrollBar::handle:hover { background: %accent; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px; }
QCheckBox::indicator { border: 1px solid %border; border-radius: 3px; background: %base; }
QCheckBox::indicator:checked { background: %accent; border-color: %accent; image: none; }
QCheckBox::indicator:hover { border-color: %accent; }
QToolButton[groupHeader="true"] {
    background: %button; border: 1px solid %border; border-radius: 4px; font-weight: bold;
    padding: 6px 8px; text-align: left;
}
QToolButton[groupHeader="true"]:hover { border-color: %accent; }
QLabel[explanatory="true"] { color: %hint; }
QFrame[band="true"] { background: %accent; }
)");
    const QString hoverRow = (t.dark ? QColor(t.base).lighter(135) : accent.lighter(185)).name();
    css.replace("%hoverRow", hoverRow)
        .replace("%accentText", t.accentText)
        .replace("%alternate", t.alternate)
        .replace("%pressed", pressed)
        .replace("%hover", hover)
        .replace("%window", t.window)
        .replace("%button", t.button)
        .replace("%border", t.border)
        .replace("%accent", t.accent)
        .replace("%base", t.base)
        .replace("%text", t.text)
        .replace("%bar", t.bar)
        .replace("%hint", t.hint);
    return css;
}

} // namespace

QStringList styleNames() {
    QStringList names;
    for (const Theme& t : kThemes)
        names << QString::fromLatin1(t.name);
    return names;
}

QString styleNameForIndex(int index) {
    const QStringList names = styleNames();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

bool applyStyleByName(const QString& name) {
    const Theme* theme = findTheme(name);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!theme || !app)
        return false;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(paletteOf(*theme));
    app->setStyleSheet(styleSheetOf(*theme));
    activeName = QString::fromLatin1(theme->name);
    return true;
}

QString activeStyleName() {
    return activeName;
}

} // namespace velmora::gui
