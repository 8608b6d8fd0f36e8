#include "gui/dialogs/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace velmora::gui {

namespace {

void echo(const QString& text) {
    std::fprintf(stderr, "velmora: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

void openBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    auto* box =
        new QMessageBox(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

MessageBoxSink::MessageBoxSink(QWidget* owner)
    : owner_(owner) {}

QWidget* MessageBoxSink::visibleOwner() const {
    return owner_ && owner_->isVisible() ? owner_.data() : nullptr;
}

void MessageBoxSink::showMessage(const QString& text) {
    echo(text);
    openBox(QMessageBox::Information, text, visibleOwner());
}

void MessageBoxSink::showError(const QString& text) {
    echo(text);
    openBox(QMessageBox::Critical, text, visibleOwner());
}

bool MessageBoxSink::askQuestion(const QString& text) {
    return QMessageBox::question(visibleOwner(), QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxSink::askTitledQuestion(const QString& title, const QString& text) {
    return QMessageBox::question(visibleOwner(), title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace velmora::gui
