// The menu shortcuts of the main window and the section window, pressed as a user presses them
// while the focus lies in the plane combo, in an edit or wherever it is in the window; the text
// keys in the fields a user types into (power field, plane combo, a calculator's field), where
// they edit the text, and on a button, where they run the menu's commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "foundation/EditAlign.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "tests/support/EventLoop.h"
#include "tools/KoaxCalc.h"
#include "tools/Schwingkreis.h"
#include "tools/Zweidrahtleitung.h"
#include "viewer/FeldorVars.h"
#include "viewer/Vertikal.h"

using namespace FeldorU;

namespace {

void AddPlane(double z) {
    for (int j = -5; j <= 5; ++j)
        for (int i = -5; i <= 5; ++i) AppendFieldPoint(i, j, z, 1 + 0.1 * i + z, 0.5, j, z);
}

bool Activate(gui::TCustomForm* f) {
    f->Widget()->activateWindow();
    return QTest::qWaitForWindowActive(f->Widget());
}

QLineEdit* LineOf(gui::TWinControl* c) {
    if (auto* combo = qobject_cast<QComboBox*>(c->Widget())) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(c->Widget());
}

// Alt pressed and released with no other key between, as the window system reports it: the
// press without a modifier, the release with Alt.
void PressLoneAlt(QWidget* w) {
    QTest::simulateEvent(w, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(w, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

// The widget a key pressed in `window` goes to: the open menu, else the focus in the window.
QWidget* KeyTarget(QWidget* window) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

}  // namespace

class MenuShortCutTest : public ViewerFixture {
protected:
    // The start-up with three planes listed and the first one drawn, the main window active.
    void Start() {
        ResetData();
        StartUp();
        for (double z : {1.0, 2.0, 3.0}) AddPlane(z);
        ShowFirstEPlane();
        form->RGBezug->SetItemIndex(0);
        ASSERT_TRUE(Activate(form));
    }
    // The focus in the control (a radio group gives it to its checked button).
    void Focus(gui::TWinControl* c) {
        c->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == c->Widget() || c->Widget()->isAncestorOf(f));
        }));
    }
    static bool ClipboardHoldsAPicture() {
        gdi::TBitmap clip;
        return gui::Clipboard()->GetBitmap(clip) && clip.Width() > 100;
    }
    // Whether another program on the display holds the clipboard: test programs run side by side
    // take it at any moment, and a check of the clipboard then proves nothing.
    static bool ClipboardTakenByAnotherProgram() {
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->ownsClipboard()) return false;
        const QMimeData* data = clipboard->mimeData();
        return data && !data->formats().isEmpty();
    }
    // Cut, undo, copy and paste with real keys in the focused field whose text `text` reads:
    // the field edits its text, the clipboard holds the text, the program goes on. Where another
    // program took the clipboard meanwhile, the field gets its text back and the keys are pressed
    // again.
    void EditWithTheTextKeys(const std::function<std::string()>& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::string typed = text();
        ASSERT_FALSE(typed.empty());
        for (int attempt = 1;; ++attempt) {
            std::vector<std::string> failed;
            bool foreign = false;
            bool ended = false;
            auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
                QTest::keyClick(focus, k, mods);
                ended = ended || app->Terminated() || !form->Visible();
            };
            auto check = [&](bool ok, const std::string& what) {
                if (!ok) failed.push_back(what + " (field \"" + text() + "\")");
            };
            auto clipboardText = [&] {
                foreign = foreign || ClipboardTakenByAnotherProgram();
                return gui::Clipboard()->AsText();
            };
            gui::Clipboard()->Clear();
            key(Qt::Key_A);
            key(Qt::Key_X);
            check(text().empty(), "Ctrl+X leaves the field empty");
            check(clipboardText() == typed, "Ctrl+X puts the text on the clipboard");
            key(Qt::Key_Z);
            check(text() == typed, "Ctrl+Z brings the text back");
            foreign = foreign || ClipboardTakenByAnotherProgram();
            check(!ClipboardHoldsAPicture(), "no picture on the clipboard");
            gui::Clipboard()->Clear();
            key(Qt::Key_A);
            key(Qt::Key_C);
            check(clipboardText() == typed, "Ctrl+C copies the text");
            key(Qt::Key_End, Qt::NoModifier);
            key(Qt::Key_V);
            check(text() == typed + typed, "Ctrl+V pastes it at the end");
            key(Qt::Key_Z);
            check(text() == typed, "Ctrl+Z takes the paste back");
            check(clipboardText() == typed, "the clipboard still holds the text");
            ASSERT_FALSE(ended) << "a text key ran a menu command";
            if (failed.empty()) return;
            if (!foreign || attempt == 5) {
                for (const std::string& f : failed) ADD_FAILURE() << f;
                return;
            }
            key(Qt::Key_A);
            QTest::keyClicks(focus, QString::fromStdString(typed));
            ASSERT_EQ(text(), typed);
        }
    }
};

