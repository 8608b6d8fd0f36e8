// What the command line documents (--help, a usage error, the completion, the manual page's
// headings) against what its commands accept, for every command.
#include "cli/Command.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

using velmora::cli::Command;
using velmora::cli::commands;
using velmora::test::runVelmora;

namespace {

using Names = QSet<QString>;

Names optionsIn(const QString& text) {
    Names names;
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        names << it.next().captured();
    return names;
}

std::string shown(const Names& names) {
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(' ').toStdString();
}

// What f writes to stderr.
QString stderrOf(const std::function<void()>& f) {
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("(no temporary file)");
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    f();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// A good value for an option that checks its value; any text for the others.
QStringList sampleValue(const QString& name) {
    if (name == "--generation")
        return {"83"};
    if (name == "--daily")
        return {"02:30"};
    if (name == "--weekly")
        return {"Mon", "02:30"};
    if (name == "--keep")
        return {"3"};
    if (name == "--name")
        return {"nightly"};
    return {"x"};
}

// Whether the command (with its action word) accepts the option: the parser goes on past it, as
// a flag or with a value, to an unknown last word. That word stops every run before any work.
bool accepts(const Command& c, const QString& action, const QString& name) {
    const QString probe = QStringLiteral("--velmora-probe");
    const QStringList head = action.isEmpty() ? QStringList() : QStringList(action);
    const QStringList value = sampleValue(name);
    for (const QStringList& tried :
         {QStringList{name}, QStringList{name + '=' + value.first()} + value.mid(1)}) {
        const QString err = stderrOf([&] { c.run(head + tried + QStringList(probe)); });
        if (err.contains(probe))
            return true;
    }
    return false;
}

TEST(CommandLineOptions, WhatIsDocumentedIsWhatIsAccepted) {
    velmora::test::Sandbox sandbox;
    const velmora::test::ProcessOutput help = runVelmora({"--help"});
    ASSERT_EQ(help.code, 0);
    // Every option any command documents, and a few that none does.
    Names candidates = optionsIn(help.out);
    candidates += Names{"--password", "--force", "--help", "--all", "--quiet"};

    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name().toStdString());
        QStringList actions;
        for (const velmora::cli::OptionForm& f : c.syntax().forms)
            actions << f.action;

        QString helpLine;
        for (const QString& line : help.out.split('\n'))
            if (line.startsWith(QStringLiteral("  velmora %1 ").arg(c.name())))
                helpLine = line;
        ASSERT_FALSE(helpLine.isEmpty());
        const velmora::test::ProcessOutput synopsis = runVelmora({"--synopsis", c.name()});
        ASSERT_EQ(synopsis.code, 0) << synopsis.err.toStdString();
        ASSERT_TRUE(synopsis.out.startsWith(".SS \"velmora ")) << synopsis.out.toStdString();
        const QString manual = QString(synopsis.out).replace(QStringLiteral("\\-"), "-");

        Names acceptedByCommand;
        for (const QString& action : actions) {
            SCOPED_TRACE(action.toStdString());
            Names accepted;
            for (const QString& name : candidates)
                if (accepts(c, action, name))
                    accepted << name;
            acceptedByCommand += accepted;

            QStringList typed{"--complete", c.name()};
            if (!action.isEmpty())
                typed << action;
            const velmora::test::ProcessOutput completion = runVelmora(typed);
            ASSERT_EQ(completion.code, 0);
            EXPECT_EQ(shown(optionsIn(completion.out)), shown(accepted)) << "completion";

            // The usage a usage error prints: one line for this form.
            const QString err = stderrOf([&] {
                c.run((action.isEmpty() ? QStringList() : QStringList(action)) +
                      QStringList("--velmora-probe"));
            });
            const QString head = QStringLiteral("velmora %1 %2").arg(c.name(), action).trimmed();
            QString usageLine;
            bool found = false;
            for (const QString& line : err.split('\n'))
                if (line.contains(head + ' ') || line.endsWith(head)) {
                    usageLine = line.mid(line.indexOf(head) + head.size());
                    found = true;
                }
            ASSERT_TRUE(found) << err.toStdString();
            EXPECT_EQ(shown(optionsIn(usageLine)), shown(accepted)) << "usage error";
        }
        EXPECT_EQ(shown(optionsIn(helpLine)), shown(acceptedByCommand)) << "--help";
        EXPECT_EQ(shown(optionsIn(manual)), shown(acceptedByCommand)) << "manual page";
        EXPECT_FALSE(acceptedByCommand.isEmpty());
    }
}

