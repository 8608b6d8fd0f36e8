/*
 * Works out the paths a run writes to by joining text alone; nothing here looks at the disk.
 * FilesOfRun only concatenates, so it relies on RunFolder for the slash after the folder and on
 * PrefixProblem having accepted the prefix beforehand. NumberedFiles then derives alternative
 * names from that result.
 */
#include "core/backup/RunFiles.h"

namespace velmora::backup {

// "MM" is the month and "mm" the minutes. Two runs within one minute get the same stamp, and
// NumberedName can tell their files apart.
QString GetSaveFileName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd-hh_mm"));
}

// Blank text has no slash to keep, so it comes back as "/", the root folder.
QString RunFolder(const QString& folderText) {
    const QString folder = folderText.trimmed();
    return folder.endsWith('/') ? folder : folder + '/';
}

QString PrefixProblem(const QString& prefix) {
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; };
    bool plain = true;
    QString shown;
    for (const QChar c : prefix) {
        if (c == QLatin1Char('/') || control(c))
            plain = false;
        // A control character is shown by its code, never sent to the screen as it is.
        shown += control(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                            : QString(c);
    }
    // The loop does not stop at the first bad character, because the message needs the whole
    // prefix in its visible form.
    if (plain)
        return {};
    return QStringLiteral("Недопустимый префикс имени файла: \"%1\".\r\nПрефикс должен быть "
                          "частью имени файла: без символа \"/\" и без управляющих символов.")
        .arg(shown);
}

QString NumberedName(const QString& file, int n) {
    if (n < 2 || file.isEmpty())
        return file;
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension only inside the file name and not as its first
    // character: "/a.b/c" becomes "/a.b/c_2" and "/x/.log" becomes "/x/.log_2".
    const qsizetype at = dot > slash + 1 ? dot : file.size();
    return file.left(at) + QLatin1Char('_') + QString::number(n) + file.mid(at);
}

// Both names take the same number, so output and log stay a pair; the empty log of a ZIP run stays
// empty.
RunFiles NumberedFiles(const RunFiles& files, int n) {
    return {NumberedName(files.output, n), NumberedName(files.log, n)};
}

RunFiles FilesOfRun(ServiceMode mode, const QString& folder, const QString& prefix,
                    const QString& code, const QString& stamp) {
    const QString name = prefix + code + '_' + stamp;
    RunFiles files;
    switch (mode) {
    case ServiceMode::Zip:
        files.output = folder + name + QStringLiteral(".zip");
        return files;
    case ServiceMode::Dump:
        files.output = folder + name + QStringLiteral(".dt");
        files.log = folder + name + QStringLiteral(".log");
        return files;
    case ServiceMode::SaveConfig:
        files.output = folder + name + QStringLiteral(".cf");
        files.log = folder + name + QStringLiteral(".log");
        return files;
    case ServiceMode::Test:
        break;
    }
    // Here the code comes before the prefix, the reverse of the other modes.
    const QString test = folder + QStringLiteral("Test") + code + prefix + '_' + stamp;
    files.output = test + QStringLiteral(".txt");
    files.log = test + QStringLiteral(".log");
    return files;
}

} // namespace velmora::backup
