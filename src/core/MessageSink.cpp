#include "MessageSink.h"

#include <cstdio>

namespace velmora {

namespace {

class StderrSink final : public MessageSink {
public:
    void showMessage(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    bool askQuestion(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return false;
    }
};

StderrSink defaultSink;
MessageSink* current = &defaultSink;

} // namespace

MessageSink& messages() { return *current; }

void setMessageSink(MessageSink* sink) { current = sink ? sink : &defaultSink; }

} // namespace velmora
