/*
 * Creates a folder chain and then checks that a folder is really there.
 */
#include "MakePath.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace velmora::io {

bool makePath(const QString& folder, QString* error) {
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The bool result of create_directories is no use here: it is false for a folder that already
    // exists.
    if (!ec && std::filesystem::is_directory(path, ec))
        return true;
    if (error)
        *error = ec ? QString::fromLocal8Bit(ec.message().c_str())
                    : QStringLiteral("не является каталогом");
    return false;
}

} // namespace velmora::io
