#include "gui/dialogs/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <iterator>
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
    box->setDefaultButton(MessageBoxSink::isDestructiveQuestion(text) ? QMessageBox::No
                                                                      : QMessageBox::Yes);
    return box->exec() == QMessageBox::Yes;
}

} // namespace

bool MessageBoxSink::isDestructiveQuestion(const QString& text) {
    // The stems of the words the program's questions use for it: delete ("Удалить", "будут
    // удалены"), replace ("Заменить") and write a password somewhere ("пароль").
    static const char* const stems[] = {"удал", "замен", "пароль", "перезап"};
    const QString lower = text.toLower();
    return std::any_of(std::begin(stems), std::end(stems), [&lower](const char* stem) {
        return lower.contains(QString::fromUtf8(stem));
    });
}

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
