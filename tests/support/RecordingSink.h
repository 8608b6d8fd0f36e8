#pragma once

#include "core/MessageSink.h"

#include <QList>
#include <QStringList>

namespace velmora::test {

// Collects what the program would show, for as long as it lives, and answers questions with a
// fixed answer (or with the scripted answers first, one per question).
class RecordingSink final : public MessageSink {
public:
    explicit RecordingSink(bool answer = false)
        : answer_(answer) {
        install();
    }
    ~RecordingSink() override { setMessageSink(nullptr); }

    // Takes the messages again, after a window that installs its own message boxes was built.
    void install() { setMessageSink(this); }

    void showMessage(const QString& text) override { shown << text; }
    void showError(const QString& text) override {
        errors << text;
        if (errorsAsMessages)
            shown << text;
    }
    bool askQuestion(const QString& text) override {
        asked << text;
        return answers.isEmpty() ? answer_ : answers.takeFirst();
    }

    QStringList shown;
    QStringList errors;
    QStringList asked;
    // Answers given to the next questions, in order; the fixed answer once they are used up.
    QList<bool> answers;
    // Errors land in `shown` as well, the way a sink without an error box of its own shows them.
    bool errorsAsMessages = false;

private:
    bool answer_;
};

} // namespace velmora::test
