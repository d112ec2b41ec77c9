// The main window's menu keys pressed in the measured-values window and the script window, as a
// user presses them after the start or after a click into one of them: the main menu's command
// runs, Alt and a letter open its entry; the text keys in the script window's memo stay its own.
// And the main window is the active one when the start-up ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "ViewerFixture.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "tools/KoaxCalc.h"
#include "tests/support/EventLoop.h"
#include "viewer/FeldorVars.h"
#include "viewer/MessExport.h"
#include "viewer/ProgInfo.h"

using namespace FeldorU;

namespace {

void AddPlane(double z) {
    for (int j = -5; j <= 5; ++j)
        for (int i = -5; i <= 5; ++i) AppendFieldPoint(i, j, z, 1 + 0.1 * i + z, 0.5, j, z);
}

// Alt pressed and released with no other key between, as the window system reports it: the
// press without a modifier, the release with Alt.
void PressLoneAlt(QWidget* w) {
    QTest::simulateEvent(w, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(w, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

bool ClipboardHoldsAPicture() {
    gdi::TBitmap clip;
    return gui::Clipboard()->GetBitmap(clip) && clip.Width() > 100;
}

}  // namespace

class ToolWindowMenuKeys : public ViewerFixture {
protected:
    // The start-up with a plane drawn (the picture commands have something to copy).
    void Start() {
        ResetData();
        StartUp();
        AddPlane(1.0);
        ShowFirstEPlane();
        form->RGBezug->SetItemIndex(0);
        ASSERT_TRUE(FormMessExport->Visible());
        ASSERT_TRUE(FormProgInfo->Visible());
    }
    // The window active with the focus in the control, as after a click into it.
    void ClickInto(gui::TCustomForm* window, gui::TWinControl* control) {
        QWidget* w = window->Widget();
        ASSERT_TRUE(ProcessUntil(
            [&] {
                if (QApplication::activeWindow() != w) w->activateWindow();
                return QApplication::activeWindow() == w;
            },
            10000));
        control->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == control->Widget() || control->Widget()->isAncestorOf(f));
        }));
    }
};

// The start-up ends with the main window active, the two tool windows shown beside it: the first
// key goes to the main window.
TEST_F(ToolWindowMenuKeys, TheMainWindowIsActiveWhenTheStartUpEnds) {
    StartUp();
    ASSERT_TRUE(FormMessExport->Visible());
    ASSERT_TRUE(FormProgInfo->Visible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormMessExport->Widget(), 10000));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FormProgInfo->Widget(), 10000));
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == form->Widget(); }, 10000))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                         : std::string("none"));
    EXPECT_TRUE(form->Active());
}

// Ctrl+L, Ctrl+E and (from a control that types no text) Ctrl+Z pressed in either tool window
// run the main menu's command: the open dialogs come up, the picture goes to the clipboard. The
// script window's memo keeps its text.
TEST_F(ToolWindowMenuKeys, MenuKeysFromTheToolWindowsRunTheMainMenusCommands) {
    Start();
    const struct {
        const char* name;
        Qt::Key key;
        std::function<bool(const gui::ScriptedPresenter&)> ran;
    } keys[] = {
        {"Ctrl+L", Qt::Key_L,
         [](const gui::ScriptedPresenter& p) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].kind == gui::FileDialogRequest::Kind::Open &&
                    p.fileDialogs[0].defaultExt == "fdr";
         }},
        {"Ctrl+E", Qt::Key_E,
         [](const gui::ScriptedPresenter& p) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].title == "EZNEC Nahfeld-Ausgabedatei laden";
         }},
    };
    FormProgInfo->addLine("Ebene 1");
    const std::string memoText = FormProgInfo->MeInfo->Lines()->Text();
    const struct {
        const char* name;
        gui::TCustomForm* window;
        gui::TWinControl* control;
    } places[] = {{"Messwert-Export grid", FormMessExport, FormMessExport->SGExport},
                  {"Messwert-Export button", FormMessExport, FormMessExport->ButSave},
                  {"Info memo", FormProgInfo, FormProgInfo->MeInfo}};
    for (const auto& place : places) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(place.name) + " " + k.name);
            ClickInto(place.window, place.control);
            presenter->fileDialogs.clear();
            QTest::keyClick(QApplication::focusWidget(), k.key, Qt::ControlModifier);
            EXPECT_TRUE(k.ran(*presenter));
            EXPECT_FALSE(app->Terminated());
        }
    }
    EXPECT_EQ(FormProgInfo->MeInfo->Lines()->Text(), memoText);

    SCOPED_TRACE("Ctrl+Z from the button");
    ClickInto(FormMessExport, FormMessExport->ButSave);
    gui::Clipboard()->Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardHoldsAPicture());
}

// Alt+D in either tool window opens the main menu's "&Datei" with "&Öffnen" selected.
TEST_F(ToolWindowMenuKeys, AltAndALetterOpenTheMainMenusEntry) {
    Start();
    QWidget* datei = form->MIDatei->Action()->menu();
    ASSERT_NE(datei, nullptr);
    for (auto* place : {static_cast<gui::TCustomForm*>(FormMessExport),
                        static_cast<gui::TCustomForm*>(FormProgInfo)}) {
        SCOPED_TRACE(place->Caption());
        ClickInto(place, place == FormProgInfo ? static_cast<gui::TWinControl*>(FormProgInfo->MeInfo)
                                               : FormMessExport->SGExport);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() == datei; }, 10000));
        EXPECT_EQ(form->MIDatei->Action()->menu()->activeAction(), form->MIOeffnen->Action());
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }, 10000));
    }
}

