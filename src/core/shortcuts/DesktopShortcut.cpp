/*
 * Creates a desktop shortcut that starts the platform for one infobase. CreateInfobaseShortcut
 * checks the connection, asks for consent, reads the stored parameters, and from them builds the
 * argument text and picks the executable; CreateShortcut then checks the name, asks before
 * replacing and writes the file. Questions and results go through messages(), and both functions
 * return an empty string on refusal or failure, so callers need not show the reason again. Nothing
 * is written until every question has been answered.
 */
#include "core/shortcuts/DesktopShortcut.h"

#include "core/MessageSink.h"
#include "core/cache/DataFolders.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/io/AtomicFile.h"
#include "core/launch/AuthArgs.h"
#include "core/launch/PlatformArguments.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "core/settings/ShellFolder.h"
#include "platform/OneCPlaces.h"
#include "platform/ShellShortcut.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::shortcuts {

namespace {

// A name the desktop folder can hold as one file: no folder separator (the system's own
// included), no NUL, not "." or "..".
bool isPlainFileName(const QString& name) {
    // The native separator is turned into "/" first, so one test covers both. A backslash is
    // therefore refused only on a system where it separates folders.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !QDir::fromNativeSeparators(name).contains('/') && !name.contains(QChar(0));
}

QString withTrailingDelimiter(const QString& folder) {
    return folder.endsWith('/') || folder.endsWith(QDir::separator()) ? folder
                                                                      : folder + QDir::separator();
}

} // namespace

QString ShortcutComment() {
    return QStringLiteral("Создан автоматически Velmora");
}

QString ShortcutArguments(const QString& connect, const QString& authText, const QString& keys,
                          const QString& dataProcessor) {
    QString text;
    // The prefix decides the form, with case counting. A file connection whose folder is /srv/base
    // gives /F"/srv/base/", while other connections are passed whole as a connection string. A
    // blank folder leaves the /F part out.
    if (!connect.startsWith(QLatin1String("File="))) {
        text += " /IBConnectionString \"" + launch::DoubleQuotes(connect) + "\" ";
    } else {
        const QString folder = catalogue::GetInfobaseFolder(connect);
        if (!settings::IsBlank(folder))
            text += " /F\"" + withTrailingDelimiter(folder) + "\" ";
    }
    // No space is put between the two, so authText has to end with its own separator when keys
    // follow.
    text += authText + keys;
    if (!settings::IsBlank(dataProcessor))
        text += " /Execute \"" + launch::DoubleQuotes(dataProcessor) + "\"";
    return text;
}

QString ShortcutStarter(int v8Version) {
    const QString root = cache::PlatformRoot();
    // Only 81 has a branch of its own; 82, 83 and any other number use the starter looked up under
    // "1cv82".
    return v8Version == 81 ? platform::onec::executable81(root)
                           : platform::onec::starterExecutable(root, QStringLiteral("1cv82"));
}

