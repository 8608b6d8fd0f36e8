#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::gui {

// The six visual styles of the window, in the order of the style list on the settings page.
QStringList styleNames();
// The style that takes the light or the dark look after the desktop's preference; it follows the
// six in the style list.
QString followDesktopStyleName();
// The name for an index of the style list (the six, then the desktop's), or an empty text for any
// other index.
QString styleNameForIndex(int index);
// Applies a style to the whole application (style, palette and style sheet). An unknown name
// changes nothing and gives false.
bool applyStyleByName(const QString& name);
// The style in effect, empty before the first one was applied.
QString activeStyleName();

// Every colour of one style; the palette and the style sheet are made of these.
struct StyleColours {
    QString name;
    bool dark = false;
    bool raised = false;    // buttons with a soft gradient instead of flat faces
    QColor window;          // window and panel background
    QColor base;            // lists and edit fields
    QColor alternate;       // alternating rows
    QColor text;            // ordinary text
    QColor button;          // button face
    QColor border;          // frames and separators
    QColor accent;          // selection, focus, the active tab, the About header
    QColor accentText;      // text on the accent
    QColor bar;             // bottom bar and status bar
    QColor barText;         // text on the bar
    QColor barButton;       // face of the bar's buttons
    QColor barBorder;       // frames on the bar
    QColor header;          // headers of the settings groups and of list columns
    QColor headerText;      // text on them
    QColor hint;            // explanatory lines and links (a blue of the style)
    QColor disabledText;    // disabled controls on the window, lists and buttons
    QColor barDisabledText; // disabled buttons of the bar
    QColor toolTipBase;
    QColor success;        // the text of an operation that went well
    QColor failure;        // the text of an operation that failed
    QColor band;           // the header band of every dialog
    QColor bandText;       // text on the band
    QColor quietSelection; // the selected row of a list that does not have the focus
};

// The colours of a named style (names compare without regard to case); nothing when unknown.
// The desktop's style gives the colours of the light or the dark style it stands for now.
std::optional<StyleColours> styleColours(const QString& name);
// The colours in effect: those of the active style, or of "Silver" before any was applied.
StyleColours activeStyleColours();

// A text colour and the background it is drawn on, named for the place it appears.
struct ColourPair {
    QString place;
    QColor text;
    QColor background;
};
// Every text-on-background pairing a style draws, for checking that each stays readable.
QList<ColourPair> textPairs(const StyleColours& colours);

// The application palette of a style.
QPalette stylePalette(const StyleColours& colours);

} // namespace velmora::gui
