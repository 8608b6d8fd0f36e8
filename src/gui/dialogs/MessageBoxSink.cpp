#include "gui/dialogs/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace velmora::gui {

namespace {

void echo(const QString& text) {
    std::fprintf(stderr, "velmora: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// The texts of the core name infobases, folders and servers: they are shown as the text they
// are, never as markup.
QMessageBox* plainBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void openBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    QMessageBox* box =
        plainBox(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool ask(const QString& title, const QString& text, QWidget* parent) {
    const std::unique_ptr<QMessageBox> box(
        plainBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent));
    return box->exec() == QMessageBox::Yes;
}

} // namespace

MessageBoxSink::MessageBoxSink(QWidget* owner)
    : owner_(owner) {}

QWidget* MessageBoxSink::visibleOwner() const {
    // While a modal dialog is up, a box over the owner would sit behind the dialog, unseen and
    // blocked by it: the box goes over the dialog instead.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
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
    return ask(QApplication::applicationName(), text, visibleOwner());
}

bool MessageBoxSink::askTitledQuestion(const QString& title, const QString& text) {
    return ask(title, text, visibleOwner());
}

} // namespace velmora::gui
