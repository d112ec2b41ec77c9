// A user who closes every modal window (form, box or dialog) with the close button of its title
// bar as soon as it is on the screen, as in a long session of opening and closing windows.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace testsupport {

class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(5);
    }

    int closed = 0;
    // Windows closed unseen: never exposed within five seconds (closed anyway, so that a test
    // fails rather than hangs).
    int unseen = 0;

private:
    void Look() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (w != seen_) {
            seen_ = w;
            since_.start();
        }
        const QWindow* native = w->windowHandle();
        const bool exposed = native && native->isExposed();
        if (!exposed && since_.elapsed() < 5000) return;
        ++(exposed ? closed : unseen);
        seen_ = nullptr;
        w->close();
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

}  // namespace testsupport
