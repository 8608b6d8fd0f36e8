#include "MessageSink.h"

#include <cstdio>

namespace velmora {

namespace {

// A message box breaks its lines at a carriage return; on a terminal a bare carriage return would
// make the next line overwrite the first, so every line end becomes a newline here.
void writeLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

class StderrSink final : public MessageSink {
public:
    void showMessage(const QString& text) override { writeLine(text); }
    bool askQuestion(const QString& text) override {
        writeLine(text);
        return false;
    }
};

StderrSink defaultSink;
MessageSink* current = &defaultSink;

} // namespace

MessageSink& messages() {
    return *current;
}

void setMessageSink(MessageSink* sink) {
    current = sink ? sink : &defaultSink;
}

} // namespace velmora
