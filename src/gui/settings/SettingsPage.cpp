/*
 * Builds the page of program settings as a scrolled column of titled groups and moves values
 * between its controls and two plain structures. The constructor creates the controls, lays them
 * out in one grid per group, connects them and loads default values last. After that setSettings
 * and setAttentionSettings fill the controls, and settings and attentionSettings read them back.
 * The page stores nothing itself: saving, returning and choosing a style or font size are passed
 * on as signals. Each time the page is shown, it aligns the label columns of its groups and puts
 * its event filter on the lists and number fields, which sends unwanted wheel turns to the scroll
 * area.
 */
#include "gui/settings/SettingsPage.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/settings/SettingsPageGroup.h"
#include "gui/widgets/DialogLook.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

// Some of the page's texts begin with a blank and some do not; a text without one is indented by
// a blank's width, so that all of them start at one line.
void alignWithLeadingBlank(QLabel* label) {
    // The indent is measured once with the label's font at the time of the call, so the text has
    // to be set before and a later font change does not move it.
    if (!label->text().startsWith(QLatin1Char(' ')))
        label->setIndent(label->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

// Makes the wrapped text at the head of a group. The dynamic property "explanatory" marks the
// label so that it can be told apart from ordinary captions, and the layout that takes the label
// becomes responsible for its parent.
QLabel* explanatory(const QString& text) {
    auto* label = new QLabel(text);
    label->setProperty("explanatory", true);
    label->setWordWrap(true);
    alignWithLeadingBlank(label);
    return label;
}

// Makes a drop-down list that accepts only its own entries. The callers load and store the
// position of an entry, not its text, so the order of the entries passed in is part of the stored
// format.
QComboBox* fixedList(const QString& name, const QStringList& entries) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(false);
    box->addItems(entries);
    // With this policy the size hint follows the widest entry. shareWidth compares these hints, so
    // it has to run after the entries are in.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only a click or the keyboard focuses a list: the wheel scrolls the page (see eventFilter).
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// Returns the same pointer with its concrete type, so that a control can be created, named and
// assigned to its member in one expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QToolButton* folderButton(const QString& name, const QString& hint) {
    return browseButton(nullptr, name, hint);
}

// The lists of one group share one width, the widest entry's, so that they end at one line.
void shareWidth(const QList<QComboBox*>& lists) {
    int width = 0;
    for (const QComboBox* list : lists)
        width = std::max(width, list->sizeHint().width());
    // Only the minimum is raised. The lists are placed with left alignment and therefore keep to
    // this width instead of growing with the column.
    for (QComboBox* list : lists)
        list->setMinimumWidth(width);
}

// A check box with its caption in a label of its own (the label may toggle it).
QWidget* checkRow(QCheckBox* box, QLabel* label) {
    // The box carries no caption of its own, so the label takes the remaining width and can wrap,
    // which the text of a QCheckBox does not do.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box);
    layout->addWidget(label, 1);
    // A buddy only receives the focus through a shortcut in the label's text; it does not pass on
    // clicks. Toggling by a click on the caption needs a ToggleLabel.
    label->setBuddy(box);
    alignWithLeadingBlank(label);
    label->setWordWrap(true); // a narrow window wraps the caption instead of cutting it
    return row;
}

} // namespace

// A caption that acts as part of its check box. The box has to exist first, since its pointer is
// taken here; the hand cursor shows that the text can be clicked.
ToggleLabel::ToggleLabel(const QString& text, QCheckBox* box, QWidget* parent)
    : QLabel(text, parent)
    , box_(box) {
    setCursor(Qt::PointingHandCursor);
}

