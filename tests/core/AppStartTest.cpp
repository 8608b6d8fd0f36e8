/*
 * Checks planAppStart, which turns a command, an argument text and a work folder into an AppStart,
 * and the pair of functions that join and split argument lists. Most plans are made for a path
 * that does not exist, so only the text decides them. The document test uses real files in a
 * Sandbox, because there the kind depends on what is on disk.
 */
#include "core/apps/AppStart.h"
#include "core/launch/PlatformArguments.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using velmora::apps::AppStart;
using velmora::apps::planAppStart;

TEST(AppStart, ArgumentsAreSplitByThePlatformRulesAndBlanksGiveNone) {
    const struct {
        const char* command;
        const char* arguments;
        const char* folder;
        AppStart::Kind kind;
        QStringList expected;
        const char* expectedFolder;
    } cases[] = {
        {"", "-x", "", AppStart::Nothing, {}, ""},
        {"  \t", "-x", "", AppStart::Nothing, {}, ""},
        {"/no/such/prog", "   ", "", AppStart::Program, {}, ""},
        {"/no/such/prog", "", " /tmp/w ", AppStart::Program, {}, "/tmp/w"},
        {"/no/such/prog", " \"a b\" c;d $(x) ", "", AppStart::Program, {"a b", "c;d", "$(x)"}, ""},
        {"/no/such/prog", "\"say \"\"hi\"\"\" \"\"", "", AppStart::Program, {"say \"hi\"", ""}, ""},
    };
    // In the last row the doubled quotes inside a quoted part become one quote each, giving say
    // "hi", and the separate pair of quotes gives an empty second argument instead of vanishing.
    for (const auto& c : cases) {
        const AppStart start = planAppStart(c.command, c.arguments, c.folder);
        EXPECT_EQ(start.kind, c.kind) << c.command << " | " << c.arguments;
        EXPECT_EQ(start.arguments, c.expected) << c.arguments;
        EXPECT_EQ(start.workFolder, QString(c.expectedFolder)) << c.folder;
        // A blank command plans nothing even when arguments are given, so there is no program to
        // compare.
        if (c.kind != AppStart::Nothing) {
            EXPECT_EQ(start.program, QString(c.command));
        }
    }
}

TEST(AppStart, AFileThatIsNoProgramIsOpenedAsADocument) {
    velmora::test::Sandbox box;
    const QString document = box.writeFile("notes.txt", "text");
    const QString script = box.writeFile("run.sh", "#!/bin/sh\n");
    // The execute permission makes the script a Program; notes.txt is written without it and
    // becomes a Document.
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(planAppStart(document, "", "").kind, AppStart::Document);
    EXPECT_EQ(planAppStart(script, "", "").kind, AppStart::Program);
    // A folder is not taken for a document either.
    EXPECT_EQ(planAppStart(box.root(), "", "").kind, AppStart::Program);
}

TEST(PlatformArgumentsJoin, JoinedTextSplitsBackIntoTheSameList) {
    // The lists hold what joining could lose: an empty argument, lone quotes, a tab, and
    // backslashes that end up right before a closing quote.
    const QList<QStringList> lists = {{},
                                      {"plain"},
                                      {"two words", "tab\there", ""},
                                      {"say \"hi\"", "\"", "\"\""},
                                      {"back\\slash\\", "C:\\Program Files\\"}};
    for (const QStringList& list : lists)
        EXPECT_EQ(
            velmora::launch::SplitPlatformArguments(velmora::launch::JoinPlatformArguments(list)),
            list)
            << list.join('|').toStdString();
    // Only the argument with a space gets quotes.
    EXPECT_EQ(velmora::launch::JoinPlatformArguments({"a b", "c"}), "\"a b\" c");
}