// The four shortcuts of "&Datei" that are no text keys run their command from the plane combo
// and from the display-power edit, which would use Ctrl+E themselves; the text stays as it was,
// its selection too.
TEST_F(MenuShortCutTest, MainWindowShortCutsRunFromThePlaneComboAndTheEdit) {
    const struct {
        const char* name;
        Qt::Key key;
        std::function<bool(const gui::ScriptedPresenter&, const gui::TApplication&)> ran;
    } keys[] = {
        {"Ctrl+L", Qt::Key_L,
         [](const gui::ScriptedPresenter& p, const gui::TApplication&) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].kind == gui::FileDialogRequest::Kind::Open &&
                    p.fileDialogs[0].defaultExt == "fdr";
         }},
        {"Ctrl+S", Qt::Key_S,
         [](const gui::ScriptedPresenter& p, const gui::TApplication&) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].kind == gui::FileDialogRequest::Kind::Save &&
                    p.fileDialogs[0].defaultExt == "fdr";
         }},
        {"Ctrl+E", Qt::Key_E,
         [](const gui::ScriptedPresenter& p, const gui::TApplication&) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].title == "EZNEC Nahfeld-Ausgabedatei laden";
         }},
        {"Ctrl+G", Qt::Key_G,
         [](const gui::ScriptedPresenter& p, const gui::TApplication&) {
             return p.fileDialogs.size() == 1 &&
                    p.fileDialogs[0].fileName == "Draufsicht.bmp";
         }},
    };
    for (const char* target : {"CBPlanes", "EditPWRShow"}) {
        Start();
        gui::TWinControl* control = std::string(target) == "CBPlanes"
                                        ? static_cast<gui::TWinControl*>(form->CBPlanes)
                                        : form->EditPWRShow;
        QLineEdit* line = LineOf(control);
        ASSERT_NE(line, nullptr) << target;
        const QString text = line->text();
        ASSERT_FALSE(text.isEmpty()) << target;
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(target) + " " + k.name);
            Focus(control);
            // All of it selected: the end-of-line key would drop the selection.
            line->selectAll();
            presenter->fileDialogs.clear();
            gui::Clipboard()->Clear();
            QTest::keyClick(QApplication::focusWidget(), k.key, Qt::ControlModifier);
            EXPECT_TRUE(k.ran(*presenter, *app));
            EXPECT_EQ(line->text(), text);
            EXPECT_TRUE(line->hasSelectedText());
        }
        viewer->CloseWindows();
    }
}

