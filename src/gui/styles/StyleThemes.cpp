#include "gui/styles/StyleThemes.h"

#include "gui/app/ProgramIcon.h"
#include "gui/styles/ColorContrast.h"
#include "gui/styles/DesktopScheme.h"
#include "gui/styles/IconTheme.h"
#include "gui/styles/StyleSheet.h"
#include "gui/styles/VelmoraStyle.h"

#include <QApplication>
#include <QPointer>

namespace velmora::gui {

namespace {

// What a style is drawn from; the remaining colours are derived in styleColours().
struct Theme {
    const char* name;
    bool dark;
    bool raised;
    const char* window;
    const char* base;
    const char* alternate;
    const char* text;
    const char* button;
    const char* border;
    const char* accent;
    const char* accentText;
    const char* bar;
    const char* barText;
    const char* barButton;
    const char* header;
    const char* headerText;
    const char* hint;
    const char* success;
    const char* failure;
    const char* band;
    const char* bandText;
};

// Two dark styles (warm and cool), two light ones with a coloured bar (emerald on slate, navy on
// ice), a classic grey one with raised buttons and a flat white one.
// Columns: name, dark, raised, window, base, alternate, text, button, border, accent, accentText,
// bar, barText, barButton, header, headerText, hint, success, failure, band, bandText.
// clang-format off
constexpr Theme kThemes[] = {
    {"Smokey Quartz Kamri", true, false, "#2f2a2b", "#252122", "#2b2627", "#efe6e3", "#443b3d",
     "#5f5254", "#d39aa5", "#1f1a1b", "#1f1b1c", "#efe6e3", "#3a3234", "#45393c", "#f6dde2",
     "#9cc2ff", "#8fd694", "#ff9d94", "#4a3a3e", "#f6dde2"},
    {"Cyan Dusk", true, false, "#17232d", "#101a22", "#14202a", "#d7e9f2", "#21384a", "#35536b",
     "#25b9da", "#04141b", "#0c151c", "#d7e9f2", "#1a2c3a", "#163445", "#bfefff", "#74c8ff",
     "#7fe0a0", "#ff8f8f", "#1f4257", "#e6f7ff"},
    {"Emerald Light Slate", false, false, "#e4ebe7", "#ffffff", "#f0f6f2", "#1b2a26", "#d3dfd8",
     "#9db3a8", "#12825a", "#ffffff", "#2d3c44", "#e9f2ee", "#3f525c", "#1f6b4f", "#ffffff",
     "#1d5aa8", "#136233", "#a81f18", "#2d3c44", "#ffffff"},
    {"Iceberg Classico", false, true, "#e8f1f8", "#fbfdff", "#eef5fb", "#10304a", "#d6e6f3",
     "#9dbbd5", "#2870b8", "#ffffff", "#1d466e", "#eef6ff", "#2d5b87", "#cfe2f2", "#10304a",
     "#1656b0", "#156235", "#a81c1c", "#1d466e", "#ffffff"},
    // The dialogs' band keeps the program's grey-blue, a shade deeper so that white reads on it.
    {"Silver", false, true, "#e9e9ea", "#ffffff", "#f4f4f5", "#1e1e1e", "#dcdcde", "#a9a9ad",
     "#3f6cae", "#ffffff", "#cfcfd2", "#1e1e1e", "#e4e4e6", "#d5d5d8", "#1e1e1e", "#1f5aae",
     "#15622b", "#ad1219", "#586778", "#ffffff"},
    {"Light", false, false, "#ffffff", "#ffffff", "#f6f8fa", "#1a1a1a", "#f1f3f5", "#d3d7dc",
     "#0a66c8", "#ffffff", "#f4f6f8", "#1a1a1a", "#ffffff", "#f1f3f5", "#1a1a1a", "#0b5cc0",
     "#17702e", "#b8232a", "#3b4a5c", "#ffffff"},
};
// clang-format on

// What the desktop's style stands for: a light and a dark style of the six.
constexpr const char* kFollowDesktop = "Desktop";
constexpr const char* kDesktopLight = "Light";
constexpr const char* kDesktopDark = "Cyan Dusk";
constexpr const char* kStartStyle = "Silver";

// Disabled text aims a little above the accessibility guidelines' 4.5 for ordinary text, so
// that it stays above it whatever blends a control draws it over.
constexpr double kSubduedTarget = 4.7;

QString activeName;
QPointer<VelmoraStyle> installedStyle;

const Theme* findTheme(const QString& asked) {
    const QString name = asked.compare(QLatin1String(kFollowDesktop), Qt::CaseInsensitive) == 0
                             ? QLatin1String(desktopPrefersDark() ? kDesktopDark : kDesktopLight)
                             : asked;
    for (const Theme& t : kThemes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace

QStringList styleNames() {
    QStringList names;
    for (const Theme& t : kThemes)
        names << QString::fromLatin1(t.name);
    return names;
}

QString followDesktopStyleName() {
    return QString::fromLatin1(kFollowDesktop);
}

QString styleNameForIndex(int index) {
    const QStringList names = styleNames() << followDesktopStyleName();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

std::optional<StyleColours> styleColours(const QString& name) {
    const Theme* t = findTheme(name);
    if (!t)
        return std::nullopt;
    StyleColours c;
    c.name = name.compare(QLatin1String(kFollowDesktop), Qt::CaseInsensitive) == 0
                 ? followDesktopStyleName()
                 : QString::fromLatin1(t->name);
    c.dark = t->dark;
    c.raised = t->raised;
    c.window = QColor(t->window);
    c.base = QColor(t->base);
    c.alternate = QColor(t->alternate);
    c.text = QColor(t->text);
    c.button = QColor(t->button);
    c.border = QColor(t->border);
    c.accent = QColor(t->accent);
    c.accentText = QColor(t->accentText);
    c.bar = QColor(t->bar);
    c.barText = QColor(t->barText);
    c.barButton = QColor(t->barButton);
    c.barBorder = mixColours(c.barButton, c.barText, 0.25);
    c.header = QColor(t->header);
    c.headerText = QColor(t->headerText);
    c.hint = QColor(t->hint);
    // Disabled text is a quieter form of the text, yet still readable where it is drawn.
    c.disabledText =
        subduedText(c.text, c.window, {c.window, c.base, c.alternate, c.button}, kSubduedTarget);
    c.barDisabledText = subduedText(c.barText, c.bar, {c.bar, c.barButton}, kSubduedTarget);
    c.toolTipBase = t->dark ? mixColours(c.window, c.text, 0.12) : QColor("#fffbe6");
    c.success = QColor(t->success);
    c.failure = QColor(t->failure);
    c.band = QColor(t->band);
    c.bandText = QColor(t->bandText);
    // A list without the focus keeps its selection, in a quieter tint of the accent, so that the
    // list with the focus is the one whose selection stands out.
    c.quietSelection = mixColours(c.base, c.accent, 0.3);
    return c;
}

StyleColours activeStyleColours() {
    if (std::optional<StyleColours> active = styleColours(activeName))
        return *active;
    return *styleColours(QLatin1String(kStartStyle));
}

QList<ColourPair> textPairs(const StyleColours& c) {
    return {
        {QStringLiteral("text on the window"), c.text, c.window},
        {QStringLiteral("text in lists and fields"), c.text, c.base},
        {QStringLiteral("text on alternate rows"), c.text, c.alternate},
        {QStringLiteral("text on buttons"), c.text, c.button},
        {QStringLiteral("selected text, active tab, About header"), c.accentText, c.accent},
        {QStringLiteral("bar text"), c.barText, c.bar},
        {QStringLiteral("bar button text"), c.barText, c.barButton},
        {QStringLiteral("group and column headers"), c.headerText, c.header},
        {QStringLiteral("explanatory lines and links"), c.hint, c.window},
        {QStringLiteral("tool tips"), c.text, c.toolTipBase},
        {QStringLiteral("disabled text on the window"), c.disabledText, c.window},
        {QStringLiteral("disabled text in fields"), c.disabledText, c.base},
        {QStringLiteral("disabled text on buttons"), c.disabledText, c.button},
        {QStringLiteral("disabled bar buttons"), c.barDisabledText, c.bar},
        {QStringLiteral("disabled bar buttons (face)"), c.barDisabledText, c.barButton},
        {QStringLiteral("success on the window"), c.success, c.window},
        {QStringLiteral("success in fields"), c.success, c.base},
        {QStringLiteral("failure on the window"), c.failure, c.window},
        {QStringLiteral("failure in fields"), c.failure, c.base},
        {QStringLiteral("dialog header band"), c.bandText, c.band},
        {QStringLiteral("links in fields"), c.hint, c.base},
        {QStringLiteral("selection of a list without focus"), c.text, c.quietSelection},
    };
}

QPalette stylePalette(const StyleColours& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, c.dark ? QColor("#ffffff") : QColor("#b00020"));
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, c.accentText);
    p.setColor(QPalette::ToolTipBase, c.toolTipBase);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.disabledText);
    p.setColor(QPalette::Link, c.hint);
    p.setColor(QPalette::LinkVisited, c.hint);
    p.setColor(QPalette::Light, c.button.lighter(125));
    p.setColor(QPalette::Midlight, c.button.lighter(110));
    p.setColor(QPalette::Mid, c.border);
    p.setColor(QPalette::Dark, c.button.darker(150));
    p.setColor(QPalette::Shadow, c.dark ? QColor("#000000") : c.button.darker(250));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, c.window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.border);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, c.text);
    return p;
}

bool applyStyleByName(const QString& name) {
    const std::optional<StyleColours> colours = styleColours(name);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!colours || !app)
        return false;
    rememberDesktopPalette(); // before the first style replaces the desktop's palette
    installIconTheme();
    loadProgramResources(); // pictures the style sheet names
    if (!installedStyle) {
        installedStyle = new VelmoraStyle;
        QApplication::setStyle(installedStyle);
    }
    QApplication::setPalette(stylePalette(*colours));
    app->setStyleSheet(styleSheetOf(*colours));
    activeName = colours->name;
    return true;
}

QString activeStyleName() {
    return activeName;
}

} // namespace velmora::gui
