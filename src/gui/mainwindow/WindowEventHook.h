#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace velmora::gui {

// Calls a handler for every event of one type that reaches a widget, without changing how the
// widget handles it. Lives as long as the widget.
class WindowEventHook : public QObject {
public:
    WindowEventHook(QObject* target, QEvent::Type type, std::function<void()> handler)
        : QObject(target)
        , target_(target)
        , type_(type)
        , handler_(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ && event->type() == type_)
            handler_();
        return false;
    }

private:
    QObject* target_;
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace velmora::gui
