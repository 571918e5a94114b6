// Driving modal dialogs from a test: the action runs inside the dialog's own
// event loop as soon as the dialog is the active modal window.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tapetra::test {

// Runs `act` on the next modal window. A dialog that is still open five
// seconds after the action is rejected, so that a test that forgot to close
// it fails instead of hanging.
inline void WhenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries = 0, act]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++tries < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        QPointer<QWidget> guard(modal);
        act(modal);
        QTimer::singleShot(5000, [guard] {
            if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible())
                dialog->reject();
        });
    });
    timer->start();
}

// Clicks the button named `name` in `window`; false when there is none.
inline bool ClickButton(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(name);
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace tapetra::test
