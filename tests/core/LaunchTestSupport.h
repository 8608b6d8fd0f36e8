#pragma once

#include "core/MessageSink.h"

#include <QStringList>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace velmora::test {

// Collects the messages the core shows, and answers questions with a fixed reply.
class RecordingSink : public MessageSink {
public:
    RecordingSink() { setMessageSink(this); }
    ~RecordingSink() override { setMessageSink(nullptr); }
    void showMessage(const QString& text) override { shown << text; }
    bool askQuestion(const QString& text) override {
        asked << text;
        return reply;
    }
    QStringList shown;
    QStringList asked;
    bool reply = false;
};

} // namespace velmora::test