// Acts on the release of the left button and leaves a disabled box alone. toggle() makes the box
// emit toggled but not clicked, so code that reacts to the caption as well has to listen to
// toggled.
void ToggleLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && box_ && box_->isEnabled())
        box_->toggle();
    QLabel::mouseReleaseEvent(event);
}

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet03"));

    // 1. Main options
    ComboBoxIBDefault =
        fixedList(QStringLiteral("ComboBoxIBDefault"),
                  {QStringLiteral("1C:Предприятие 8.3"), QStringLiteral("1C:Предприятие 8.2"),
                   QStringLiteral("1C:Предприятие 8.1")});
    // The position is what actionAfterRun holds: 0 is the first entry and 2 is "Закрыть стартер".
    // Inserting or reordering entries would change the meaning of values already stored; a new one
    // belongs at the end.
    ComboAfterRun =
        fixedList(QStringLiteral("ComboAfterRun"),
                  {QStringLiteral("Свернуть в панель задач"), QStringLiteral("Свернуть в трэй"),
                   QStringLiteral("Закрыть стартер"), QStringLiteral("Ничего не делать")});
    ComboDblClick = fixedList(
        QStringLiteral("ComboDblClick"),
        {QStringLiteral("1C:Предприятие"), QStringLiteral("1C:Предприятие с аутентификацией"),
         QStringLiteral("1C:Предприятие с параметрами"), QStringLiteral("1C:Конфигуратор")});
    EditBackupPath = named(new QLineEdit, QStringLiteral("EditBackupPath"));
    // Makes a number field from 0 to the given maximum. A spin box shows its special text in place
    // of its minimum, so 0 appears as "не проверять"; moving the lower bound away from 0 would
    // attach that text to another number.
    const auto limit = [](const QString& name, int maximum) {
        auto* spin = new QSpinBox;
        spin->setObjectName(name);
        spin->setRange(0, maximum);
        spin->setSpecialValueText(QStringLiteral("не проверять"));
        spin->setAccelerated(true);
        return spin;
    };
    SpinCacheLimit =
        limit(QStringLiteral("SpinCacheLimit"), settings::AttentionSettings::kMaxCacheLimitMB);
    SpinBackupAge =
        limit(QStringLiteral("SpinBackupAge"), settings::AttentionSettings::kMaxBackupAgeDays);
    ButBackupPath =
        folderButton(QStringLiteral("ButBackupPath"), QStringLiteral("Выбрать каталог"));
    // These four boxes have no text because their captions are the ToggleLabels created below,
    // which need the finished boxes.
    CheckOnCloseMinimaze = named(new QCheckBox, QStringLiteral("CheckOnCloseMinimaze"));
    CheckOnMinimaze = named(new QCheckBox, QStringLiteral("CheckOnMinimaze"));
    CheckWinPos = named(new QCheckBox, QStringLiteral("CheckWinPos"));
    CheckAutorun = named(new QCheckBox, QStringLiteral("CheckAutorun"));
    Label18 = named(
        new ToggleLabel(QStringLiteral(" По кнопке закрытия прятать в трэй"), CheckOnCloseMinimaze),
        QStringLiteral("Label18"));
    Label23 =
        named(new ToggleLabel(QStringLiteral("При сворачивании прятать в трэй"), CheckOnMinimaze),
              QStringLiteral("Label23"));
    Label16 =
        named(new ToggleLabel(QStringLiteral("Запоминать размеры и положение окна"), CheckWinPos),
              QStringLiteral("Label16"));
    Label19 = named(new ToggleLabel(QStringLiteral(" Запускать вместе с Windows"), CheckAutorun),
                    QStringLiteral("Label19"));

    // 2. Alternative lists
    CheckBoxV81 = named(new QCheckBox(QStringLiteral("1Cv81:")), QStringLiteral("CheckBoxV81"));
    CheckBoxV82 = named(new QCheckBox(QStringLiteral("1Cv82:")), QStringLiteral("CheckBoxV82"));
    CheckBoxV83 = named(new QCheckBox(QStringLiteral("1Cv83:")), QStringLiteral("CheckBoxV83"));
    EditV81IBase = named(new QLineEdit, QStringLiteral("EditV81IBase"));
    EditV82IBase = named(new QLineEdit, QStringLiteral("EditV82IBase"));
    EditV83IBase = named(new QLineEdit, QStringLiteral("EditV83IBase"));
    const QString pickList = QStringLiteral("Выбрать файл списка");
    ButtV81Folder = folderButton(QStringLiteral("ButtV81Folder"), pickList);
    ButtV82Folder = folderButton(QStringLiteral("ButtV82Folder"), pickList);
    ButtV83Folder = folderButton(QStringLiteral("ButtV83Folder"), pickList);

    // 3. Snegopat
    chkSnegopat81 = named(new QCheckBox(QStringLiteral(" 8.1")), QStringLiteral("chkSnegopat81"));
    chkSnegopat82 = named(new QCheckBox(QStringLiteral(" 8.2")), QStringLiteral("chkSnegopat82"));
    chkSnegopat83 = named(new QCheckBox(QStringLiteral(" 8.3")), QStringLiteral("chkSnegopat83"));
    edtSnegopatExe = named(new QLineEdit, QStringLiteral("edtSnegopatExe"));
    QToolButton* snegopatButton =
        folderButton(QStringLiteral("ButSnegopatExe"), QStringLiteral("Выбрать файл"));

    // 4. Appearance
    ComboBoxStyle =
        fixedList(QStringLiteral("ComboBoxStyle"),
                  {QStringLiteral("Стиль 1"), QStringLiteral("Стиль 2"), QStringLiteral("Стиль 3"),
                   QStringLiteral("Стиль 4"), QStringLiteral("Стиль 5"), QStringLiteral("Стиль 6"),
                   QStringLiteral("Как в системе")});
    // The last entry follows the desktop's light or dark look (styleNameForIndex gives its name).
    ComboBoxStyle->setItemData(ComboBoxStyle->count() - 1,
                               QStringLiteral("Светлый или тёмный стиль, как выбрано в системе"),
                               Qt::ToolTipRole);
    // fontSize holds the position in this list and not the size itself: "10" is stored as 2, and a
    // stored 0 selects "8".
    ComboSizeFont =
        fixedList(QStringLiteral("ComboSizeFont"), {QStringLiteral("8"), QStringLiteral("9"),
                                                    QStringLiteral("10"), QStringLiteral("11")});

    // 5. Updates
    EditUpdateWebAddress = named(new QLineEdit, QStringLiteral("EditUpdateWebAddress"));

    // 6. More
    CheckSearchDelBases = named(new QCheckBox, QStringLiteral("CheckSearchDelBases"));
    Label5 =
        named(new ToggleLabel(QStringLiteral(" Искать временные файлы отсутствующих конфигураций"),
                              CheckSearchDelBases),
              QStringLiteral("Label5"));
    chkHotKeys = named(new QCheckBox, QStringLiteral("chkHotKeys"));
    auto* hotKeysLabel = new QLabel(QStringLiteral(" Использовать горячие клавиши"));

    BtnSaveSetting = named(new QPushButton(QStringLiteral("Сохранить  по-умолчанию")),
                           QStringLiteral("BtnSaveSetting"));
    BtnSaveSetting->setToolTip(QStringLiteral("Сохранить настройки"));
    BtnSaveSetting->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BtnResturn = named(new QPushButton(QStringLiteral(" Вернуться")), QStringLiteral("BtnResturn"));
    BtnResturn->setToolTip(QStringLiteral("Вернуться к списку"));
    BtnResturn->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));

    // Layout: the groups in a scrolled column, the buttons below.
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(6, 6, 6, 6);
    columnLayout->setSpacing(6);
    // Starts a new group at the end of the column and returns the grid for its rows. The
    // explanation fills row 0 and column 1 takes the spare width, so fields grow while captions
    // and buttons keep their size.
    const auto addGroup = [&](const QString& title, const QString& explanation) {
        auto* group = new SettingsPageGroup(title);
        auto* grid = new QGridLayout(group->content());
        grid->setContentsMargins(10, 2, 6, 6);
        grid->setHorizontalSpacing(8);
        // The span over four columns also keeps this long text out of alignGroupColumns, which
        // measures only items that are one column wide.
        grid->addWidget(explanatory(explanation), 0, 0, 1, 4);
        grid->setColumnStretch(1, 1);
        columnLayout->addWidget(group);
        groups_ << group;
        return grid;
    };
    // Gives the next free row. After the explanation the grid has one row, so the first call
    // returns 1; the number grows only when something is added, so a second call before that
    // returns the same row.
    const auto row = [](QGridLayout* grid) { return grid->rowCount(); };

    QGridLayout* g = addGroup(QStringLiteral("Основные параметры"),
                              QStringLiteral(" Параметры которые будут использованы по-умолчанию"));
    // A drop-down list keeps the width of its entries; a text field takes the row.
    const auto labelled = [&](const QString& label, QWidget* control, QWidget* extra = nullptr) {
        // g is captured by reference, so the row goes to the group that g points to at the time of
        // the call. Each later addGroup must be assigned to g before its rows are added.
        const int r = row(g);
        g->addWidget(new QLabel(label), r, 0);
        const Qt::Alignment align =
            qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control)
                ? Qt::AlignLeft
                : Qt::Alignment();
        // Without an extra widget the control spans columns 1 and 2 and ends level with the browse
        // buttons of other rows; with one it leaves column 2 to the button.
        g->addWidget(control, r, 1, 1, extra ? 1 : 2, align);
        if (extra)
            g->addWidget(extra, r, 2);
    };
    labelled(QStringLiteral("Основной список:"), ComboBoxIBDefault);
    labelled(QStringLiteral("После запуска 1С:"), ComboAfterRun);
    labelled(QStringLiteral("При двойном щелчке:"), ComboDblClick);
    shareWidth({ComboBoxIBDefault, ComboAfterRun, ComboDblClick});
    labelled(QStringLiteral("Каталог сохранения:"), EditBackupPath, ButBackupPath);
    // The rows start in column 1 and leave the caption column empty, so the boxes line up with the
    // fields above them.
    for (auto [box, label] : {std::pair{CheckOnCloseMinimaze, Label18},
                              {CheckOnMinimaze, Label23},
                              {CheckWinPos, Label16},
                              {CheckAutorun, Label19}})
        g->addWidget(checkRow(box, label), row(g), 1, 1, 2);

    g = addGroup(QStringLiteral(" Альтернативные списки баз"),
                 QStringLiteral(" Вы можете указать файл списка конфигураций (*.v8i)  который "
                                "необходимо использовать вместо стандартного списка"));
    // Each alternative list gets one row of check box, path and browse button, and the box decides
    // whether the other two can be used.
    for (auto [box, edit, button] : {std::tuple{CheckBoxV81, EditV81IBase, ButtV81Folder},
                                     {CheckBoxV82, EditV82IBase, ButtV82Folder},
                                     {CheckBoxV83, EditV83IBase, ButtV83Folder}}) {
        const int r = row(g);
        g->addWidget(box, r, 0);
        g->addWidget(edit, r, 1);
        g->addWidget(button, r, 2);
        // Named copies: structured bindings cannot be captured by every compiler in use.
        QCheckBox* const check = box;
        QLineEdit* const field = edit;
        QToolButton* const pick = button;
        // toggled is also emitted when setSettings changes the box, so loading settings updates
        // the field and button just as a click does. clicked would miss that case.
        connect(box, &QCheckBox::toggled, this,
                [this, check, field, pick] { CheckBoxV8Click(check, field, pick); });
        connect(button, &QToolButton::clicked, this, [this, field] { ButtV8FolderClick(field); });
        // The boxes start unchecked, and setting them to unchecked again emits nothing. Without
        // this first call the field and button would stay enabled beside an unchecked box.
        CheckBoxV8Click(box, edit, button);
    }

    g = addGroup(QStringLiteral("Настройки запуска Snegopat"),
                 QStringLiteral(" Выберите версию платформы для которой  необходимо запустить "
                                "Snegopat и выберите исполняемый файл"));
    {
        auto* versions = new QWidget;
        auto* layout = new QHBoxLayout(versions);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(chkSnegopat81);
        layout->addWidget(chkSnegopat82);
        layout->addWidget(chkSnegopat83);
        layout->addStretch(1);
        const int r = row(g);
        g->addWidget(new QLabel(QStringLiteral("Использовать для платформы:")), r, 0);
        g->addWidget(versions, r, 1, 1, 2);
        // Has to be asked for after the widgets of the first row are in the grid; taken together
        // with r, both would be the same number and the rows would overlap.
        const int r2 = row(g);
        g->addWidget(new QLabel(QStringLiteral("Исполняемый файл:")), r2, 0);
        g->addWidget(edtSnegopatExe, r2, 1);
        g->addWidget(snegopatButton, r2, 2);
    }

    g = addGroup(QStringLiteral("Оформление"),
                 QStringLiteral(" Выберите стиль и размер шрифта списка инф. баз для изменения "
                                "внешнего вида окна"));
    labelled(QStringLiteral("Стиль:"), ComboBoxStyle);
    labelled(QStringLiteral("Размер шрифта:"), ComboSizeFont);

    g = addGroup(QStringLiteral("Параметры обновления ИБ"),
                 QStringLiteral("Укажите интернет-ресурс для поиска обновлений"));
    labelled(QStringLiteral("Интернет-ресурс:"), EditUpdateWebAddress);

    g = addGroup(QStringLiteral("Дополнительно"), QStringLiteral(" Дополнительные параметры"));
    g->addWidget(checkRow(CheckSearchDelBases, Label5), row(g), 1, 1, 2);
    g->addWidget(checkRow(chkHotKeys, hotKeysLabel), row(g), 1, 1, 2);
    // When an infobase joins the list of those that need care.
    labelled(QStringLiteral("Кэш больше, МБ:"), SpinCacheLimit);
    labelled(QStringLiteral("Нет копии дольше, дней:"), SpinBackupAge);
    SpinCacheLimit->setToolTip(
        QStringLiteral("Размер кэша, после которого база требует внимания (0 — не проверять)"));
    SpinBackupAge->setToolTip(
        QStringLiteral("Сколько дней база может быть без хорошей копии (0 — не проверять)"));
    // These two fields belong to a structure of their own that setSettings does not touch, so
    // their defaults are loaded separately here.
    setAttentionSettings({});
    // Holds the groups at the top when the page is taller than they are. A group added later has
    // to be inserted before this last item, or the spare height opens up above it.
    columnLayout->addStretch(1);
    columnLayout_ = columnLayout;

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBoxSettings"));
    scroll_ = scroll;
    // The column already has its layout here, which QScrollArea needs to size and show its content
    // properly.
    scroll->setWidget(column);
    // The column follows the width of the view. With the horizontal bar switched off, this is what
    // makes long texts wrap instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    savedNotice_ = new QLabel(QStringLiteral("<b>Настройки</b><br>Параметры сохранены!"));
    savedNotice_->setObjectName(QStringLiteral("LabelSaved"));
    // Hidden explicitly, so that showing the page does not bring the notice up with it; only
    // showSavedBalloon does.
    savedNotice_->hide();
    savedTimer_ = new QTimer(this);
    savedTimer_->setSingleShot(true);
    savedTimer_->setInterval(1000);
    connect(savedTimer_, &QTimer::timeout, savedNotice_, &QLabel::hide);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    buttons->addStretch(1);
    buttons->addWidget(savedNotice_);
    buttons->addWidget(BtnSaveSetting);
    buttons->addWidget(BtnResturn);

    // Installing the layouts makes the widgets created without a parent descendants of the page.
    // The page then deletes them, and the findChildren searches in showEvent and alignGroupColumns
    // can reach them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    connect(ButBackupPath, &QToolButton::clicked, this, &SettingsPage::ButBackupPathClick);
    connect(snegopatButton, &QToolButton::clicked, this,
            &SettingsPage::edtSnegopatExeRightButtonClick);
    connect(BtnSaveSetting, &QPushButton::clicked, this, &SettingsPage::saveRequested);
    connect(BtnResturn, &QPushButton::clicked, this, &SettingsPage::returnRequested);
    // activated is emitted only for a choice by the user. Filling the lists from setSettings
    // therefore does not announce a new style or font size, which currentIndexChanged would do.
    connect(ComboBoxStyle, &QComboBox::activated, this, &SettingsPage::styleChosen);
    connect(ComboSizeFont, &QComboBox::activated, this, &SettingsPage::fontSizeLeft);
    // The font list reports twice over: on a choice and, through the filter, on losing the focus.
    // fontSizeLeft can therefore arrive although the size has not changed.
    ComboSizeFont->installEventFilter(this);

    // Comes after the connections, so that the check boxes of the alternative lists already drive
    // their fields while the defaults are loaded.
    setSettings({});
}

