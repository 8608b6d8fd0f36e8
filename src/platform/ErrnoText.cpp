/*
 * Maps errno values to fixed Russian phrases through one switch, with related codes sharing a
 * phrase. The function keeps no state and does not read errno itself, so the caller must save the
 * code before another call changes it.
 */
#include "platform/ErrnoText.h"

#include <cerrno>

namespace velmora::platform {

QString errnoText(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOENT:
        return QStringLiteral("файл или каталог не найден");
    case ENOTDIR:
        return QStringLiteral("часть пути не является каталогом");
    case EISDIR:
        return QStringLiteral("на этом месте находится каталог");
    case ENOSPC:
        return QStringLiteral("на диске нет свободного места");
#ifdef EDQUOT
    // Guarded because not every system's errno header defines this code.
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
#endif
    case EFBIG:
        return QStringLiteral("превышен допустимый размер файла");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EBUSY:
        return QStringLiteral("файл занят");
    case EEXIST:
        return QStringLiteral("файл с таким именем уже есть");
    // EMFILE is the limit of the process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("устройство недоступно");
    // The null string lets a caller notice an unlisted code and choose its own wording.
    default:
        return {};
    }
}

} // namespace velmora::platform
