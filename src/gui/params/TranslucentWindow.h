#pragma once

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace velmora::gui {

// Makes a window translucent for as long as it lives and opaque again afterwards, also when the
// work in between fails. Window systems that cannot make a window translucent are skipped quietly
// (only the X11 and Windows back ends carry a window's opacity).
class TranslucentWindow {
public:
    TranslucentWindow(QWidget* window, int alpha)
        : window_(window) {
        if (supported())
            window_->setWindowOpacity(alpha / 255.0);
    }
    ~TranslucentWindow() {
        if (window_ && supported())
            window_->setWindowOpacity(1.0);
    }
    TranslucentWindow(const TranslucentWindow&) = delete;
    TranslucentWindow& operator=(const TranslucentWindow&) = delete;

    static bool supported() {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name == QLatin1String("windows");
    }

private:
    QPointer<QWidget> window_;
};

} // namespace velmora::gui
