/*
 * Reduces the platform's raw read results to three outcomes: read, missing, or unreadable with a
 * message. readRegular() serves both readFile() and readFileHead(), which differ only in whether a
 * cut-off read is a failure. readTextFile() adds decoding on top of readFile().
 */
#include "FileRead.h"

#include "core/text/TextDecoding.h"
#include "platform/FileAccess.h"

namespace velmora::io {

QString readFailureText(const QString& fileName, platform::FileState state, int errorCode) {
    using platform::FileState;
    switch (state) {
    // A successful read has nothing to report and falls through to the empty text at the end.
    case FileState::Read:
        break;
    case FileState::Missing:
        return QStringLiteral("Файл %1 не найден.").arg(fileName);
    case FileState::Folder:
        return QStringLiteral("Файл %1 не прочитан: на его месте находится каталог.").arg(fileName);
    case FileState::NotRegular:
        return QStringLiteral("Файл %1 не прочитан: это не обычный файл.").arg(fileName);
    case FileState::Failed:
        return QStringLiteral("Не удалось прочитать файл %1: %2.")
            .arg(fileName, platform::systemErrorText(errorCode));
    }
    return {};
}

namespace {

FileBytes readRegular(const QString& fileName, qint64 maxBytes, bool wholeFile) {
    using platform::FileState;
    const platform::RawFile raw = platform::readRegularFile(fileName, maxBytes);
    FileBytes result;
    switch (raw.state) {
    case FileState::Missing:
        // The defaults already say Missing with no error, so callers do not take this for a
        // failure.
        return result;
    case FileState::Folder:
    case FileState::NotRegular:
    case FileState::Failed:
        result.error = readFailureText(fileName, raw.state, raw.errorCode);
        break;
    case FileState::Read:
        // The partial bytes are not handed over, so a caller wanting the whole file cannot mistake
        // a part for it. With the default limit the message names 64 MB.
        if (wholeFile && raw.truncated) {
            result.error = QStringLiteral("Файл %1 не прочитан: он слишком велик (больше %2 МБ).")
                               .arg(fileName)
                               .arg(maxBytes / (1024 * 1024));
            break;
        }
        result.status = ReadStatus::Read;
        result.bytes = raw.bytes;
        result.truncated = raw.truncated;
        return result;
    }
    // Reached by each case that breaks out of the switch; only the failures do, as Missing and
    // Read return earlier.
    result.status = ReadStatus::Unreadable;
    return result;
}

} // namespace

FileBytes readFile(const QString& fileName, qint64 maxBytes) {
    return readRegular(fileName, maxBytes, true);
}

FileBytes readFileHead(const QString& fileName, qint64 maxBytes) {
    return readRegular(fileName, maxBytes, false);
}

FileText readTextFile(const QString& fileName, qint64 maxBytes) {
    const FileBytes bytes = readFile(fileName, maxBytes);
    FileText result;
    result.status = bytes.status;
    result.error = bytes.error;
    if (bytes.status != ReadStatus::Read)
        return result;
    // The bytes were read, but text that cannot be decoded turns the status back to Unreadable;
    // for an IniFile this means save() refuses to overwrite the file.
    if (!text::decodeByBomStrictly(bytes.bytes, &result.text)) {
        result.status = ReadStatus::Unreadable;
        result.error = QStringLiteral("Файл %1 не прочитан: его кодировка не распознана "
                                      "(ожидается UTF-8 или UTF-16 с меткой порядка байтов).")
                           .arg(fileName);
    }
    return result;
}

} // namespace velmora::io