// The section window's menu shows no key shortcuts; its entries open with Alt and their marked
// letter wherever the focus is in it. Each press waits until Qt's shortcut handling sees the
// section window active (a window manager may hand the activation back to the main window a
// little later: then the main window's own "&Datei" opens, and the press is made again once the
// section window is active), then waits for the popup to show and to close.
TEST_F(MenuShortCutTest, SectionWindowMenusOpenWithTheirLetters) {
    Start();
    form->MIVerticalClick(nullptr);
    TFormVertikal* section = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* s = dynamic_cast<TFormVertikal*>(form->Components(i))) section = s;
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(section->Visible());
    QWidget* window = section->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    auto activeWithoutPopup = [&] {
        if (QApplication::activeWindow() != window) window->activateWindow();
        return ProcessUntil(
            [&] { return QApplication::activeWindow() == window && !QApplication::activePopupWidget(); },
            10000);
    };
    for (gui::TMenuItem* entry : {section->MIDatei, section->MIInterpolation}) {
        SCOPED_TRACE(entry->Caption());
        const QKeySequence letter = QKeySequence::mnemonic(entry->Action()->text());
        ASSERT_EQ(letter.count(), 1);
        QWidget* opened = nullptr;
        for (int attempt = 0; attempt < 3 && opened != entry->Action()->menu(); ++attempt) {
            ASSERT_TRUE(activeWithoutPopup());
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != window) focus = window;
            QTest::keyClick(focus, letter[0].key(), Qt::AltModifier);
            ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
            opened = QApplication::activePopupWidget();
            // Anything else opened only when the press found the main window active: its entry
            // with the same letter.
            if (opened != entry->Action()->menu()) {
                QWidget* mainEntry = nullptr;
                gui::TMenuItem* root = form->MainMenu->Items();
                for (int i = 0; i < root->Count(); ++i)
                    if (QKeySequence::mnemonic(root->Items(i)->Action()->text()) == letter)
                        mainEntry = root->Items(i)->Action()->menu();
                EXPECT_EQ(opened, mainEntry);
            }
            opened->close();
            ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }, 10000));
        }
        EXPECT_EQ(opened, entry->Action()->menu());
    }
}

// The power field after a double click and the plane combo take typed text: Ctrl+X cuts the
// typed "1250 W" instead of ending the program, Ctrl+Z undoes instead of copying the picture,
// Ctrl+C and Ctrl+V copy and paste.
TEST_F(MenuShortCutTest, TextKeysEditThePowerFieldAndThePlaneCombo) {
    Start();
    {
        SCOPED_TRACE("EditPWRShow");
        Focus(form->EditPWRShow);
        QLineEdit* line = LineOf(form->EditPWRShow);
        ASSERT_NE(line, nullptr);
        QTest::mouseDClick(line, Qt::LeftButton);
        ASSERT_FALSE(line->isReadOnly());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1250 W"));
        ASSERT_EQ(form->EditPWRShow->Text(), "1250 W");
        EditWithTheTextKeys([&] { return form->EditPWRShow->Text(); });
    }
    {
        SCOPED_TRACE("CBPlanes");
        Focus(form->CBPlanes);
        EditWithTheTextKeys([&] { return form->CBPlanes->Text(); });
    }
}

// The read-only power field shows a text to select and copy: Ctrl+C and Ctrl+X copy it, no text
// key ends the program or puts the picture on the clipboard, and the field keeps its value.
TEST_F(MenuShortCutTest, TheReadOnlyPowerFieldCopiesAndTheProgramGoesOn) {
    Start();
    Focus(form->EditPWRShow);
    QLineEdit* line = LineOf(form->EditPWRShow);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isReadOnly());
    const std::string shown = form->EditPWRShow->Text();
    ASSERT_FALSE(shown.empty());
    const struct {
        Qt::Key key;
        bool copies;
    } keys[] = {{Qt::Key_X, true}, {Qt::Key_C, true}, {Qt::Key_Z, false}, {Qt::Key_V, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        // Pressed again where another program on the display took the clipboard meanwhile.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            line->selectAll();
            gui::Clipboard()->Clear();
            QTest::keyClick(line, k.key, Qt::ControlModifier);
            ASSERT_FALSE(app->Terminated());
            EXPECT_EQ(form->EditPWRShow->Text(), shown);
            const bool picture = ClipboardHoldsAPicture();
            const std::string clipped = gui::Clipboard()->AsText();
            if (attempt < 5 && ClipboardTakenByAnotherProgram()) continue;
            EXPECT_FALSE(picture);
            EXPECT_EQ(clipped, k.copies ? shown : "");
            break;
        }
    }
}