// A lone Alt, then D, in either tool window opens the main menu's "&Datei" each time, with
// "&Öffnen" selected; the letter reaches neither the grid nor the memo, and once Esc has closed
// the menu the focus is back where it was, in the main window too.
TEST_F(ToolWindowMenuKeys, ALoneAltThenDOpensTheMainMenusDatei) {
    Start();
    FormProgInfo->addLine("Ebene 1");
    const std::string memoText = FormProgInfo->MeInfo->Lines()->Text();
    auto cells = [] {
        std::string all;
        for (int row = 0; row < FormMessExport->SGExport->RowCount(); ++row)
            for (int col = 0; col < FormMessExport->SGExport->ColCount(); ++col)
                all += FormMessExport->SGExport->Cells(col, row) + ";";
        return all;
    };
    const std::string cellText = cells();
    QWidget* datei = form->MIDatei->Action()->menu();
    const struct {
        gui::TCustomForm* window;
        gui::TWinControl* control;
    } places[] = {{FormMessExport, FormMessExport->SGExport}, {FormProgInfo, FormProgInfo->MeInfo}};
    for (const auto& place : places) {
        ClickInto(place.window, place.control);
        QWidget* focus = QApplication::focusWidget();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(place.window->Caption() + " " + std::to_string(round));
            PressLoneAlt(QApplication::focusWidget());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_D);
            ASSERT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() != nullptr; }, 10000));
            EXPECT_EQ(QApplication::activePopupWidget(), datei);
            EXPECT_EQ(form->MIDatei->Action()->menu()->activeAction(), form->MIOeffnen->Action());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }, 10000));
            EXPECT_TRUE(ProcessUntil([&] { return QApplication::focusWidget() == focus; }));
        }
    }
    EXPECT_EQ(FormProgInfo->MeInfo->Lines()->Text(), memoText);
    EXPECT_EQ(cells(), cellText);
    // The main window still gives the focus to its control, not to its bar.
    EXPECT_NE(form->Widget()->focusWidget(), static_cast<QWidget*>(form->MainMenu->MenuBar()));
}

// In the script window's memo the text keys edit the text: Ctrl+X cuts instead of ending the
// program, Ctrl+Z puts no picture on the clipboard, Ctrl+C and Ctrl+V copy and paste.
TEST_F(ToolWindowMenuKeys, TextKeysInTheScriptWindowStayTheMemos) {
    Start();
    gui::TMemo* memo = FormProgInfo->MeInfo;
    memo->Lines()->Clear();
    memo->Lines()->Add("1250 W");
    ClickInto(FormProgInfo, memo);
    auto* plain = qobject_cast<QPlainTextEdit*>(memo->Widget());
    ASSERT_NE(plain, nullptr);
    auto text = [&] { return plain->toPlainText().toStdString(); };
    const std::string typed = text();
    ASSERT_FALSE(typed.empty());
    auto key = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
        EXPECT_FALSE(app->Terminated());
        EXPECT_FALSE(ClipboardHoldsAPicture());
        EXPECT_TRUE(presenter->fileDialogs.empty());
    };
    gui::Clipboard()->Clear();
    key(Qt::Key_A);
    key(Qt::Key_X);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(gui::Clipboard()->AsText(), typed);
    key(Qt::Key_Z);
    key(Qt::Key_Y);
    key(Qt::Key_V);
    EXPECT_EQ(text(), typed);
    key(Qt::Key_A);
    gui::Clipboard()->Clear();
    key(Qt::Key_C);
    EXPECT_EQ(gui::Clipboard()->AsText(), typed);
    EXPECT_TRUE(form->Visible());
}

// Alt and a letter or digit that opens no entry of the main menu types nothing into the script
// window's memo, the coax calculator's self-drawn field or the main window's power field (made
// editable by a double click); AltGr characters and plain keys still type.
TEST_F(ToolWindowMenuKeys, AltAndACharacterTypeNothingIntoAField) {
    Start();
    std::unique_ptr<TFormKoaxCalc> calc(gui::CreateForm<TFormKoaxCalc>(nullptr));
    calc->Show();
    auto* memo = qobject_cast<QPlainTextEdit*>(FormProgInfo->MeInfo->Widget());
    auto* power = qobject_cast<QLineEdit*>(form->EditPWRShow->Widget());
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(power, nullptr);
    const struct {
        const char* name;
        gui::TCustomForm* window;
        gui::TWinControl* control;
        std::function<std::string()> text;
    } places[] = {
        {"script memo", FormProgInfo, FormProgInfo->MeInfo,
         [&] { return memo->toPlainText().toStdString(); }},
        {"coax field", calc.get(), calc->EditFrequenz, [&] { return calc->EditFrequenz->Text(); }},
        {"power field", form, form->EditPWRShow, [&] { return form->EditPWRShow->Text(); }},
    };
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        const char* typed;  // what the key adds to the field's text
    } presses[] = {
        {"Alt+Q", Qt::Key_Q, "q", Qt::AltModifier, ""},
        {"Alt+4", Qt::Key_4, "4", Qt::AltModifier, ""},
        {"Alt+Shift+Q", Qt::Key_Q, "Q", Qt::AltModifier | Qt::ShiftModifier, ""},
        {"AltGr+Q", Qt::Key_At, "@", Qt::GroupSwitchModifier, "@"},
        {"5", Qt::Key_5, "5", Qt::NoModifier, "5"},
    };
    for (const auto& place : places) {
        for (const auto& p : presses) {
            SCOPED_TRACE(std::string(place.name) + " " + p.name);
            ClickInto(place.window, place.control);
            if (place.control == form->EditPWRShow) {
                QTest::mouseDClick(power, Qt::LeftButton);
                ASSERT_FALSE(power->isReadOnly());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            const std::string before = place.text();
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), p.key, QString::fromUtf8(p.text), p.mods);
            EXPECT_EQ(place.text(), before + p.typed);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
}
