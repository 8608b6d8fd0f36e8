#pragma once

#include <QString>
#include <QStringList>

namespace velmora::backup {

// The four service operations of an infobase.
enum class ServiceMode { Zip, Dump, SaveConfig, Test };

// The word of the runner list's "Mode" line: "ZIP", "DT", "CF" or "TEST".
QString ModeWord(ServiceMode mode);
// The operation of a "Mode" word; any word other than "ZIP", "DT" or "CF" means test and repair.
ServiceMode ModeFromWord(const QString& word);
// The code DumpConfig takes: 0 unload data, 1 unload configuration, anything else test.
ServiceMode DumpModeFromCode(int code);

// The runner's parameter list: "key=value" lines in the order they were added.
using RunnerParams = QStringList;
// The value of the first line of that key; empty when the key is missing.
QString ParamValue(const RunnerParams& params, const QString& key);

// The selected infobase as the tree knows it.
struct ServiceSource {
    QString caption; // the node's text
    QString connect; // the record's CONNECT
    QString id;      // the record's DBID
};

// What the dispatch decided: either the list for the runner, or the message that says why the
// operation is not possible (nothing else changes then).
struct Dispatch {
    QString message;
    RunnerParams params;
    bool ok() const { return message.isEmpty(); }
};

// Texts of the refusals.
inline constexpr const char* kLockedDumpText =
    "В настоящий момент конфигурация заблокирована!\r\nЗакройте конфигурацию и попробуйте еще "
    "раз.!";
inline constexpr const char* kLockedZipText =
    "В настоящий момент конфигурация занята!\r\nЗакройте конфигурацию и попробуйте еще раз.";
inline constexpr const char* kNoDumpText = "Выгрузка данных для выбранной конфигурации недоступна!";
inline constexpr const char* kNoZipText =
    "Сохранение данных для выбранной конфигурации недоступно!";
inline constexpr const char* kNoDumpFolderText = "Каталог информационной базы не найден!\r\n";
inline constexpr const char* kNoZipFolderText = "Каталог не найден!\r\n";

// The target folder: the infobase's stored backup folder; when blank, the program's backup
// folder trimmed; when that is blank too, the desktop folder (with a trailing "/").
QString TargetFolder(const QString& storedPath, const QString& programPath);

// Prepares an unload or a test (mode Dump, SaveConfig or Test) of an infobase of the generation:
// the lock test, the connection, the folder of a file infobase, then the list with the keys Mode,
// Prefix, v8Version, Title, IBName, IBPath, IBConnect, DestPath, UserName, UserPassword, ID.
// The stored password is turned back into clear text for the list.
Dispatch PrepareDump(ServiceMode mode, const ServiceSource& source, int v8Version,
                     const QString& programBackupPath);

// Prepares the ZIP save of a file infobase: the connection, the folder, the lock test (a stale
// marker is deleted), then the list with the keys Mode, Prefix, v8Version, Title, IBName,
// IBPath, DestPath, UserName, UserPassword (no credentials).
Dispatch PrepareZip(const ServiceSource& source, int v8Version, const QString& programBackupPath);

} // namespace velmora::backup
