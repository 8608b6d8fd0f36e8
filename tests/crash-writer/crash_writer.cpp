// Rewrites the program's settings file and a per-infobase file round after round until it is
// killed: round n stores its number and its padding in both, through the same writers the window
// uses. A new run goes on from the round the settings file holds. It says on stdout when it begins
// to write a file ("write"), so a test can aim its kill at the write, and prints the round's number
// after each round that reached the disk.
#include "RewriteRounds.h"

#include "core/ini/IniFile.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/SettingsLocation.h"

#include <cstdio>
#include <string>

namespace {

void announce(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main() {
    using namespace velmora;
    const QString file = settings::GetSettingsFile(settings::DefaultFile);
    const int first =
        ini::IniFile(file).readInteger(QStringLiteral("Default"), QStringLiteral("Round")) + 1;
    for (int n = first;; ++n) {
        ini::IniFile settings(file);
        settings.writeInteger(QStringLiteral("Default"), QStringLiteral("Round"), n);
        settings.writeString(QStringLiteral("Default"), QStringLiteral("Padding"),
                             test::rewritePadding(n));
        QString error;
        announce("write");
        if (!settings.save(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        params::InfobaseRecord record;
        record.commandLine = test::rewriteRoundMark(n);
        record.backupPath = test::rewritePadding(n);
        record.userName = QStringLiteral("Иван");
        announce("write");
        if (!params::WriteInfobaseRecord(QString::fromLatin1(test::kRewriteId), 83, record,
                                         &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        announce(std::to_string(n).c_str());
    }
}