// Watches the fields of the page. The loss of focus is only observed and still reaches the list,
// whereas a wheel turn over a field without focus is taken away from it.
bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboSizeFont && event->type() == QEvent::FocusOut)
        emit fontSizeLeft();
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A field with the focus keeps the wheel, so a list the user has clicked can still be
        // changed with it.
        if (widget && !widget->hasFocus()) {
            // The wheel scrolls the page instead of changing the setting under the pointer.
            QCoreApplication::sendEvent(scroll_->viewport(), event);
            // Stops the delivery to the field. Returning false here would scroll the page and
            // change the setting in one turn.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPage::showEvent(QShowEvent* event) {
    // Groups may have been added by other areas since: every list and number field of the page
    // is guarded, and the label columns of all groups share one width.
    for (QWidget* field : findChildren<QComboBox*>())
        field->installEventFilter(this);
    // Installing a filter that is already there only moves it to the front of the object's
    // filters, so showing the page repeatedly does not handle an event twice.
    for (QWidget* field : findChildren<QAbstractSpinBox*>())
        field->installEventFilter(this);
    alignGroupColumns();
    QWidget::showEvent(event);
}

// Works in two passes: the first finds the widest caption over all groups, the second gives that
// width to column 0 of each grid. With captions of 120, 180 and 90 pixels, all the columns become
// at least 180 wide. The width is taken from size hints and not from the current columns, so a
// later run can also make it smaller.
void SettingsPage::alignGroupColumns() {
    QList<QGridLayout*> grids;
    int width = 0;
    for (SettingsPageGroup* group : findChildren<SettingsPageGroup*>()) {
        auto* grid = qobject_cast<QGridLayout*>(group->content()->layout());
        // A group whose content is not laid out in a grid has no caption column and is left as it
        // is.
        if (!grid)
            continue;
        grids << grid;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QLayoutItem* item = grid->itemAtPosition(r, 0);
            int rowSpan = 0, column = 0, columnSpan = 0, at = 0;
            // Rows that begin in column 1, such as the check box rows, have nothing at this
            // position, and an item may also be a nested layout without a widget.
            if (!item || !item->widget())
                continue;
            // itemAtPosition finds an item in any cell it covers, so the span has to be asked for
            // to tell a caption from a text that runs across the grid.
            grid->getItemPosition(grid->indexOf(item->widget()), &at, &column, &rowSpan,
                                  &columnSpan);
            if (columnSpan == 1)
                width = std::max(width, item->widget()->sizeHint().width());
        }
    }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, width);
}

