/*
 * Lets the user keep a list of programs, start them and add new ones from a file or a shortcut.
 * appsFile_ holds the stored entries, the list view shows them, and the row that becomes current
 * is copied into the detail fields. Those fields, not the list, are what saving and starting read;
 * the hidden EditAppID says which entry they belong to, and a blank one means a new entry.
 * AppSetEditMode switches between viewing and editing. The constructor only builds the widgets:
 * AppUpdateList loads the entries and points appsFile_ at the settings file.
 */
#include "gui/apps/AppsPage.h"

#include "gui/apps/FileIcon.h"
#include "gui/apps/ViewStyleIcons.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxSink.h"
#include "gui/widgets/PlainText.h"

#include "core/MessageSink.h"
#include "core/apps/AppStart.h"
#include "core/apps/DesktopEntry.h"
#include "core/apps/ShortcutFolders.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/ShellFolder.h"
#include "platform/ProcessLauncher.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Programs on Linux carry no extension, so the first entry lists every file; scripts are
// shell scripts.
const QString kProgramFilter = QStringLiteral(
    "Приложения|*| Скрипты (*.sh)|*.sh; *.sh| Скрипты Python (*.py)|*.py; *.py|  Все файлы|*.*");

// Creates a button owned by the bar and appends it, so the order of calls is the order on screen.
// An empty text gives a button with a picture only.
QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& text,
                        const QString& hint, const char* icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(themeIcon(QString::fromLatin1(icon)));
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly
                                              : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

