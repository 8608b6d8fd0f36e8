/*
 * Lays out a user home on disk for the benchmarks: an infobase list, sparse database files and
 * cache folders. One loop over the infobase numbers appends each entry to a list text in memory
 * and creates its files on the way; the list is written after the loop. An infobase's ID also
 * names its cache folder, which ties the list to the disk.
 */
#include "CatalogueGenerator.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace velmora::bench {

namespace {

void writeFile(const QString& path, qint64 size) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.resize(size); // sparse: the size counts, the disk is spared
        f.close();
    }
}

// The number stands in hexadecimal at both ends, so every run gives the same IDs: 255 becomes
// 000000ff-0000-4000-8000-0000000000ff.
QString guid(int i) {
    return QStringLiteral("%1-0000-4000-8000-%2")
        .arg(i, 8, 16, QLatin1Char('0'))
        .arg(i, 12, 16, QLatin1Char('0'));
}

} // namespace

QStringList generateCatalogue(const QString& home, const CatalogueShape& shape) {
    QDir().mkpath(home + QStringLiteral("/.1C/1cestart"));
    const QString dataFolder = home + QStringLiteral("/.1cv8/1C/1cv8/");
    QByteArray list("\xEF\xBB\xBF");
    for (int g = 0; g < shape.groups; ++g) {
        list += QStringLiteral("[Группа %1]\r\nConnect=\r\nID=%2\r\nFolder=/\r\n\r\n"
                               "[Подгруппа %1]\r\nConnect=\r\nID=%3\r\nFolder=/Группа %1\r\n\r\n")
                    .arg(g)
                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                         QUuid::createUuid().toString(QUuid::WithoutBraces))
                    .toUtf8();
    }
    QStringList caches;
    // Rounded down, the remainder is dropped: 50,000 files over 2,000 infobases make 25 each.
    const int filesPerBase = shape.infobases ? shape.cacheFiles / shape.infobases : 0;
    for (int i = 0; i < shape.infobases; ++i) {
        // The group count and the file share are divisors in this loop, so neither may be zero
        // when there are infobases.
        const int g = i % shape.groups;
        const QString folder = i % 3 == 0   ? QStringLiteral("/")
                               : i % 3 == 1 ? QStringLiteral("/Группа %1").arg(g)
                                            : QStringLiteral("/Группа %1/Подгруппа %1").arg(g);
        QString connect;
        if (i % shape.fileInfobaseShare == 0) {
            const QString base = home + QStringLiteral("/bases/ib%1").arg(i);
            QDir().mkpath(base);
            writeFile(base + QStringLiteral("/1Cv8.1CD"), 1024 * 1024 * (1 + i % 50));
            connect = QStringLiteral("File=\"%1\";").arg(base);
        } else {
            connect = QStringLiteral("Srvr=\"srv%1\";Ref=\"db%2\";").arg(i % 7).arg(i);
        }
        const QString id = guid(i + 1);
        // The first arg fills every %1, leaving %2 to %5 for the call after it. With three
        // versions, entries 0 to 2 take the first, 3 to 5 the second, and 9 the first again.
        list +=
            QStringLiteral("[Информационная база %1]\r\nConnect=%2\r\nID=%3\r\n"
                           "OrderInList=%1\r\nFolder=%4\r\nOrderInTree=%1\r\n"
                           "External=0\r\nClientConnectionSpeed=Normal\r\nApp=Auto\r\n"
                           "WA=1\r\nVersion=%5\r\n\r\n")
                .arg(i)
                .arg(connect, id, folder,
                     shape.versions.value((i / 3) % std::max<qsizetype>(1, shape.versions.size()),
                                          QStringLiteral("8.3")))
                .toUtf8();
        // The cache folder: a few subfolders like the platform's, the files spread over them.
        const QString cache = dataFolder + id;
        const QString sub[] = {cache + QStringLiteral("/1"), cache + QStringLiteral("/2/a"),
                               cache + QStringLiteral("/3/b/c")};
        // Without files no cache folder is made, but its path is still returned.
        if (filesPerBase > 0)
            for (const QString& s : sub)
                QDir().mkpath(s);
        for (int f = 0; f < filesPerBase; ++f)
            writeFile(sub[f % 3] + QStringLiteral("/f%1.bin").arg(f), shape.fileBytes);
        caches << cache;
    }
    QFile out(home + QStringLiteral("/.1C/1cestart/ibases.v8i"));
    if (out.open(QIODevice::WriteOnly))
        out.write(list);
    return caches;
}

} // namespace velmora::bench
