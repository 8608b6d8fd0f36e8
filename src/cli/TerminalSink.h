#pragma once

#include "core/MessageSink.h"

namespace velmora::cli {

// Messages and questions of the core on the terminal: messages go to stderr; a question is
// answered yes by --yes, asked on the terminal when stdin is one, and answered no otherwise.
// Installed for its lifetime.
class TerminalSink final : public MessageSink {
public:
    explicit TerminalSink(bool assumeYes);
    ~TerminalSink() override;
    TerminalSink(const TerminalSink&) = delete;
    TerminalSink& operator=(const TerminalSink&) = delete;

    void showMessage(const QString& text) override;
    bool askQuestion(const QString& text) override;

private:
    bool assumeYes_;
};

// A text of the window's boxes for a terminal: every line end a newline.
QString terminalText(QString text);

} // namespace velmora::cli