// Loads a whole set of values. A position beyond the end of its list leaves that list without a
// selection: with four font sizes, 3 selects "11" and 4 gives -1, which settings then returns in
// place of the original number.
void SettingsPage::setSettings(const settings::ProgramSettings& s) {
    ComboBoxIBDefault->setCurrentIndex(s.v8version < ComboBoxIBDefault->count() ? s.v8version : -1);
    ComboBoxStyle->setCurrentIndex(s.style < ComboBoxStyle->count() ? s.style : -1);
    EditBackupPath->setText(s.backupPath);
    EditUpdateWebAddress->setText(s.updateWebAddress);
    CheckSearchDelBases->setChecked(s.showDelConfigs);
    CheckWinPos->setChecked(s.winPos);
    CheckOnCloseMinimaze->setChecked(s.onCloseMinimaze);
    CheckAutorun->setChecked(s.autorun);
    CheckOnMinimaze->setChecked(s.onMinimaze);
    ComboDblClick->setCurrentIndex(s.onDblClick < ComboDblClick->count() ? s.onDblClick : -1);
    ComboSizeFont->setCurrentIndex(s.fontSize < ComboSizeFont->count() ? s.fontSize : -1);
    ComboAfterRun->setCurrentIndex(s.actionAfterRun < ComboAfterRun->count() ? s.actionAfterRun
                                                                             : -1);
    chkSnegopat81->setChecked(s.useSnegopat81);
    chkSnegopat82->setChecked(s.useSnegopat82);
    chkSnegopat83->setChecked(s.useSnegopat83);
    edtSnegopatExe->setText(s.snegopatExe);
    // Changing the box enables or disables its field through CheckBoxV8Click. The path is set in
    // both cases, so it is kept while the alternative list is switched off.
    CheckBoxV83->setChecked(s.check83);
    EditV83IBase->setText(s.v83);
    CheckBoxV82->setChecked(s.check82);
    EditV82IBase->setText(s.v82);
    CheckBoxV81->setChecked(s.check81);
    EditV81IBase->setText(s.v81);
    chkHotKeys->setChecked(s.useHotKeys);
    // No control on the page shows this value. It is held here so that settings can hand it back
    // unchanged; dropping it would reset it with each save.
    listViewStyle_ = s.listViewStyle;
}

