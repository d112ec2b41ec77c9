// The wait cursors over the program's windows, and the screen cursor beside them.
#include <QCursor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/gui/Controls.h"
#include "tests/gui/GuiFixture.h"

using namespace gui;

namespace {

// The cursor shown over the program's windows, or -1 for their own.
int Shown() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
}

}  // namespace

class guiWaitCursor : public GuiFixture {};

TEST_F(guiWaitCursor, ShowsWhileAScopeLivesAlsoWhenTheWorkThrows) {
    ASSERT_EQ(Shown(), -1);
    {
        TWaitCursor outer;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            TWaitCursor inner;
            EXPECT_EQ(Shown(), Qt::WaitCursor);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), -1);

    try {
        TWaitCursor wait;
        throw std::runtime_error("Stream-Lesefehler");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Shown(), -1);
}

TEST_F(guiWaitCursor, ScopesEndInAnyOrderAndTheHourglassComesFirst) {
    // A started opener shows the app-starting cursor while the program answers; work that holds
    // the program up meanwhile shows the hourglass; either may end first.
    for (const bool openerEndsFirst : {true, false}) {
        SCOPED_TRACE(openerEndsFirst ? "opener ends first" : "work ends first");
        auto opener = std::make_unique<TWaitCursor>(crAppStart);
        EXPECT_EQ(Shown(), Qt::BusyCursor);
        auto work = std::make_unique<TWaitCursor>();
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        if (openerEndsFirst) {
            opener.reset();
            EXPECT_EQ(Shown(), Qt::WaitCursor);
        } else {
            work.reset();
            EXPECT_EQ(Shown(), Qt::BusyCursor);
        }
        opener.reset();
        work.reset();
        EXPECT_EQ(Shown(), -1);
    }
}

TEST_F(guiWaitCursor, ScreenCursorGoesBeforeTheWaitCursor) {
    // Text dragged in an edit while an opener starts: the drag cursor shows, and when the drag
    // ends first the app-starting cursor is back, whichever order the two end in.
    auto opener = std::make_unique<TWaitCursor>(crAppStart);
    Screen()->SetCursor(crDrag);
    EXPECT_EQ(Shown(), Qt::DragMoveCursor);
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(Shown(), Qt::BusyCursor);
    Screen()->SetCursor(crDrag);
    opener.reset();
    EXPECT_EQ(Shown(), Qt::DragMoveCursor);
    EXPECT_EQ(Screen()->Cursor(), crDrag);
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(Shown(), -1);
}

TEST_F(guiWaitCursor, WaitUntilPaintedLastsUntilTheWindowIsPaintedOrGone) {
    // Painted: the hourglass is over the window's first paint and goes after it.
    QWidget shown;
    std::vector<int> atPaint;
    struct Watch : QObject {
        QWidget* window;
        std::vector<int>* cursors;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == window && e->type() == QEvent::Paint) cursors->push_back(Shown());
            return false;
        }
    } watch;
    watch.window = &shown;
    watch.cursors = &atPaint;
    shown.installEventFilter(&watch);
    WaitUntilPainted(&shown);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    shown.show();
    for (int i = 0; i < 2000 && (atPaint.empty() || Shown() != -1); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_FALSE(atPaint.empty());
    EXPECT_EQ(atPaint.front(), Qt::WaitCursor);
    EXPECT_EQ(Shown(), -1);

    // Never painted: hidden again, or destroyed, ends it as well.
    {
        auto hidden = std::make_unique<QWidget>();
        hidden->show();
        WaitUntilPainted(hidden.get());
        hidden->hide();
        EXPECT_EQ(Shown(), -1);
        WaitUntilPainted(hidden.get());
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        hidden.reset();
        EXPECT_EQ(Shown(), -1);
    }
}

TEST_F(guiWaitCursor, WaitUntilPaintedGivesUpOnAWindowNeverPainted) {
    // A window that is never painted (minimised, on no screen) leaves no hourglass over an idle
    // program: it goes after a few seconds.
    QWidget never;
    QElapsedTimer waited;
    waited.start();
    WaitUntilPainted(&never);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    while (Shown() != -1 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(Shown(), -1);
    EXPECT_GE(waited.elapsed(), 1000);
    EXPECT_LE(waited.elapsed(), 10000);
}
