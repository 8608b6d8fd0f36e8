// velmora.exe itself on Windows: the command line reads the infobase lists from the Windows
// places and starts the platform found under Program Files with the parameter text as its
// command line, exactly.

#include "main/WindowsSandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, two minutes at most; no event loop is needed. The child inherits
// this process's environment, which is how variables set by a test reach velmora.exe. The two
// streams stay separate so that the output can be parsed as JSON while the error text explains a
// failed check.
Finished runVelmora(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(VELMORA_BIN_DIR "/velmora.exe"), arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A list file as the platform writes it: byte-order mark and CR LF line ends.
void writeList(const WindowsSandbox& box, const QString& relative, const QString& text) {
    QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    // The text must come with bare \n: an existing \r\n would turn into \r\r\n.
    bytes.replace("\n", "\r\n");
    box.writeFile(relative, bytes);
}

// Written into the list by makeCatalogue and passed to --id by the start test, so both must use
// this one constant.
const char kRomashkaId[] = "3f2a9c1e-5b7d-4e0a-9c61-2d8f4b1a7e01";

// One 8.3 infobase in a group, whose folder exists, and one 8.1 infobase.
QString makeCatalogue(const WindowsSandbox& box) {
    const QString folder = box.root() + QStringLiteral("/Базы/Ромашка");
    QDir().mkpath(folder);
    box.writeFile(QStringLiteral("Базы/Ромашка/1Cv8.1CD"), QByteArray(1024, '\0'));
    // The list holds the path with backslashes, and the same form is returned so that a caller can
    // look for it in the parameter text.
    const QString native = QDir::toNativeSeparators(folder);
    // An entry with an empty Connect is a group; the infobase joins it through
    // Folder=/Бухгалтерия. Both values go into one arg() call, which replaces the markers in a
    // single pass, so a "%2" inside the path would not be taken for a marker.
    writeList(box, QStringLiteral("profile/AppData/Roaming/1C/1CEStart/ibases.v8i"),
              QStringLiteral("[Бухгалтерия]\nConnect=\nID=a0000000-0000-4000-8000-000000000001\n"
                             "Folder=/\n[Бухгалтерия ООО \"Ромашка\"]\nConnect=File=\"%1\";\n"
                             "ID=%2\nFolder=/Бухгалтерия\nVersion=8.3\n")
                  .arg(native, QLatin1String(kRomashkaId)));
    // The single entry here has an empty Connect, like the group above. No list is written for
    // 8.2.
    writeList(box, QStringLiteral("profile/AppData/Roaming/1C/1Cv81/ibases.v8i"),
              QStringLiteral("[Информационные базы]\nConnect=\n"
                             "ID=a0000000-0000-4000-8000-000000000002\nFolder=/\n"));
    return native;
}

// An unknown generation gives an empty object, whose values read as empty strings, so a missing
// tree shows up as a failed comparison in the caller.
QJsonObject treeOf(const QJsonArray& trees, int generation) {
    for (const QJsonValue& tree : trees)
        if (tree.toObject().value("generation").toInt() == generation)
            return tree.toObject();
    return {};
}

// Walks depth first, each caption before those of its children: "Бухгалтерия" comes before the
// infobase inside it. A node without children yields an empty array, which ends the recursion.
QStringList captionsBelow(const QJsonArray& nodes) {
    QStringList captions;
    for (const QJsonValue& node : nodes) {
        captions << node.toObject().value("caption").toString();
        captions << captionsBelow(node.toObject().value("children").toArray());
    }
    return captions;
}

TEST(ProgramOnWindows, ListsTheInfobasesOfTheWindowsPlaces) {
    WindowsSandbox box;
    makeCatalogue(box);
    const Finished run = runVelmora({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonArray trees = QJsonDocument::fromJson(run.out).array();
    // Three trees are expected although makeCatalogue writes two lists, so a generation without a
    // list still gets its tree. Output that is not JSON parses to an empty array and stops here
    // too.
    ASSERT_EQ(trees.size(), 3) << run.out.constData();

    const QJsonObject v83 = treeOf(trees, 83);
    EXPECT_EQ(QDir::fromNativeSeparators(v83.value("listFile").toString()),
              box.appData() + QStringLiteral("/1C/1CEStart/ibases.v8i"));
    const QStringList captions = captionsBelow(v83.value("nodes").toArray());
    // The captions are flattened, so this holds at whatever depth the infobase hangs.
    EXPECT_TRUE(captions.contains(QStringLiteral("Бухгалтерия ООО \"Ромашка\"")))
        << captions.join('|').toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(treeOf(trees, 81).value("listFile").toString()),
              box.appData() + QStringLiteral("/1C/1Cv81/ibases.v8i"));
}

TEST(ProgramOnWindows, StartsThePlatformWithTheParameterTextUnsplit) {
    WindowsSandbox box;
    const QString folder = makeCatalogue(box);
    const QString starter = box.programFiles() + QStringLiteral("/1cv8/common/1cestart.exe");
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(box.programFiles() + QStringLiteral("/1cv8/common"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/fake1cv8.exe"), starter));
    const QString log = box.root() + QStringLiteral("/starts.log");
    qputenv("FAKE1C_LOG", QDir::toNativeSeparators(log).toUtf8());

    const Finished dry =
        runVelmora({QStringLiteral("run"), QStringLiteral("--id"), QLatin1String(kRomashkaId),
                    QStringLiteral("--dry-run"), QStringLiteral("--json")});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.constData();
    const QJsonObject plan = QJsonDocument::fromJson(dry.out).object();
    EXPECT_EQ(QDir::fromNativeSeparators(plan.value("program").toString()), starter);
    const QString parameterText = plan.value("parameterText").toString();
    // The folder must appear with its backslashes and inside quotes, directly after /F.
    EXPECT_TRUE(parameterText.contains(QStringLiteral("/F\"%1\"").arg(folder)))
        << parameterText.toStdString();

    const Finished run =
        runVelmora({QStringLiteral("run"), QStringLiteral("--id"), QLatin1String(kRomashkaId)});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The platform is started, not waited for: its record comes when it has written it.
    QByteArray recorded;
    for (int i = 0; i < 600 && recorded.isEmpty(); ++i) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            recorded = file.readAll().trimmed();
        if (recorded.isEmpty())
            QThread::msleep(50);
    }
    ASSERT_FALSE(recorded.isEmpty()) << "the platform was not started";
    // Each start is one line of JSON, so only the first line is parsed.
    const QJsonObject record = QJsonDocument::fromJson(recorded.split('\n').first()).object();
    // Windows hands a program its command line as one text: after the program's own name comes
    // the parameter text exactly as it was built.
    const QString commandLine = record.value("commandLine").toString();
    EXPECT_TRUE(commandLine.endsWith(parameterText))
        << commandLine.toStdString() << " / " << parameterText.toStdString();
    const QJsonArray argv = record.value("argv").toArray();
    // The first element is the program itself, so the two parameters read below need at least
    // three.
    ASSERT_GE(argv.size(), 3);
    EXPECT_EQ(argv.at(1).toString(), QStringLiteral("Enterprise"));
    // The quotes are gone here because splitting the command line removes them: /F"C:\x" in the
    // text arrives as /FC:\x.
    EXPECT_EQ(argv.at(2).toString(), QStringLiteral("/F%1").arg(folder));
    qunsetenv("FAKE1C_LOG");
}

} // namespace
} // namespace velmora::test
