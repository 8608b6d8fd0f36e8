#pragma once

#include <QString>

namespace velmora {

// How the core talks to the user. The window answers with message boxes, the command line with
// stderr and its flags (--yes). The core never shows anything itself.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A plain message box with an OK button.
    virtual void showMessage(const QString& text) = 0;
    // The error box of a failure nobody handled (error icon, OK button).
    virtual void showError(const QString& text) { showMessage(text); }
    // A yes/no question; true for yes.
    virtual bool askQuestion(const QString& text) = 0;
};

// The sink in force. Until one is installed, messages go to stderr and questions are answered no.
MessageSink& messages();
// Installs a sink (not owned); nullptr restores the default.
void setMessageSink(MessageSink* sink);

} // namespace velmora