QString CreateShortcut(const QString& SrcFileName, QString LinkName, const QString& WorkDir,
                       const QString& Parameters, const QString& Description, bool ownerOnly) {
    const QString extension = platform::shellShortcutExtension();
    // Only the name made up here gets the extension; a name passed in is used as given and must
    // already carry it. For a source file app.bin.exe the made-up name is app.bin plus the
    // extension.
    if (settings::IsBlank(LinkName))
        LinkName = QFileInfo(SrcFileName).completeBaseName() + extension;
    const QString fullName =
        settings::GetSpecialFolder(settings::SpecialFolder::Desktop) + LinkName;
    // Checked before anything is looked up or written at fullName, since a name such as "../x"
    // would lead out of the desktop folder.
    if (!isPlainFileName(LinkName)) {
        messages().showMessage(
            QStringLiteral("Не удалось создать ярлык!\r\nИмя «%1» не может быть именем файла.")
                .arg(LinkName));
        return {};
    }
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is
    // needed to ask before replacing such a link too.
    if (QFileInfo(fullName).exists() || QFileInfo(fullName).isSymLink()) {
        if (!messages().askQuestion(
                QStringLiteral("Ярлык с таким именем уже существует!\r\nЗаменить?"))) {
            messages().showMessage(QStringLiteral("Создание ярлыка прервано пользователем!"));
            return {};
        }
    }
    // The name stored inside the shortcut goes without the extension, while the file keeps it.
    QString name = LinkName;
    if (name.endsWith(extension))
        name.chop(extension.size());
    platform::ShellShortcut shortcut;
    shortcut.target = SrcFileName;
    shortcut.arguments = Parameters;
    // The same parameters are handed over twice, as one text and split into single arguments, so
    // both must come from Parameters to stay in step.
    shortcut.argumentList = launch::SplitPlatformArguments(Parameters);
    shortcut.workingFolder = WorkDir;
    shortcut.description = Description;
    shortcut.name = name.trimmed();
    QString reason;
    const QByteArray bytes = platform::shellShortcutFile(shortcut, &reason);
    // Empty bytes mean the shortcut could not be built, and the write is then skipped. Either step
    // can fill reason, which the message below shows.
    if (bytes.isEmpty() || !io::writeFileAtomically(fullName, bytes, &reason, ownerOnly)) {
        messages().showMessage(
            QStringLiteral("Не удалось создать ярлык!\r\n%1: %2").arg(fullName, reason));
        return {};
    }
    messages().showMessage(QStringLiteral("Ярлык успешно создан!\r\n") + fullName);
    return fullName;
}

QString CreateInfobaseShortcut(const InfobaseShortcut& infobase) {
    if (settings::IsBlank(infobase.connect)) {
        messages().showMessage(QStringLiteral("Некорректная строка подключения к ИБ!"));
        return {};
    }
    if (!messages().askQuestion(QStringLiteral("Создать ярлык для информационный базы\r\n") +
                                infobase.caption + QStringLiteral("?")))
        return {};
    QString error;
    const params::InfobaseParams p =
        params::ReadInfobaseParams(infobase.id, infobase.v8Version, &error);
    // Parameters that could not be read would make a shortcut without the stored credentials.
    if (!error.isEmpty()) {
        messages().showMessage(error);
        return {};
    }
    const QString user = p.value(params::PUserName).trimmed();
    QString password = p.value(params::PUserPassword).trimmed();
    // The question comes only when a password is stored. Refusing clears it, so the shortcut is
    // still made, but without the password.
    if (!settings::IsBlank(password) &&
        !messages().askQuestion(
            QStringLiteral("Вы разрешаете прописать пароль в ярлык для запуска конфигурации?")))
        password.clear();

    const QString auth = launch::GetAuthArgs(user, password, true);
    // Only the exact text "true" switches the infobase's own executable on; a path stored without
    // it is ignored.
    const QString own = p.value(params::PUseAppExe) == QLatin1String("true")
                            ? p.value(params::PAppExe).trimmed()
                            : QString();
    // Becomes the shortcut's working folder; for an infobase that is not a file one it stays
    // empty.
    const QString folder = catalogue::IsFileConnection(infobase.connect)
                               ? catalogue::GetInfobaseFolder(infobase.connect)
                               : QString();
    const QString arguments =
        ShortcutArguments(infobase.connect, auth, p.value(params::PCommandLine).trimmed(),
                          p.value(params::PDataProcFile).trimmed());
    // A blank own path falls back to the common starter even when its switch is on. The chosen
    // file must exist, or the shortcut is not created.
    const QString exe = settings::IsBlank(own) ? ShortcutStarter(infobase.v8Version) : own;
    if (!QFileInfo(exe).isFile()) {
        messages().showMessage(QStringLiteral("Файл не найден!\r\n") + exe);
        return {};
    }
    // The last argument asks for a file only its owner can access, exactly when a password is left
    // in the arguments after the question above.
    return CreateShortcut(exe, infobase.caption.trimmed() + platform::shellShortcutExtension(),
                          folder, arguments, ShortcutComment(), !settings::IsBlank(password));
}

} // namespace velmora::shortcuts
