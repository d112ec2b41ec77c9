// The hourglass from the command until its result is on the screen: the first vertical section
// of a session and a plane switch, seen from the paints of their windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <vector>

#include "CursorAtBox.h"
#include "ViewerFixture.h"
#include "viewer/Vertikal.h"

using namespace FeldorU;

namespace {

// Records the cursor over the program at each paint of a widget in a window that Watched
// accepts (paints of the top-level window and of its children alike).
template <class Pred>
class PaintWatch : public QObject {
public:
    explicit PaintWatch(Pred watched) : watched_(watched) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    std::vector<int> cursors;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            watched_(static_cast<QWidget*>(object)->window()))
            cursors.push_back(Shown());
        return false;
    }

private:
    Pred watched_;
};

// Planes of 21 x 21 points, 1 m apart, at the heights 1, 2, .. planes.
void AddPlanes(int planes) {
    for (int p = 1; p <= planes; ++p)
        for (int i = -10; i <= 10; ++i)
            for (int j = -10; j <= 10; ++j) AppendFieldPoint(i, j, p, 1 + (i * i + j * j) / p, 1, 1, 1);
}

class WaitPointer : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        StartUp();
        AddPlanes(3);
        ShowFirstEPlane();
        ASSERT_TRUE(FieldShown);
        app->ProcessMessages();
    }
    QWidget* MainWindow() const { return form->Widget()->window(); }
};

TEST_F(WaitPointer, FirstSectionShowsTheHourglassUntilItIsPainted) {
    CutP1x = -8;
    CutP1y = 0;
    CutP2x = 8;
    CutP2y = 0;
    CutPointCount = 40;
    QWidget* main = MainWindow();
    PaintWatch watch([main](QWidget* w) { return w != main && w->windowTitle().startsWith("Feldstärkeverteilung"); });
    gui::InvokeHandler(form, [&] { form->MIVertical->Click(); });
    ASSERT_TRUE(presenter->boxes.empty());
    // The section was on the screen before the command returned, painted under the hourglass.
    ASSERT_FALSE(watch.cursors.empty());
    EXPECT_EQ(watch.cursors.front(), Qt::WaitCursor);
    EXPECT_EQ(Shown(), -1);
    app->ProcessMessages();
    EXPECT_EQ(Shown(), -1);

    // A refused section: the box comes with the normal cursor.
    CursorAtBoxPresenter boxes;
    CutPointCount = 1;
    gui::InvokeHandler(form, [&] { form->MIVertical->Click(); });
    ASSERT_EQ(boxes.cursorAtBox.size(), 1u);
    EXPECT_EQ(boxes.cursorAtBox[0], -1);
    EXPECT_EQ(Shown(), -1);
}

TEST_F(WaitPointer, PlaneSwitchShowsTheHourglassUntilTheMapIsPainted) {
    ASSERT_GE(form->CBPlanes->Items()->Count(), 2);
    QWidget* main = MainWindow();
    for (int item : {1, 2, 0}) {
        SCOPED_TRACE(item);
        const double before = CurrentHeight;
        PaintWatch watch([main](QWidget* w) { return w == main; });
        // The user's choice in the drop-down list: the item, then the combo's change handler.
        form->CBPlanes->SetItemIndex(item);
        gui::InvokeHandler(form, [&] { form->CBPlanes->OnChange(form->CBPlanes); });
        EXPECT_NE(CurrentHeight, before);
        ASSERT_FALSE(watch.cursors.empty()) << "the new map is painted before the handler returns";
        EXPECT_EQ(watch.cursors.front(), Qt::WaitCursor);
        EXPECT_EQ(Shown(), -1);
    }
    // Typing on the way to a height ("1," before "1,5") switches nothing and leaves no hourglass.
    const double shown = CurrentHeight;
    form->CBPlanes->SetText("1,");
    gui::InvokeHandler(form, [&] { form->CBPlanes->OnChange(form->CBPlanes); });
    EXPECT_EQ(CurrentHeight, shown);
    EXPECT_EQ(Shown(), -1);
}

}  // namespace