// Collects the current state of the controls, saved or not. Paths are returned as typed, also when
// their check box is off. A field added to setSettings has to be added here too, or it comes back
// with its default.
settings::ProgramSettings SettingsPage::settings() const {
    settings::ProgramSettings s;
    s.v8version = ComboBoxIBDefault->currentIndex();
    s.style = ComboBoxStyle->currentIndex();
    s.backupPath = EditBackupPath->text();
    s.updateWebAddress = EditUpdateWebAddress->text();
    s.showDelConfigs = CheckSearchDelBases->isChecked();
    s.winPos = CheckWinPos->isChecked();
    s.onCloseMinimaze = CheckOnCloseMinimaze->isChecked();
    s.autorun = CheckAutorun->isChecked();
    s.onMinimaze = CheckOnMinimaze->isChecked();
    s.onDblClick = ComboDblClick->currentIndex();
    s.fontSize = ComboSizeFont->currentIndex();
    s.actionAfterRun = ComboAfterRun->currentIndex();
    s.check83 = CheckBoxV83->isChecked();
    s.v83 = EditV83IBase->text();
    s.check82 = CheckBoxV82->isChecked();
    s.v82 = EditV82IBase->text();
    s.check81 = CheckBoxV81->isChecked();
    s.v81 = EditV81IBase->text();
    s.useSnegopat81 = chkSnegopat81->isChecked();
    s.useSnegopat82 = chkSnegopat82->isChecked();
    s.useSnegopat83 = chkSnegopat83->isChecked();
    s.snegopatExe = edtSnegopatExe->text();
    s.useHotKeys = chkHotKeys->isChecked();
    s.listViewStyle = listViewStyle_;
    return s;
}

