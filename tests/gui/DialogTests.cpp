// File dialogs through the presenter, the boxes' width, the clipboard.
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Dialogs.h"
#include "tests/gui/GuiFixture.h"

using namespace gui;

// Each test gets app and presenter from GuiFixture; the presenter records every file dialog
// request in fileDialogs and answers from the queued fileAnswers, one per Execute.
class guiDialogs : public GuiFixture {};

TEST_F(guiDialogs, OpenDialogHandsOverItsSettingsAndTakesTheChoice) {
    TOpenDialog dlg(&app);
    dlg.Title = "EZNEC Nahfeld-Ausgabedatei laden";
    dlg.Filter = "Alle Dateien (*.*)|*.*|EZNEC - NF Ausgabedatei (*.txt)|*.txt";
    dlg.FilterIndex = 2;
    dlg.InitialDir = "/daten";
    dlg.Options = ofAllowMultiSelect;
    // The queued answer accepts two files and reports filter index 2.
    presenter.fileAnswers.push_back({true, {"/daten/e.txt", "/daten/h.txt"}, 2});
    ASSERT_TRUE(dlg.Execute());
    ASSERT_EQ(presenter.fileDialogs.size(), 1u);
    const FileDialogRequest& r = presenter.fileDialogs[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.title, dlg.Title);
    EXPECT_EQ(r.filter, dlg.Filter);
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(r.initialDir, "/daten");
    EXPECT_TRUE(r.multiSelect);
    // Options holds only ofAllowMultiSelect, so no overwrite prompt is asked for.
    EXPECT_FALSE(r.overwritePrompt);
    // FileName takes the first chosen file, while Files keeps all of them in order.
    EXPECT_EQ(dlg.FileName, "/daten/e.txt");
    ASSERT_EQ(dlg.Files()->Count(), 2);
    EXPECT_EQ(dlg.Files()->Get(1), "/daten/h.txt");

    // Cancelled: nothing changes.
    EXPECT_FALSE(dlg.Execute());
    // No answer is left in the queue, so the presenter treats this Execute as cancelled; FileName
    // and Files keep the earlier choice.
    EXPECT_EQ(dlg.FileName, "/daten/e.txt");
    EXPECT_EQ(dlg.Files()->Count(), 2);
}

TEST_F(guiDialogs, SaveDialogAddsTheDefaultExtension) {
    TSaveDialog dlg(&app);
    dlg.DefaultExt = ".bmp";
    dlg.FileName = "Draufsicht.bmp";
    dlg.Options = ofOverwritePrompt;
    // Two answers for two Execute calls: the first has no extension, the second brings its own.
    presenter.fileAnswers.push_back({true, {"/tmp/bild"}, 1});
    presenter.fileAnswers.push_back({true, {"/tmp/bild.png"}, 1});
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(presenter.fileDialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(presenter.fileDialogs[0].fileName, "Draufsicht.bmp");
    EXPECT_TRUE(presenter.fileDialogs[0].overwritePrompt);
    // "/tmp/bild" had no extension, so DefaultExt ".bmp" is appended; the "/tmp/bild.png" answer
    // below shows that an existing extension is kept.
    EXPECT_EQ(dlg.FileName, "/tmp/bild.bmp");
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/tmp/bild.png");
}

TEST_F(guiDialogs, ClipboardTakesTextAndBitmaps) {
    Clipboard()->SetAsText("MP;x [m]\r\n");
    EXPECT_TRUE(Clipboard()->HasText());
    EXPECT_EQ(Clipboard()->AsText(), "MP;x [m]\r\n");
    // A 3 by 2 bitmap with one red pixel at column 2, row 1, the far corner, so a round trip that
    // cropped or mirrored it would lose the red.
    gdi::TBitmap bmp(3, 2);
    bmp.Canvas()->SetPixels(2, 1, gdi::clRed);
    Clipboard()->Assign(bmp);
    ASSERT_TRUE(Clipboard()->HasBitmap());
    gdi::TBitmap back;
    ASSERT_TRUE(Clipboard()->GetBitmap(back));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Canvas()->Pixels(2, 1), gdi::clRed);
}

