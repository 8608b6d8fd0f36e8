#pragma once

#include "core/MessageSink.h"

#include <QStringList>

namespace velmora::test {

// Collects what the program would show, for as long as it lives, and answers questions with a
// fixed answer.
class RecordingSink final : public MessageSink {
public:
    explicit RecordingSink(bool answer = false)
        : answer_(answer) {
        setMessageSink(this);
    }
    ~RecordingSink() override { setMessageSink(nullptr); }

    void showMessage(const QString& text) override { shown << text; }
    void showError(const QString& text) override { errors << text; }
    bool askQuestion(const QString& text) override {
        asked << text;
        return answer_;
    }

    QStringList shown;
    QStringList errors;
    QStringList asked;

private:
    bool answer_;
};

} // namespace velmora::test
