/*
 * Wraps Qt's file and folder choosers and opens folders in the desktop's file manager. The open
 * and save choosers share runFileDialog, which translates the Windows filter and writes the
 * caller's name only after a confirmed choice. The OpenFolder overloads check the folder first and
 * report a missing one through the message sink.
 */
#include "gui/dialogs/Dialogs.h"

#include "core/MessageSink.h"
#include "platform/FolderHandle.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace velmora::gui {

// Parts are read in pairs, and a last description without patterns is dropped: "Text|*.txt;
// *.log;*.txt|All|*.*|Rest" gives "Text (*.txt *.log);;All (*)".
QString convertWindowsFilter(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // Done before the duplicate test, so "*.*;*" yields a single "*".
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (!pattern.isEmpty() && !patterns.contains(pattern))
                patterns << pattern;
        }
        // An entry with only blanks or semicolons for patterns matches every file instead of
        // ending in empty brackets.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(' ') + ')';
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

bool runFileDialog(QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                   const QString& initialFolder, const QString& defaultExt, QString& fileName,
                   QWidget* parent, bool confirmOverwrite = true) {
    QFileDialog dialog(parent, title, initialFolder);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dialog.setNameFilter(convertWindowsFilter(filter));
    dialog.setDefaultSuffix(defaultExt);
    // Only saving presets a name; when opening, the incoming fileName is ignored.
    if (mode == QFileDialog::AcceptSave && !fileName.isEmpty())
        dialog.selectFile(fileName);
    // Returning before the assignment below is what keeps fileName unchanged on cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace

bool SelectOpenFile(const QString& title, const QString& filter, const QString& initialFolder,
                    const QString& defaultExt, QString& fileName, QWidget* parent) {
    // An exception becomes the same false as a cancel; fileName is assigned last, so it still
    // holds the old value.
    try {
        return runFileDialog(QFileDialog::AcceptOpen, title, filter, initialFolder, defaultExt,
                             fileName, parent);
    } catch (const std::exception&) {
        return false;
    }
}

bool SelectSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                    const QString& defaultExt, QString& fileName, QWidget* parent,
                    bool confirmOverwrite) {
    return runFileDialog(QFileDialog::AcceptSave, title, filter, initialFolder, defaultExt,
                         fileName, parent, confirmOverwrite);
}

// folder is both the starting place and the result, and keeps its value on cancel.
bool SelectFolder(const QString& caption, QString& folder, QWidget* parent) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().constFirst();
    return true;
}

void OpenFolder(QWidget* owner, const QString& folder, const QString& parameters) {
    Q_UNUSED(owner);
    Q_UNUSED(parameters);
    // False for an empty path and for a plain file too, so both get the message.
    if (!QFileInfo(folder).isDir()) {
        messages().showMessage(QStringLiteral("Каталог ") + folder + QStringLiteral(" не найден!"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void OpenFolder(QWidget* owner, const QByteArray& nativeFolder) {
    Q_UNUSED(owner);
    if (platform::pathKind(nativeFolder) != platform::PathKind::Folder) {
        messages().showMessage(QStringLiteral("Каталог ") + QFile::decodeName(nativeFolder) +
                               QStringLiteral(" не найден!"));
        return;
    }
    // Percent-encoding keeps every byte of the name, valid UTF-8 or not.
    QDesktopServices::openUrl(
        QUrl::fromEncoded("file://" + nativeFolder.toPercentEncoding("/"), QUrl::StrictMode));
}

} // namespace velmora::gui