TEST_F(guiDialogs, BoxIsAtLeastAsWideAsItsCaptionNeeds) {
    // The window manager shortens a caption that does not fit the title bar ("I… n").
    SetPresenter(nullptr);  // real boxes; a timer reads the shown box and answers it
    const struct {
        TMsgDlgType type;
        std::string caption;  // as the box shows it
        std::string text;
    } cases[] = {
        {mtInformation, "Informationen", "Info Einzelbilder"},
        {mtWarning, "Warnung", "OK?"},
        {mtCustom, "Feldor - Einstellungen", "Fertig."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The title is set again for each case; the mtCustom case expects the application title as
        // its caption, the typed boxes their own caption.
        app.SetTitle("Feldor - Einstellungen");
        int width = 0;
        QString title;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer fires every 10 ms and may run before the box is shown, so it waits until a
            // visible box is the active modal widget.
            if (!box || !box->isVisible()) return;
            width = box->width();
            title = box->windowTitle();
            box->defaultButton()->click();
        });
        answer.start(10);
        MessageDlg(c.text, c.type, mbOK);
        answer.stop();
        EXPECT_EQ(title.toStdString(), c.caption);
        // The box must be at least as wide as CaptionClientWidth gives for its caption.
        EXPECT_GE(width, CaptionClientWidth(c.caption));
    }
    SetPresenter(&presenter);
}

TEST_F(guiDialogs, AcceptedFileDialogHandsTheHourglassToTheWorkThatFollows) {
    // The hourglass comes with the Return that accepts a file, before the dialog is put away,
    // and lasts until the program is back in its event loop, where the caller's own work has
    // taken it over; a cancelled dialog leaves the arrow.
    SetPresenter(nullptr);  // the real dialog; a timer plays the user
    // The process id keeps the file name apart from other runs; the file is written so the dialog
    // has a real file to select.
    const std::string file = "/tmp/feldor-dialog-" + std::to_string(::getpid()) + ".fdr";
    std::ofstream(file) << "x";
    // Gives the override cursor's shape, or -1 when none is set; -2 in whileOpen and atHide means
    // nothing was recorded yet.
    auto cursor = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? static_cast<int>(c->shape()) : -1;
    };
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        int whileOpen = -2, atHide = -2;
        struct HideWatch : QObject {
            std::function<void()> onHide;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Hide) onHide();
                return false;
            }
        } watch;
        watch.onHide = [&] { atHide = cursor(); };
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Once whileOpen is recorded the timer does nothing more, so each dialog is answered
            // exactly once.
            if (!dlg || !dlg->isVisible() || whileOpen != -2) return;
            whileOpen = cursor();
            // The filter records the cursor at the moment the dialog is hidden.
            dlg->installEventFilter(&watch);
            if (accept) {
                dlg->selectFile(QString::fromStdString(file));
                QMetaObject::invokeMethod(dlg, "accept");  // as Return does
            } else {
                dlg->reject();
            }
        });
        answer.start(10);
        TOpenDialog dlg(&app);
        const bool chosen = dlg.Execute();
        const int atReturn = cursor();
        answer.stop();
        EXPECT_EQ(chosen, accept);
        // While the dialog is open there is no override cursor, in both cases.
        EXPECT_EQ(whileOpen, -1);
        EXPECT_EQ(atHide, accept ? Qt::WaitCursor : -1);
        EXPECT_EQ(atReturn, accept ? Qt::WaitCursor : -1);
        if (accept) EXPECT_EQ(dlg.FileName, file);
        // Back in the event loop, the hourglass taken by the accept must be gone.
        QCoreApplication::processEvents();
        EXPECT_EQ(cursor(), -1);
    }
    // Removes the temporary file and puts the recording presenter back for the fixture.
    std::remove(file.c_str());
    SetPresenter(&presenter);
}