// A missing value is a usage error, never the next option taken as the value; a value that
// begins with "--" is given as --name=value.
TEST(CommandLineOptions, AnOptionNameIsNeverTakenAsAValue) {
    velmora::test::Sandbox sandbox;
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"run", "--id", "--dry-run"}, 2, "Не указан ID информационной базы."},
        {{"run", "--id", "--generation", "82"}, 2, "Не указан ID информационной базы."},
        {{"run", "--id", "x", "--keys", "--dry-run"}, 2, "Не указаны параметры запуска."},
        {{"list", "--filter", "--json"}, 2, "Не указан текст фильтра."},
        {{"list", "--generation", "--json"}, 2, "Не указано поколение платформы."},
        {{"favorite", "--id", "--remove"}, 2, "Не указан ID информационной базы."},
        {{"backup", "--id", "--zip"}, 2, "Не указан ID информационной базы."},
        {{"backup", "--all", "--zip", "--dest", "--verify"}, 2, "Не указан каталог сохранения."},
        {{"backups", "--dest", "--json"}, 2, "Не указан каталог сохранения."},
        {{"clear-cache", "--id", "--all"}, 2, "Не указан ID информационной базы."},
        {{"params", "show", "--id", "--json"}, 2, "Не указан ID информационной базы."},
        {{"schedule", "backup", "--daily", "--zip"}, 2, "ЧЧ:ММ"},
        {{"run", "--id=--dry-run", "--dry-run"},
         1,
         "Не найдена информационная база (ID=--dry-run)"},
    };
    for (const auto& t : cases) {
        const velmora::test::ProcessOutput o = runVelmora(t.args);
        EXPECT_EQ(o.code, t.code) << t.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(t.err)))
            << t.args.join(' ').toStdString() << ": " << o.err.toStdString();
        EXPECT_EQ(o.out, "") << t.args.join(' ').toStdString();
    }
}

// The shell's completion: command words, action words, options, listed values, nothing for a
// free value, and the words still offered after a value of two words.
TEST(CommandLineOptions, CompletionFollowsTheWordsTyped) {
    const struct {
        QStringList typed;
        QString offered;
    } cases[] = {
        {{"params"}, "show set"},
        {{"params", "set", "--generation"}, "81 82 83"},
        {{"params", "set", "--id"}, ""},
        {{"schedule"}, "backup list remove"},
        {{"schedule", "backup", "--weekly"}, ""},
        {{"schedule", "backup", "--weekly", "Mon"}, ""},
        {{"schedule", "backup", "--weekly", "Mon", "02:30", "--generation"}, "81 82 83"},
        {{"run", "--id=x", "--generation"}, "81 82 83"},
        {{"nosuch"}, ""},
    };
    for (const auto& t : cases) {
        const velmora::test::ProcessOutput o = runVelmora(QStringList("--complete") + t.typed);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out.split('\n', Qt::SkipEmptyParts).join(' '), t.offered)
            << t.typed.join(' ').toStdString();
    }
    const velmora::test::ProcessOutput copies =
        runVelmora({"--complete", "schedule", "backup", "--weekly", "Mon", "02:30"});
    EXPECT_TRUE(copies.out.contains("--dest\n")) << copies.out.toStdString();
}

} // namespace