// Keeps the final slash: in "/usr/bin/gedit" the last slash is at 8, so the first 9 characters,
// "/usr/bin/", are returned. Without a slash the index is -1, the length 0 and the result empty.
QString folderPart(const QString& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

// The counterpart of folderPart: "/usr/bin/gedit" gives "gedit". A text without a slash is
// returned whole, and one that ends in a slash gives an empty name.
QString fileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

AppsPage::AppsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppsPage"));
    setStyleSheet(QStringLiteral("QLineEdit:read-only { background: palette(window); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    buildToolBar();
    layout->addWidget(ToolBarApp);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    buildShortcutPanel();
    middle->addWidget(AppPanel);
    // The class is written with its namespace because the member of the same name hides it inside
    // this class.
    AppListView = new gui::AppListView(this);
    middle->addWidget(AppListView, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(buildDetailPanel());

    connect(AppListView, &gui::AppListView::rowChanging, this, &AppsPage::AppListViewChanging);
    // The row number is dropped on purpose of no loss: the handler takes the selected row itself.
    connect(AppListView, &gui::AppListView::rowDoubleClicked, this,
            [this](int) { AppListViewDblClick(); });
}

void AppsPage::buildToolBar() {
    ToolBarApp = new QToolBar(this);
    ToolBarApp->setObjectName(QStringLiteral("ToolBarApp"));
    ToolBarApp->setIconSize(QSize(16, 16));
    ToolBarApp->layout()->setSpacing(6); // buttons apart, each with its own frame on hover

    ToolButAdd = toolButton(ToolBarApp, QStringLiteral("ToolButAdd"), QStringLiteral("Добавить"),
                            QStringLiteral("Добавить"), "list-add");
    PopupMenuAppAdd = new QMenu(ToolButAdd);
    PopupMenuAppAdd->setObjectName(QStringLiteral("PopupMenuAppAdd"));
    AddAppFromFile = PopupMenuAppAdd->addAction(QStringLiteral("Выбрать файл"), this,
                                                &AppsPage::AddAppFromFileClick);
    AddAppFromFile->setObjectName(QStringLiteral("AddAppFromFile"));
    PopupMenuAppAdd->addSeparator();
    N2AddAppFromDesctop = PopupMenuAppAdd->addAction(QStringLiteral("Добавить с Рабочего стола"),
                                                     this, &AppsPage::N2AddAppFromDesctopClick);
    N2AddAppFromDesctop->setObjectName(QStringLiteral("N2AddAppFromDesctop"));
    N2AddAppFromProgramm = PopupMenuAppAdd->addAction(QStringLiteral("Добавить из установленных"),
                                                      this, &AppsPage::N2AddAppFromProgrammClick);
    N2AddAppFromProgramm->setObjectName(QStringLiteral("N2AddAppFromProgramm"));
    ToolButAdd->setMenu(PopupMenuAppAdd);
    // Splits the button: its face emits clicked and goes straight to the file choice, while the
    // arrow beside it opens the menu.
    ToolButAdd->setPopupMode(QToolButton::MenuButtonPopup);
    connect(ToolButAdd, &QToolButton::clicked, this, &AppsPage::ToolButAddClick);

    // Captioned like its neighbours: a picture alone looked like a disabled button.
    ToolButEdit = toolButton(ToolBarApp, QStringLiteral("ToolButEdit"), QStringLiteral("Изменить"),
                             QStringLiteral("Изменить"), "document-properties");
    connect(ToolButEdit, &QToolButton::clicked, this, &AppsPage::ToolButEditClick);
    ToolButDel = toolButton(ToolBarApp, QStringLiteral("ToolButDel"), QStringLiteral("Удалить"),
                            QStringLiteral("Удалить"), "edit-delete");
    connect(ToolButDel, &QToolButton::clicked, this, &AppsPage::ToolButDelClick);
    ToolBarApp->addSeparator();
    ToolCheckSmallIcon =
        viewButton(QStringLiteral("ToolCheckSmallIcon"), QStringLiteral("Мелкие значки"),
                   QStringLiteral("Вид: Мелкие иконки"), gui::AppListView::SmallIcons);
    ToolCheckIcon = viewButton(QStringLiteral("ToolCheckIcon"), QStringLiteral("Значки"),
                               QStringLiteral("Вид: Иконки"), gui::AppListView::Icons);
    ToolCheckList = viewButton(QStringLiteral("ToolCheckList"), QStringLiteral("Список"),
                               QStringLiteral("Вид: Список"), gui::AppListView::List);
    ToolCheckRep = viewButton(QStringLiteral("ToolCheckRep"), QStringLiteral("Таблица"),
                              QStringLiteral("Вид: Таблица"), gui::AppListView::Table);
    // Matches the Table style the list view sets in its own constructor. setChecked does not emit
    // clicked, so the style is not applied a second time.
    ToolCheckRep->setChecked(true);
    ToolBarApp->addSeparator();
    ToolButUpdate =
        toolButton(ToolBarApp, QStringLiteral("ToolButUpdate"), QStringLiteral("Обновить"),
                   QStringLiteral("Обновить"), "view-refresh");
    connect(ToolButUpdate, &QToolButton::clicked, this, &AppsPage::ToolButUpdateClick);
}

// Uses ToolBarApp as parent, so the bar must exist before the first call.
QToolButton* AppsPage::viewButton(const QString& name, const QString& text, const QString& hint,
                                  gui::AppListView::Style style) {
    // The four captions do not fit beside the other buttons at the window's minimum width: the
    // buttons show pictures, and the caption stays the button's text and accessible name.
    auto* button = new QToolButton(ToolBarApp);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(hint);
    button->setIcon(viewStyleIcon(style, palette().color(QPalette::ButtonText)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // RefreshAppViewStyle reads the style back from this property, so the button itself carries
    // the style it stands for.
    button->setProperty("viewStyle", int(style));
    ToolBarApp->addWidget(button);
    // Passes the button along, because one handler serves all four. A click on the checked button
    // unchecks it first; the handler checks it again.
    connect(button, &QToolButton::clicked, this, [this, button] { RefreshAppViewStyle(button); });
    return button;
}

// Builds the shortcut panel and leaves it hidden; fillShortcutList shows it when a shortcut source
// is chosen from the add menu.
void AppsPage::buildShortcutPanel() {
    AppPanel = new QFrame(this);
    AppPanel->setObjectName(QStringLiteral("AppPanel"));
    AppPanel->setFrameShape(QFrame::StyledPanel);
    AppPanel->setFixedWidth(190);
    auto* layout = new QVBoxLayout(AppPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral(" Список ярлыков"), AppPanel);
    caption->setObjectName(QStringLiteral("AppPanelCaption"));
    AppButClose = new QToolButton(AppPanel);
    AppButClose->setObjectName(QStringLiteral("AppButClose"));
    AppButClose->setText(QStringLiteral("x"));
    AppButClose->setAutoRaise(true);
    connect(AppButClose, &QToolButton::clicked, this, &AppsPage::AppButCloseClick);
    header->addWidget(caption, 1);
    header->addWidget(AppButClose);
    layout->addLayout(header);
    // Never shown to the user here: it keeps the folder being listed, which AppListBoxDblClick
    // needs when an item carries no path.
    EditSystemPath = new QLineEdit(AppPanel);
    EditSystemPath->setObjectName(QStringLiteral("EditSystemPath"));
    EditSystemPath->hide();
    layout->addWidget(EditSystemPath);
    AppListBox = new QListWidget(AppPanel);
    AppListBox->setObjectName(QStringLiteral("AppListBox"));
    connect(AppListBox, &QListWidget::itemDoubleClicked, this, &AppsPage::AppListBoxDblClick);
    layout->addWidget(AppListBox, 1);
    AppPanel->hide();
}

QWidget* AppsPage::buildDetailPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("AppDetailPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    // The picture spans the first two field rows in column 0; labels go to column 1 and edits to
    // column 2.
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);

    // Builds one caption and edit pair in the given grid row and returns the edit, so that the
    // member can be set from it.
    auto field = [&](const char* name, const QString& caption, int row) {
        auto* label = new QLabel(caption, panel);
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        grid->addWidget(label, row, 1);
        grid->addWidget(edit, row, 2);
        return edit;
    };
    EditAppName = field("EditAppName", QStringLiteral("Наименование:"), 0);
    EditCommand = field("EditCommand", QStringLiteral("Команда"), 1);
    EditArguments = field("EditArguments", QStringLiteral("Параметры:"), 2);
    EditWorkFolder = field("EditWorkFolder", QStringLiteral("Рабочая папка:"), 3);
    // Holds the ID of the entry in the fields. It is filled and cleared together with them, since
    // AppSave decides by it between adding and replacing.
    EditAppID = new QLineEdit(panel);
    EditAppID->setObjectName(QStringLiteral("EditAppID"));
    EditAppID->hide();

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text, const char* icon) {
        auto* b = new QPushButton(themeIcon(QString::fromLatin1(icon)), text, panel);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    ButAppRun = button("ButAppRun", QStringLiteral("Запустить"), "media-playback-start");
    ButAppFind = button("ButAppFind", QStringLiteral(" Каталог объекта"), "folder-open");
    buttons->addStretch(1);
    ButAppSave = button("ButAppSave", QStringLiteral("Применить"), "");
    ButAppCancel = button("ButAppCancel", QStringLiteral("Отмена"), "");
    // Row 4 lies just below the four field rows 0 to 3; the buttons span the label and edit
    // columns.
    grid->addLayout(buttons, 4, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    connect(ButAppRun, &QPushButton::clicked, this, &AppsPage::ButAppRunClick);
    connect(ButAppFind, &QPushButton::clicked, this, &AppsPage::ButAppFindClick);
    connect(ButAppSave, &QPushButton::clicked, this, &AppsPage::ButAppSaveClick);
    connect(ButAppCancel, &QPushButton::clicked, this, &AppsPage::ButAppCancelClick);
    return panel;
}

// Reloads everything from the file and restores the selection by position, not by ID. With row 2
// remembered and 3 rows loaded, row 2 is selected again; with row 4 remembered, or none, row 0 is.
void AppsPage::AppUpdateList() {
    const int remembered = AppListView->selectedRow();
    AppListView->clear();
    // The file name is asked for at each load rather than kept from the previous one.
    appsFile_ = apps::AppsFile(settings::GetSettingsFile(settings::AppsFile));
    appsFile_.reload();
    for (const apps::AppEntry& entry : appsFile_.entries())
        AppListView->addRow(entry);
    // Selecting a row also fills the detail fields, through rowChanging.
    if (AppListView->rowCount() > 0)
        AppListView->selectRow(remembered >= 0 && remembered < AppListView->rowCount() ? remembered
                                                                                       : 0);
    AppListView->setLoadedColumns();
}

// Stores the fields as an entry, first in the file and then in the list. Returns false only when
// the file could not be written; in that case list and fields are left as they were, so the input
// is not lost.
bool AppsPage::AppSave() {
    apps::AppEntry entry{EditAppID->text(), EditAppName->text(), EditCommand->text(),
                         EditArguments->text(), EditWorkFolder->text()};
    // Decided before saving, because afterwards entry.id is used as the ID of the new entry and no
    // longer tells the two cases apart.
    const bool isNew = settings::IsBlank(entry.id);
    QString error;
    if (!appsFile_.save(entry, &error)) {
        messages().showMessage(QStringLiteral("Не удалось сохранить список приложений в файл ") +
                               appsFile_.fileName() + QStringLiteral(":\r\n") + error);
        return false;
    }
    int row = -1;
    if (isNew) {
        // From here on the fields belong to the stored entry, so another save replaces it instead
        // of adding a second one.
        EditAppID->setText(entry.id);
        row = AppListView->addRow(entry);
    } else {
        row = AppListView->rowOfId(entry.id);
        // The entry is already in the file; with no row to refresh, this still counts as saved.
        if (row < 0)
            return true;
        // A changed caption can move the row, so the selection below uses the returned place and
        // not the old one.
        row = AppListView->setRow(row, entry);
    }
    focusList();
    AppListView->selectRow(row);
    return true;
}

// Editing and NewEntry behave alike here; any other value means viewing. Whether a save adds or
// replaces depends on EditAppID, not on this mode.
void AppsPage::AppSetEditMode(int iMode) {
    editMode_ = iMode;
    const bool editing = iMode == Editing || iMode == NewEntry;
    // Read-only fields take the window's colour (the page's style sheet), editable ones the
    // colour of an entry field.
    for (QLineEdit* edit : {EditAppName, EditCommand, EditArguments, EditWorkFolder})
        edit->setReadOnly(!editing);
    ButAppSave->setEnabled(editing);
    ButAppCancel->setEnabled(editing);
    // While fields are being edited, the bar's commands for adding, deleting and reloading are
    // blocked, as they would overwrite the input.
    ToolBarApp->setEnabled(!editing);
    if (editing) {
        EditAppName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached only on the return to viewing, so the shortcut panel stays open during editing.
    AppPanel->hide();
    if (AppListView->rowCount() > 0 && AppListView->selectedRow() < 0)
        AppListView->selectRow(0);
    // Rewrites the fields from the selected row. This is what discards the typed text after a
    // cancel; after a save it shows the values just stored.
    showRow(AppListView->selectedRow());
}

// Copies a row into the fields, including the hidden ID, so that a later save or start acts on
// this entry. A negative row, meaning no selection, leaves the fields alone.
void AppsPage::showRow(int row) {
    if (row < 0)
        return;
    const apps::AppEntry entry = AppListView->entryAt(row);
    EditAppName->setText(entry.name);
    EditCommand->setText(entry.commandLine);
    EditArguments->setText(entry.arguments);
    EditWorkFolder->setText(entry.workFolder);
    EditAppID->setText(entry.id);
    showIcon(entry.commandLine);
}

void AppsPage::showIcon(const QString& fileName) {
    const QIcon icon = GetFileIcon(fileName, false);
    // A null icon sets an empty pixmap, which removes the picture of the previous entry.
    Image1->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

// Unchecks all four buttons and checks one, since they are not in an exclusive group. A sender
// that is none of the four, such as a null pointer, falls back to the table.
void AppsPage::RefreshAppViewStyle(QToolButton* sender) {
    QToolButton* buttons[] = {ToolCheckSmallIcon, ToolCheckIcon, ToolCheckList, ToolCheckRep};
    QToolButton* pressed = ToolCheckRep;
    for (QToolButton* b : buttons) {
        b->setChecked(false);
        if (b == sender)
            pressed = sender;
    }
    pressed->setChecked(true);
    AppListView->setViewStyle(gui::AppListView::Style(pressed->property("viewStyle").toInt()));
}

void AppsPage::applyStoredViewStyle(int style) {
    // The order must follow the numbers of the Style enumeration, because the stored number is the
    // index: 2 picks ToolCheckList, whose property is List, also 2. A number outside 0 to 3 keeps
    // the present style.
    QToolButton* buttons[] = {ToolCheckSmallIcon, ToolCheckIcon, ToolCheckList, ToolCheckRep};
    if (style >= 0 && style <= 3)
        RefreshAppViewStyle(buttons[style]);
}

void AppsPage::ToolButAddClick() {
    AddAppFromFileClick();
}

// Proposes a new entry from a chosen file: "/opt/tool/run.sh" gives the name "run.sh", the whole
// path as command and "/opt/tool/" as working folder. Nothing is stored until the user applies it;
// a cancelled dialog changes nothing.
void AppsPage::AddAppFromFileClick() {
    QString fileName;
    if (!SelectOpenFile(QStringLiteral("Выбор файла списка конфигураций"), kProgramFilter,
                        QString(), QString(), fileName, this))
        return;
    EditAppName->setText(fileNamePart(fileName));
    EditCommand->setText(fileName);
    EditArguments->clear();
    EditWorkFolder->setText(folderPart(fileName));
    // The blank ID makes AppSave add an entry instead of replacing the one shown before.
    EditAppID->clear();
    showIcon(fileName);
    AppSetEditMode(NewEntry);
}

void AppsPage::ToolButEditClick() {
    AppSetEditMode(Editing);
}

// Deletes the selected entry after a question. The file is changed before the list, so if writing
// fails the row stays visible and the list still shows the entry.
void AppsPage::ToolButDelClick() {
    const int row = AppListView->selectedRow();
    if (row < 0) {
        messages().showMessage(QStringLiteral("Выберите приложение!"));
        focusList();
        return;
    }
    const apps::AppEntry entry = AppListView->entryAt(row);
    const QString question =
        QStringLiteral("Удалить приложение из списка?\r\n(") + entry.name + QStringLiteral(")");
    // The window's boxes carry the title "Вопрос"; any other sink (the tests') is asked plainly.
    auto* box = dynamic_cast<MessageBoxSink*>(&messages());
    if (!(box ? box->askTitledQuestion(QStringLiteral("Вопрос"), question)
              : messages().askQuestion(question)))
        return;
    QString error;
    // Removed by ID, as the row number is only a place in the sorted view and says nothing about
    // the order in the file.
    if (!appsFile_.remove(entry.id, &error)) {
        messages().showMessage(QStringLiteral("Не удалось сохранить список приложений в файл ") +
                               appsFile_.fileName() + QStringLiteral(":\r\n") + error);
        focusList();
        return;
    }
    AppListView->removeRow(row);
    // Selects the first remaining row, so the next command has an entry to work on.
    if (AppListView->rowCount() > 0)
        AppListView->selectRow(0);
    focusList();
}

void AppsPage::ToolButUpdateClick() {
    AppUpdateList();
}

// Fills the panel from one folder, or from all of installedFolders_ when installed is true; in
// that case folder only goes into the hidden path field.
void AppsPage::fillShortcutList(const QString& folder, bool installed) {
    AppPanel->show();
    EditSystemPath->setText(folder);
    AppListBox->clear();
    const QVector<apps::ShortcutFile> files = installed
                                                  ? apps::listInstalledShortcuts(installedFolders_)
                                                  : apps::listShortcuts(folder, false);
    for (const apps::ShortcutFile& file : files) {
        // Giving the list as parent inserts the item, so no separate add is needed. The full path
        // goes into the item's data because the caption alone need not identify the file.
        auto* item = new QListWidgetItem(file.shown, AppListBox);
        item->setData(Qt::UserRole, file.path);
        item->setToolTip(plainToolTip(file.path));
    }
}

void AppsPage::N2AddAppFromDesctopClick() {
    fillShortcutList(settings::GetSpecialFolder(settings::SpecialFolder::Desktop), false);
}

void AppsPage::N2AddAppFromProgrammClick() {
    // Asked for only now: naming the user's folder creates it when missing.
    if (installedFolders_.isEmpty())
        installedFolders_ = apps::installedApplicationFolders();
    // value(0) yields an empty text when no folder was found, where indexing an empty list would
    // be invalid.
    fillShortcutList(installedFolders_.value(0), true);
}

// Turns the chosen shortcut into a proposed new entry. Since editing mode keeps the panel open,
// another shortcut can be double-clicked to replace the proposal before it is applied.
void AppsPage::AppListBoxDblClick() {
    AppSetEditMode(NewEntry);
    QListWidgetItem* item = AppListBox->currentItem();
    if (!item)
        return;
    QString path = item->data(Qt::UserRole).toString();
    // An item without a stored path is located by the listed folder followed directly by its
    // caption.
    if (path.isEmpty())
        path = settings::TrimBlanks(EditSystemPath->text()).toString() + item->text();
    // The four parts are used in this order: 0 working folder, 1 command, 2 name, 3 arguments.
    const QStringList link = apps::ReadShellLink(path);
    if (link.size() != 4)
        return; // a shortcut that cannot be read leaves the fields as they were
    QString name = link[2];
    // A shortcut without a name is called after its program: the command "/usr/bin/gedit" gives
    // "gedit".
    if (settings::IsBlank(name))
        name = fileNamePart(link[1]);
    EditAppName->setText(name);
    EditCommand->setText(link[1]);
    EditWorkFolder->setText(link[0]);
    EditArguments->setText(settings::IsBlank(link[3]) ? QString() : link[3]);
    // Cleared so that applying adds an entry and does not overwrite the one selected in the list.
    EditAppID->clear();
    showIcon(path);
}

void AppsPage::AppButCloseClick() {
    AppPanel->hide();
}

// Runs for selections made by code as well as by the user, which is how reloading and deleting
// bring the fields up to date.
void AppsPage::AppListViewChanging(int row) {
    showRow(row);
}

void AppsPage::AppListViewDblClick() {
    const int row = AppListView->selectedRow();
    if (row < 0)
        return;
    // Needed although a selection change fills the fields: a double click on the row that is
    // already current raises no change, and the start below reads the fields.
    showRow(row);
    ButAppRunClick();
}

// Starts what the fields hold at this moment, so text typed but not yet applied is used too.
// planAppStart sorts it into nothing to do, a document or a program.
void AppsPage::ButAppRunClick() {
    const apps::AppStart start =
        apps::planAppStart(EditCommand->text(), EditArguments->text(), EditWorkFolder->text());
    switch (start.kind) {
    case apps::AppStart::Nothing:
        return;
    case apps::AppStart::Document:
        // A document is opened by the desktop's associated application. fromLocalFile keeps
        // characters such as "#" in the path from being read as parts of a URL.
        QDesktopServices::openUrl(QUrl::fromLocalFile(start.program));
        return;
    case apps::AppStart::Program: {
        QString error;
        // The program runs detached from this one; a failed start is reported with its reason.
        if (!platform::startDetached(start.program, start.arguments, start.workFolder, &error))
            messages().showMessage(QStringLiteral("Не удалось запустить ") + start.program +
                                   QStringLiteral(":\r\n") + error);
        return;
    }
    }
}

// Opens the folder of the command. A bare "gedit" found as "/usr/bin/gedit" opens "/usr/bin/"; a
// name that is not found stays bare, and its folder part is empty.
void AppsPage::ButAppFindClick() {
    QString command = EditCommand->text();
    if (!command.contains('/')) {
        // A program given by its bare name lives in the folder PATH finds it in.
        const QString found = QStandardPaths::findExecutable(command);
        if (!found.isEmpty())
            command = found;
    }
    OpenFolder(window(), folderPart(command));
}

void AppsPage::ButAppSaveClick() {
    // Editing ends only after a successful save, so the user can correct or retry with the text
    // still in place.
    if (AppSave())
        AppSetEditMode(Viewing);
}

void AppsPage::ButAppCancelClick() {
    // Going back to viewing reloads the fields from the selected row, which drops the changes.
    AppSetEditMode(Viewing);
    focusList();
}

// Focuses the view of the current style, as the other one is hidden in the stack.
void AppsPage::focusList() {
    AppListView->currentView()->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora::gui