// With the focus on a button or a radio button, Ctrl+Z copies the picture and Ctrl+X ends the
// program, as the menu shows.
TEST_F(MenuShortCutTest, TheMenusTextKeysRunFromAButton) {
    for (const char* target : {"But100", "RGBezug"}) {
        SCOPED_TRACE(target);
        Start();
        Focus(std::string(target) == "But100" ? static_cast<gui::TWinControl*>(form->But100)
                                              : form->RGBezug);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        gui::Clipboard()->Clear();
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(ClipboardHoldsAPicture());
        EXPECT_FALSE(app->Terminated());
        QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(app->Terminated());
        viewer->CloseWindows();
    }
}

// A field of a calculator window (the program's self-drawn edit) cuts, undoes, copies and pastes
// with the keys while the main window with its menu is open.
TEST_F(MenuShortCutTest, TextKeysEditACalculatorField) {
    Start();
    std::unique_ptr<TFormKoaxCalc> calc(gui::CreateForm<TFormKoaxCalc>(nullptr));
    calc->Show();
    ASSERT_TRUE(Activate(calc.get()));
    Focus(calc->EditFrequenz);
    calc->EditFrequenz->SetText("");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("14,2"));
    ASSERT_EQ(calc->EditFrequenz->Text(), "14,2");
    EditWithTheTextKeys([&] { return calc->EditFrequenz->Text(); });
}

// "&Datei" and "&Darstellung" share the letter D: Alt+D opens "&Datei" each time the menu is
// closed, so "Alt+D, 4" opens the 4nec2 import every time and never the cut-line dialog.
TEST_F(MenuShortCutTest, AltDAndFourOpenThe4nec2ImportEveryTime) {
    Start();
    std::vector<std::string> windows;
    presenter->formHandler = [&](gui::TCustomForm& f) {
        windows.push_back(f.Caption());
        return gui::mrCancel;
    };
    Focus(form->CBPlanes);
    QWidget* datei = form->MIDatei->Action()->menu();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        presenter->fileDialogs.clear();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form->Widget(), Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(QApplication::activePopupWidget(), datei);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_4);
        ASSERT_TRUE(ProcessUntil([&] { return !presenter->fileDialogs.empty(); }));
        EXPECT_EQ(presenter->fileDialogs[0].title, "4nec2 Nahfeld-Ausgabedatei laden");
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
    }
    EXPECT_TRUE(windows.empty());
    EXPECT_TRUE(presenter->boxes.empty());
}

// In the modal resonant-circuit and two-wire-line windows Alt and a letter or digit type nothing
// into the number field: no "1e3d", no warning box, no menu. The plain letter types and is
// warned about.
TEST_F(MenuShortCutTest, AltAndALetterTypeNothingIntoACalculatorsNumberField) {
    Start();
    int shown = 0;
    presenter->formHandler = [&](gui::TCustomForm& f) {
        gui::TEdit* field = nullptr;
        if (auto* s = dynamic_cast<TFormSchwingkreis*>(&f)) field = s->EditL1;
        if (auto* z = dynamic_cast<TFormZweidrahtleitung*>(&f)) field = z->EditAbstand;
        if (!field) return gui::mrCancel;
        ++shown;
        SCOPED_TRACE(f.Caption());
        EXPECT_TRUE(ProcessUntil([&] {
            if (!f.Active()) f.Widget()->activateWindow();
            return f.Active();
        }));
        field->SetFocus();
        EXPECT_TRUE(ProcessUntil([&] { return field->Focused(); }));
        field->SetText("1e3");
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return gui::mrCancel;
        QTest::keyClick(focus, Qt::Key_End);
        presenter->boxes.clear();
        for (Qt::Key k : {Qt::Key_D, Qt::Key_4, Qt::Key_X}) QTest::keyClick(focus, k, Qt::AltModifier);
        QTest::qWait(400);  // a warning comes once the typing has paused
        EXPECT_EQ(field->Text(), "1e3");
        EXPECT_TRUE(presenter->boxes.empty());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(focus, Qt::Key_D);
        EXPECT_EQ(field->Text(), "1e3d");
        EXPECT_TRUE(ProcessUntil([&] { return presenter->boxes.size() == 1; }));
        return gui::mrCancel;
    };
    form->MISchwingkreis->Click();
    form->MIZweidrahtleitung->Click();
    EXPECT_EQ(shown, 2);
}

