// The cursor shown over the program's windows, and a presenter that records it at each box:
// the hourglass of a command must be gone before its boxes come.
#pragma once

#include <QCursor>
#include <QGuiApplication>

#include <vector>

#include "tests/support/HeadlessViewer.h"

// The cursor shown over the program's windows, or -1 for their own.
inline int Shown() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
}

// Records the cursor shown while each box was up.
class CursorAtBoxPresenter : public gui::ScriptedPresenter {
public:
    int ShowMessageBox(const gui::MessageBoxRequest& request) override {
        cursorAtBox.push_back(Shown());
        return gui::ScriptedPresenter::ShowMessageBox(request);
    }
    std::vector<int> cursorAtBox;
};
