// A key pressed and released on the widget that has the focus, as the keyboard delivers it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void PressKeyOnFocus(int key, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        // Another program on the display may have taken the activation: the key still goes to
        // the focused control of the window that was typed into.
        QWidget* window = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!window && w->isVisible() && w->focusWidget()) window = w;
        if (window) {
            QApplication::setActiveWindow(window);
            target = window->focusWidget();
        }
    }
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
