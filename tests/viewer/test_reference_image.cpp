// The main window showing the bundled example, grabbed and compared pixel for pixel with an image
// of a known-good build (letters smoothed in grey). Setting FELDOR_WRITE_REFERENCE to a
// file name writes the grab there instead (to make a new reference from a known-good build).
// What is compared is what the program draws in its window: a window manager's frame may leave
// the window another size than the reference's, so the window is brought to that size first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWindow>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "ViewerFixture.h"

class ReferenceImageTest : public ViewerFixture {
protected:
    void TearDown() override {
        ViewerFixture::TearDown();
        if (flashTime_ >= 0) QApplication::setCursorFlashTime(flashTime_);
    }
    // The example shown in a window whose inside (menu bar and client area) is `size`.
    QImage GrabExample(QSize size) {
        // The edit's text cursor stays on (it is on in the reference), however long start-up takes.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // The read-out shows its design captions until the mouse first moves over the window:
        // the window takes no mouse input (other programs on a shared display move the mouse
        // too), and the mouse is away from the map while the example is drawn. Should another
        // program have moved it onto the map meanwhile, the windows are made anew.
        for (int attempt = 0;; ++attempt) {
            QCursor::setPos(QPoint(-500, -500));
            CreateWindows();
            form->Widget()->setWindowFlag(Qt::WindowTransparentForInput);
            form->afterAllCreated();
            form->LoadFDRDatei(std::string(FELDOR_SOURCE_DIR) + "/samples/Beispiel.fdr");
            if (!form->ReadOutShown || attempt == 2) break;
            ViewerFixture::TearDown();
            ViewerFixture::SetUp();
        }
        form->Show();
        QWidget* window = form->Widget();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowTransparentForInput);
        if (size.isValid() && window->size() != size) {
            // The frame the window manager measured made the inside differ from the reference's.
            const int menuBar = window->height() - form->ClientHeight();
            form->SetClientWidth(size.width());
            form->SetClientHeight(size.height() - menuBar);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000))
                << "the window manager kept " << window->width() << "x" << window->height();
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    int flashTime_ = -1;
};

TEST_F(ReferenceImageTest, MainWindowWithExampleMatchesTheReferencePixelForPixel) {
    if (const char* out = std::getenv("FELDOR_WRITE_REFERENCE")) {
        const QImage grabbed = GrabExample(QSize());
        ASSERT_TRUE(presenter->boxes.empty());
        ASSERT_TRUE(grabbed.save(QString::fromUtf8(out), "PNG"));
        GTEST_SKIP() << "reference written to " << out;
    }
    const QImage expected(QStringLiteral(FELDOR_TEST_DATA "/reference/main_window_example.png"));
    ASSERT_FALSE(expected.isNull()) << "fixture missing";
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    const QImage grabbed = GrabExample(want.size());
    ASSERT_TRUE(presenter->boxes.empty());
    ASSERT_EQ(grabbed.size(), want.size());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (grabbed.pixel(x, y) != want.pixel(x, y)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    if (differing) grabbed.save(QStringLiteral("/tmp/feldor_reference_actual.png"), "PNG");
    EXPECT_EQ(differing, 0) << "first difference at " << firstX << "," << firstY
                            << " (grab saved as /tmp/feldor_reference_actual.png)";
}
