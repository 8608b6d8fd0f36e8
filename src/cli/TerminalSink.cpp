/*
 * Shows the core's messages and questions on stderr and reads answers from standard input. The
 * constructor installs the object as the current sink; the destructor restores the default, not an
 * earlier sink, so two should not overlap.
 */
#include "TerminalSink.h"

#include "Command.h"
#include "platform/Terminal.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace velmora::cli {

QString terminalText(QString text) {
    // Pairs go first; otherwise each CR LF would become two newlines.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

TerminalSink::TerminalSink(bool assumeYes)
    : assumeYes_(assumeYes) {
    setMessageSink(this);
}

TerminalSink::~TerminalSink() {
    setMessageSink(nullptr);
}

void TerminalSink::showMessage(const QString& text) {
    printErr(terminalText(text) + '\n');
}

bool TerminalSink::askQuestion(const QString& text) {
    printErr(terminalText(text) + '\n');
    if (assumeYes_) {
        printErr(QStringLiteral("Ответ: да (--yes)\n"));
        return true;
    }
    if (!platform::isTerminal(platform::StandardStream::Input)) {
        printErr(QStringLiteral("Ответ: нет (ввод не с терминала; подтвердить можно ключом "
                                "--yes)\n"));
        return false;
    }
    printErr(QStringLiteral("Да или нет? [д/Н] "));
    std::string line;
    // End of input counts as no.
    if (!std::getline(std::cin, line))
        return false;
    const QString answer = QString::fromLocal8Bit(line.c_str()).trimmed().toLower();
    // Anything else, an empty line included, means no.
    return answer.startsWith(QStringLiteral("д")) || answer.startsWith(QLatin1Char('y'));
}

} // namespace velmora::cli