void SettingsPage::showSavedBalloon() {
    // Shown beside the button it confirms, for the second a balloon would stay, and covering
    // nothing.
    savedNotice_->show();
    // Starting a running timer begins its interval again: after calls at 0 and 600 ms the notice
    // disappears at 1600 ms and not at 1000.
    savedTimer_->start();
}

// Disabling leaves the text in the field, so checking the box again brings back the earlier path.
void SettingsPage::CheckBoxV8Click(QCheckBox* box, QLineEdit* edit, QToolButton* button) {
    edit->setEnabled(box->isChecked());
    button->setEnabled(box->isChecked());
    update();
}

// Opens the selection in the folder of the present path, for example "/data/lists" for
// "/data/lists/main.v8i". The field changes only when the dialog reports a choice, so cancelling
// keeps the old path.
void SettingsPage::ButtV8FolderClick(QLineEdit* edit) {
    QString file;
    if (SelectOpenFile(QStringLiteral("Выбор файла списка конфигураций"),
                       QStringLiteral("Файлы списков конфигураций|*.v8i; *.v8i|Все файлы|*.*"),
                       QFileInfo(edit->text()).path(), QStringLiteral("v8i"), file, this))
        edit->setText(file);
}

void SettingsPage::ButBackupPathClick() {
    // The variable goes in with the present folder and comes back with the chosen one. It is a
    // copy, so the field stays untouched unless the dialog reports success.
    QString folder = EditBackupPath->text();
    if (SelectFolder(QStringLiteral("Выберите каталог сохранения архивов и выгрузок."), folder,
                     this))
        EditBackupPath->setText(folder);
}

void SettingsPage::edtSnegopatExeRightButtonClick() {
    // Executables have no extension here: the filter also takes "starter" and no extension is
    // forced onto a typed name.
    QString file;
    if (SelectOpenFile(QStringLiteral("Выбор файла списка конфигураций"),
                       QStringLiteral("Файлы starter.exe|starter.exe; starter|Все файлы|*.*"),
                       QFileInfo(edtSnegopatExe->text()).path(), QString(), file, this))
        edtSnegopatExe->setText(file);
}

// The spin boxes limit what they are given: a value above the maximum becomes the maximum and a
// negative one becomes 0, which switches the check off.
void SettingsPage::setAttentionSettings(const settings::AttentionSettings& s) {
    SpinCacheLimit->setValue(s.cacheLimitMB);
    SpinBackupAge->setValue(s.backupAgeDays);
}

// Returns the values as limited by the fields, so they lie between 0 and the maximum even when
// setAttentionSettings was given something outside that range.
settings::AttentionSettings SettingsPage::attentionSettings() const {
    settings::AttentionSettings s;
    s.cacheLimitMB = SpinCacheLimit->value();
    s.backupAgeDays = SpinBackupAge->value();
    return s;
}

} // namespace velmora::gui