// A lone Alt, then D, opens "&Datei" every time, whether Esc closed it before or its item "&4nec2
// Öffnen" (4) did: the 4nec2 import comes up each time, never the cut-line dialog of
// "&Darstellung". No letter reaches the plane combo, which has the focus again once the menu is
// closed.
TEST_F(MenuShortCutTest, ALoneAltThenDOpensDateiEveryTime) {
    Start();
    std::vector<std::string> windows;
    presenter->formHandler = [&](gui::TCustomForm& f) {
        windows.push_back(f.Caption());
        return gui::mrCancel;
    };
    Focus(form->CBPlanes);
    QLineEdit* line = LineOf(form->CBPlanes);
    ASSERT_NE(line, nullptr);
    const QString text = line->text();
    QWidget* window = form->Widget();
    QWidget* datei = form->MIDatei->Action()->menu();
    for (int round = 1; round <= 3; ++round) {
        for (const bool import : {false, true}) {
            SCOPED_TRACE(std::to_string(round) + (import ? " Alt, D, 4" : " Alt, D, Esc"));
            presenter->fileDialogs.clear();
            PressLoneAlt(KeyTarget(window));
            EXPECT_EQ(form->MainMenu->MenuBar()->activeAction(), form->MIDatei->Action());
            QTest::keyClick(KeyTarget(window), Qt::Key_D);
            ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }));
            EXPECT_EQ(QApplication::activePopupWidget(), datei);
            if (import) {
                QTest::keyClick(KeyTarget(window), Qt::Key_4);
                ASSERT_TRUE(ProcessUntil([&] { return !presenter->fileDialogs.empty(); }));
                EXPECT_EQ(presenter->fileDialogs[0].title, "4nec2 Nahfeld-Ausgabedatei laden");
            } else {
                QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
                EXPECT_TRUE(presenter->fileDialogs.empty());
            }
            ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
            EXPECT_TRUE(ProcessUntil([&] {
                QWidget* f = QApplication::focusWidget();
                return f == form->CBPlanes->Widget() || f == line;
            })) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            EXPECT_EQ(line->text(), text);
        }
    }
    EXPECT_TRUE(windows.empty());
    EXPECT_TRUE(presenter->boxes.empty());
}

// In the section window a lone Alt, then D, opens its own "&Datei" each time, Esc closes it, and
// a plain D afterwards opens nothing. The section window must be active for each press (see
// SectionWindowMenusOpenWithTheirLetters).
TEST_F(MenuShortCutTest, ALoneAltThenDOpensTheSectionWindowsDatei) {
    Start();
    form->MIVerticalClick(nullptr);
    TFormVertikal* section = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* s = dynamic_cast<TFormVertikal*>(form->Components(i))) section = s;
    ASSERT_NE(section, nullptr);
    QWidget* window = section->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    QWidget* datei = section->MIDatei->Action()->menu();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ProcessUntil(
            [&] {
                if (QApplication::activeWindow() != window) window->activateWindow();
                return QApplication::activeWindow() == window && !QApplication::activePopupWidget();
            },
            10000));
        PressLoneAlt(KeyTarget(window));
        EXPECT_EQ(section->MainMenu->MenuBar()->activeAction(), section->MIDatei->Action());
        QTest::keyClick(KeyTarget(window), Qt::Key_D);
        ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
        EXPECT_EQ(QApplication::activePopupWidget(), datei);
        QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }, 10000));
        EXPECT_EQ(section->MainMenu->MenuBar()->activeAction(), nullptr);
        QTest::keyClick(KeyTarget(window), Qt::Key_D);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}
