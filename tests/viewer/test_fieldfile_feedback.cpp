// What the user sees while a field file is saved or read: the hourglass over the whole save, and
// a gauge that moves while a large file is read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "viewer/FileProgress.h"
#include "CursorAtBox.h"
#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

// Records, at each paint of the progress window (the one the main window owns), the gauge it
// shows and the cursor over the program.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(TFormFeldor* form) : form_(form) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    struct Seen {
        int gauge;
        int cursor;
    };
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            auto* progress = dynamic_cast<TFormFileProgress*>(form_->Components(i));
            if (progress && progress->Widget() &&
                static_cast<QWidget*>(object)->window() == progress->Widget()->window())
                seen.push_back({progress->FileGauge->Progress(), Shown()});
        }
        return false;
    }

private:
    TFormFeldor* form_;
};

// Planes of n x n points at the heights 1, 2, ... (planes of them).
void AddPlanes(int planes, int n) {
    for (int p = 1; p <= planes; ++p)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                AppendFieldPoint(i * 0.1, j * 0.1, p, 1 + i + j + p, 1, 1, 1);
}

}  // namespace

class FieldFileFeedbackTest : public FieldFileFixture {};

// "&Speichern" and "Speichern &unter ..": the progress window is painted only under the
// hourglass, which goes with the save; the box of a save that fails has the normal cursor.
TEST_F(FieldFileFeedbackTest, TheHourglassShowsOverTheWholeSave) {
    AddPlanes(2, 20);
    const std::string target = dir + "/feld.fdr";
    struct {
        const char* name;
        gui::TMenuItem* item;
        std::string saveTarget;
    } commands[] = {{"Speichern unter", form->MISaveAs, ""}, {"Speichern", form->MISave, target}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        SaveTarget = c.saveTarget;
        if (c.saveTarget.empty()) presenter->fileAnswers.push_back({true, {target}, 2});
        std::filesystem::remove(target);
        ProgressWatch watch(form);
        gui::InvokeHandler(form, [&] { c.item->Click(); });
        ASSERT_TRUE(std::filesystem::exists(target));
        EXPECT_TRUE(presenter->boxes.empty());
        ASSERT_FALSE(watch.seen.empty());
        for (const auto& s : watch.seen) EXPECT_EQ(s.cursor, Qt::WaitCursor) << "gauge " << s.gauge;
        EXPECT_EQ(watch.seen.back().gauge, 100);
        EXPECT_EQ(Shown(), -1);
    }

    CursorAtBoxPresenter boxes;
    boxes.fileAnswers.push_back({true, {dir + "/fehlt/feld.fdr"}, 2});
    ProgressWatch watch(form);
    gui::InvokeHandler(form, [&] { form->MISaveAs->Click(); });
    ASSERT_EQ(boxes.cursorAtBox.size(), 1u);
    EXPECT_EQ(boxes.cursorAtBox[0], -1);
    ASSERT_FALSE(watch.seen.empty());  // the save had begun
    EXPECT_EQ(watch.seen.front().cursor, Qt::WaitCursor);
    EXPECT_EQ(Shown(), -1);
}

// A large file: while its point arrays are read the gauge is painted at values between the
// steps of whole arrays (10, 20 .. 70), rising; the field read is the one saved.
TEST_F(FieldFileFeedbackTest, TheGaugeMovesWhileALargeFileIsRead) {
    AddPlanes(8, 160);  // 204,800 points: 1.6 MB per array
    const int points = PointCount();
    const double lastE = tE[points - 1];
    const std::string file = dir + "/gross.fdr";
    form->SaveFDRDatei(file);

    ProgressWatch watch(form);
    presenter->fileAnswers.push_back({true, {file}, 2});
    gui::InvokeHandler(form, [&] { form->MIOeffnen->Click(); });
    ASSERT_TRUE(presenter->boxes.empty());
    EXPECT_EQ(PointCount(), points);
    EXPECT_EQ(tE[points - 1], lastE);

    std::vector<int> within;  // gauges painted between the steps of whole arrays
    for (const auto& s : watch.seen) {
        EXPECT_EQ(s.cursor, Qt::WaitCursor);
        if (s.gauge > 0 && s.gauge < 70 && s.gauge % 10 != 0) within.push_back(s.gauge);
    }
    EXPECT_GE(within.size(), 7u);  // at least one inside each array
    EXPECT_TRUE(std::is_sorted(within.begin(), within.end()));
    bool insideTheFirst = false;
    for (int g : within) insideTheFirst |= g < 10;
    EXPECT_TRUE(insideTheFirst);
}
