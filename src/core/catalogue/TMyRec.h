#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace velmora::catalogue {

// The date-time value that means "no date": day zero of the platform's calendar,
// 30 December 1899, midnight. Any date in 1899 or earlier means "never".
// Made once: every record starts with it, and making a local time asks the C library for the
// time zone (a look at the zone file) each time.
inline QDateTime zeroDateTime() {
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}
inline bool isZeroOrEarlier(const QDateTime& value) {
    return !value.isValid() || value.date().year() <= 1899;
}

// The record of every tree node that stands for an infobase, a list group, a favorite or a
// removed configuration. A group has an empty CONNECT; the removed-configurations group has
// CONNECT "removed" and each removed configuration "Конфигурация была удалена".
struct TMyRec {
    QString DBFolder;     // group path of the entry: "/" at the top level, "/A/B" below
    QString DBID;         // the infobase's ID as read from the list file
    QString CONNECT;      // connection string; empty for a group
    QString VERSION;      // platform version the entry is bound to (may be empty)
    QString PARAMS;       // not filled by the tree
    qint64 BASESIZE = 0;  // size of "1Cv8.1CD"; -1 when the entry is no file infobase
    qint64 CASHESIZE = 0; // total size of the roaming cache folder
    QString EDITION;      // configuration version found by the update check
    QString LASTEDT;      // not used
    QDateTime LASTDATE = zeroDateTime(); // last run; year 1899 or earlier means never
    // A removed configuration's cache folder name exactly as the file system spells it (it
    // need not be valid UTF-8, so DBID may not give it back); empty for every other node.
    QByteArray FOLDERNAME;

    bool isGroup() const { return CONNECT.isEmpty(); }
};

} // namespace velmora::catalogue
