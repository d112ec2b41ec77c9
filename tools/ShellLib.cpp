#include "tools/ShellLib.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

#include "components/controls/kitstarter.h"
#include "foundation/DebugLib.h"
#include "platform/gui/Controls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sys/Shell.h"

namespace {

// Runs Work from the event loop, after the timer tick that found the opener ended (at once
// without an event loop).
template <class F>
void Later(F Work) {
    if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, std::move(Work));
    else Work();
}

// The app-starting cursor from the start of an opener until it has answered: it has ended (a
// failure's box comes right after), or the program it started has come to the front, so that
// this program's windows are no longer active. An opener that waits for the program it started
// (a browser started afresh) answers that way; no time limit cuts the feedback short.
class OpenerCursor {
public:
    OpenerCursor() : state_(std::make_shared<State>()) {
        state_->cursor.emplace(gui::crAppStart);
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
        state_->handedOver = QObject::connect(
            app, &QGuiApplication::applicationStateChanged, app,
            [state = std::weak_ptr<State>(state_)](Qt::ApplicationState now) {
                if (now == Qt::ApplicationActive) return;
                if (const std::shared_ptr<State> s = state.lock()) s->End();
            });
    }
    void End() const { state_->End(); }

private:
    struct State {
        std::optional<gui::TWaitCursor> cursor;
        QMetaObject::Connection handedOver;
        void End() {
            QObject::disconnect(handedOver);
            cursor.reset();
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace

std::string ShellOpenFailedText(const std::string& Target, const std::string& Reason) {
    const std::string what = sys::IsAddress(Target)         ? "Die Adresse "
                             : rtl::DirectoryExists(Target) ? "Der Ordner "
                                                            : "Die Datei ";
    return what + Target + " konnte nicht geöffnet werden.\r\n" + Reason;
}

void ShellOpen(const std::string& Target) {
    auto starter = std::make_unique<kit::TKitStarter>(nullptr);
    kit::TKitStarter* watched = starter.get();
    starter->SetCommand(Target);
    const OpenerCursor cursor;
    // The starter lives until its exit poll has seen the opener end.
    starter->OnFinished = [watched, Target, cursor](rtl::TObject*) {
        const std::optional<int> code = watched->ExitCode();
        std::string failure;
        if (code && *code != 0) failure = ShellOpenFailedText(Target, sys::ShellOpenerExitText(*code));
        // The cursor goes as the box comes, which has the normal one.
        Later([watched, failure, cursor] {
            cursor.End();
            delete watched;
            if (!failure.empty()) msgError(failure);
        });
    };
    try {
        starter->Start();
    } catch (...) {
        cursor.End();
        throw;
    }
    if (starter->ErrorCode() != 0) {
        cursor.End();
        msgError(ShellOpenFailedText(Target, sys::ShellErrorText(starter->ErrorCode())));
        return;
    }
    starter.release();
}

void ShellOpenFile(const std::string& Path) {
    if (rtl::FileExists(Path)) ShellOpen(Path);
    else msgError("Die Datei " + Path + " konnte nicht gefunden werden!");
}
