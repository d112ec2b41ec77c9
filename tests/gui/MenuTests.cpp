// Main menu and menu items.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "tests/gui/GuiFixture.h"

using namespace gui;

TEST(guiShortCuts, TextAndKeysConvert) {
    struct Case {
        const char* text;
        TShortCut expected;
    } cases[] = {
        {"Ctrl+L", ShortCut('L', ssCtrl)},
        {"ctrl+x", ShortCut('X', ssCtrl)},
        {"Strg+Umsch+S", ShortCut('S', ssCtrl | ssShift)},
        {"Shift+Ctrl+S", ShortCut('S', ssCtrl | ssShift)},
        {"Alt+F4", ShortCut(VK_F4, ssAlt)},
        {"F12", ShortCut(VK_F12, 0)},
        {"Del", ShortCut(VK_DELETE, 0)},
        {"Entf", ShortCut(VK_DELETE, 0)},
        {"Ctrl+", scNone},
        {"Bogus", scNone},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.expected) << c.text;
    EXPECT_EQ(ShortCut('L', ssCtrl), static_cast<TShortCut>(scCtrl | 'L'));
    EXPECT_EQ(ShortCutToText(ShortCut('S', ssCtrl | ssShift)), "Shift+Ctrl+S");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_F5, 0)), "F5");
}

class guiMenus : public GuiFixture {
protected:
    TForm* form = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem* datei = nullptr;
    TMenuItem* open = nullptr;
    TMenuItem* line = nullptr;
    TMenuItem* hidden = nullptr;
    TMenuItem* debug = nullptr;
    TMenuItem* urls = nullptr;
    int opened = 0, debugClicks = 0;

    TMenuItem* Item(TMenuItem* parent, const std::string& caption) {
        auto* mi = new TMenuItem(form);
        mi->SetCaption(caption);
        parent->Add(mi);
        return mi;
    }
    void SetUp() override {
        app.CreateForm(form);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        menu = new TMainMenu(form);
        datei = Item(menu->Items(), "&Datei");
        open = Item(datei, "&Öffnen");
        open->SetShortCut(TextToShortCut("Ctrl+L"));
        open->OnClick = [this](rtl::TObject*) { ++opened; };
        line = Item(datei, "-");
        hidden = Item(datei, "Erzeuge &Fake-EZNEC Files");
        hidden->SetVisible(false);
        debug = Item(datei, "DebugMode");
        debug->SetChecked(true);
        debug->OnClick = [this](rtl::TObject*) {
            ++debugClicks;
            debug->SetChecked(!debug->Checked());
        };
        urls = Item(datei, "&URLs");
        Item(urls, "&RAVK");
        Item(urls, "EZNEC");
    }
};

TEST_F(guiMenus, ItemsMapOntoTheQtMenu) {
    EXPECT_EQ(form->Menu(), menu);
    QMenuBar* bar = menu->MenuBar();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0], datei->Action());
    QMenu* sub = datei->Action()->menu();
    ASSERT_NE(sub, nullptr);
    const QList<QAction*> actions = sub->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Öffnen"));
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(line->IsLine());
    EXPECT_FALSE(actions[2]->isVisible());
    EXPECT_TRUE(actions[3]->isCheckable() && actions[3]->isChecked());
    ASSERT_NE(actions[4]->menu(), nullptr);
    EXPECT_EQ(actions[4]->menu()->actions().size(), 2);
    EXPECT_EQ(datei->Count(), 5);
    EXPECT_EQ(datei->Items(4), urls);
    EXPECT_EQ(urls->Parent(), datei);
    EXPECT_THROW(datei->Items(5), rtl::EListError);
    // The menu bar takes its height off the client area.
    const int barHeight = bar->sizeHint().height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_EQ(form->ClientHeight(), 300 - barHeight);
    EXPECT_EQ(form->ClientWidget()->geometry(), QRect(0, barHeight, 400, 300 - barHeight));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 400, barHeight));
}

TEST_F(guiMenus, ClickAndTriggerRunTheHandler) {
    open->Click();
    open->Action()->trigger();  // the user's path (menu or shortcut)
    EXPECT_EQ(opened, 2);
    // The check mark follows Checked only: the handler toggles it, Qt does not.
    debug->Action()->trigger();
    EXPECT_EQ(debugClicks, 1);
    EXPECT_FALSE(debug->Checked());
    EXPECT_FALSE(debug->Action()->isChecked());
    debug->Action()->trigger();
    EXPECT_TRUE(debug->Checked());
    EXPECT_TRUE(debug->Action()->isChecked());
}

TEST_F(guiMenus, ExceptionInAMenuCommandReachesTheErrorBox) {
    open->OnClick = [](rtl::TObject*) { throw rtl::Exception("Keine Daten"); };
    open->Action()->trigger();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "Keine Daten.");
    EXPECT_THROW(open->Click(), rtl::Exception);  // in code it reaches the caller
}

TEST_F(guiMenus, FreedItemsLeaveTheirMenu) {
    QMenu* sub = datei->Action()->menu();
    delete hidden;
    EXPECT_EQ(datei->Count(), 4);
    EXPECT_EQ(sub->actions().size(), 4);
    auto* inserted = new TMenuItem(form);
    inserted->SetCaption("&Speichern");
    datei->Insert(1, inserted);
    EXPECT_EQ(sub->actions()[1], inserted->Action());
    EXPECT_EQ(datei->IndexOf(inserted), 1);
    delete urls;  // frees its children with it
    EXPECT_EQ(datei->Count(), 4);
    delete menu;
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->ClientHeight(), 300);
    EXPECT_EQ(form->ClientWidget()->geometry(), QRect(0, 0, 400, 300));
}

// A form's menu shortcuts run wherever the focus is in it. An editable combo box and an edit use
// Ctrl+E (end of line) themselves; the menu's item takes it first, with real key events to the
// focused widget, and the control's text stays as it was. From a button Ctrl+X and Ctrl+Z run
// the menu's items too.
TEST_F(guiMenus, ShortCutsRunWhereverTheFocusIsInTheForm) {
    std::string ran;
    auto add = [&](const char* caption, const char* key) {
        TMenuItem* mi = Item(datei, caption);
        mi->SetShortCut(TextToShortCut(key));
        mi->OnClick = [&ran, key](rtl::TObject*) { ran = key; };
        return mi;
    };
    add("&Beenden", "Ctrl+X");
    TMenuItem* clip = add("Grafik in &Zwischenablage", "Ctrl+Z");
    add("&EZNEC Öffnen", "Ctrl+E");
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 120, 24);
    combo->Items()->Add("0,5");
    combo->Items()->Add("1,0");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 40, 120, 24);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 70, 120, 24);
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    QLineEdit* comboEdit = static_cast<QComboBox*>(combo->Widget())->lineEdit();
    ASSERT_NE(comboEdit, nullptr);

    struct Key {
        const char* name;
        Qt::Key key;
    };
    const std::vector<Key> endOfLine{{"Ctrl+E", Qt::Key_E}};
    const std::vector<Key> all{{"Ctrl+X", Qt::Key_X}, {"Ctrl+Z", Qt::Key_Z}, {"Ctrl+E", Qt::Key_E}};
    struct Target {
        const char* name;
        TWinControl* control;
        QLineEdit* line;
        const std::vector<Key>& keys;
    } targets[] = {{"combo", combo, comboEdit, endOfLine},
                   {"edit", edit, qobject_cast<QLineEdit*>(edit->Widget()), endOfLine},
                   {"button", button, nullptr, all}};
    for (const Target& t : targets) {
        for (const Key& k : t.keys) {
            SCOPED_TRACE(std::string(t.name) + " " + k.name);
            t.control->SetText("1,0");
            t.control->SetFocus();
            ASSERT_TRUE(ProcessUntil([&] { return t.control->Focused(); }));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (t.line) {
                // All of it selected, the cursor away from the end.
                QTest::keyClick(focus, Qt::Key_End);
                QTest::keyClick(focus, Qt::Key_5);
                t.line->selectAll();
                ASSERT_EQ(t.line->text(), QStringLiteral("1,05"));
            }
            ran.clear();
            QTest::keyClick(focus, k.key, Qt::ControlModifier);
            EXPECT_EQ(ran, k.name);
            if (t.line) {
                EXPECT_EQ(t.line->text(), QStringLiteral("1,05"));
                EXPECT_TRUE(t.line->hasSelectedText());
            }
        }
    }

    // A disabled item leaves its key to the control: Ctrl+Z undoes the typing in the edit.
    clip->SetEnabled(false);
    edit->SetText("1,0");
    edit->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    ASSERT_EQ(edit->Text(), "1,05");
    ran.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(edit->Text(), "1,0");
}

// The text keys edit the field that takes typed text even where the window's menu shows them as
// its shortcuts: in an edit, an editable combo box and a memo they cut, copy, paste, undo, redo
// (Ctrl+Y, whatever the desktop's key scheme) and select all, and no menu item runs. A read-only edit keeps them as well: its cut copies,
// its text stays. From a button each of them runs its menu item.
TEST_F(guiMenus, TextKeysStayWithTheFieldTypedInto) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Key ctrlX{"Ctrl+X", Qt::Key_X, Qt::ControlModifier}, ctrlC{"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
        ctrlV{"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, ctrlZ{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        ctrlA{"Ctrl+A", Qt::Key_A, Qt::ControlModifier}, ctrlY{"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
        shiftDel{"Shift+Del", Qt::Key_Delete, Qt::ShiftModifier},
        shiftIns{"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},
        ctrlIns{"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier};
    const Key keys[] = {ctrlX, ctrlC, ctrlV, ctrlZ, ctrlA, ctrlY, shiftDel, shiftIns, ctrlIns};
    std::string ran;
    for (const Key& k : keys) {
        TMenuItem* mi = Item(datei, k.name);
        mi->SetShortCut(TextToShortCut(k.name));
        ASSERT_NE(mi->ShortCut(), scNone) << k.name;
        mi->OnClick = [&ran, name = k.name](rtl::TObject*) { ran = name; };
    }
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 120, 24);
    combo->Items()->Add("0,5");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 40, 120, 24);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(10, 70, 120, 60);
    auto* readOnly = new TEdit(form);
    readOnly->SetParent(form);
    readOnly->SetBounds(10, 140, 120, 24);
    readOnly->SetText("750 W");
    readOnly->SetReadOnly(true);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 170, 120, 24);
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));

    auto focusOn = [](TWinControl* c) {
        c->SetFocus();
        EXPECT_TRUE(ProcessUntil([&] { return c->Focused(); }));
        return QApplication::focusWidget();
    };
    auto clipboard = [] { return Clipboard()->AsText(); };

    // Each key with the text and the clipboard's text after it; "End" is no menu key.
    const Key end{"End", Qt::Key_End, Qt::NoModifier};
    struct Step {
        Key key;
        const char* text;
        const char* clip;
    };
    const std::vector<Step> lineSteps{
        {ctrlA, "250 W", ""},
        {ctrlX, "", "250 W"},
        {ctrlZ, "250 W", "250 W"},
        {end, "250 W", "250 W"},
        {ctrlV, "250 W250 W", "250 W"},
        {ctrlA, "250 W250 W", "250 W"},
        {shiftDel, "", "250 W250 W"},
        {shiftIns, "250 W250 W", "250 W250 W"},
        {ctrlA, "250 W250 W", "250 W250 W"},
        {ctrlC, "250 W250 W", "250 W250 W"},
        {end, "250 W250 W", "250 W250 W"},
        {shiftIns, "250 W250 W250 W250 W", "250 W250 W"},
        {ctrlZ, "250 W250 W", "250 W250 W"},
        {ctrlY, "250 W250 W250 W250 W", "250 W250 W"},
        {ctrlZ, "250 W250 W", "250 W250 W"},
        {ctrlY, "250 W250 W250 W250 W", "250 W250 W"},
        {ctrlA, "250 W250 W250 W250 W", "250 W250 W"},
    };
    // The memo keeps no undo steps: undo and redo change nothing there.
    const std::vector<Step> memoSteps{
        {ctrlA, "250 W", ""},
        {ctrlX, "", "250 W"},
        {ctrlV, "250 W", "250 W"},
        {ctrlZ, "250 W", "250 W"},
        {ctrlY, "250 W", "250 W"},
        {ctrlA, "250 W", "250 W"},
        {shiftDel, "", "250 W"},
        {shiftIns, "250 W", "250 W"},
        {shiftIns, "250 W250 W", "250 W"},
        {ctrlA, "250 W250 W", "250 W"},
        {ctrlC, "250 W250 W", "250 W250 W"},
    };
    struct Field {
        const char* name;
        TWinControl* control;
        std::function<std::string()> text;
        const std::vector<Step>& steps;
    } fields[] = {
        {"combo", combo, [combo] { return combo->Text(); }, lineSteps},
        {"edit", edit, [edit] { return edit->Text(); }, lineSteps},
        {"memo", memo,
         [memo] { return static_cast<QPlainTextEdit*>(memo->Widget())->toPlainText().toStdString(); },
         memoSteps},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        Clipboard()->SetAsText("");
        QWidget* focus = focusOn(f.control);
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("250 W"));
        ASSERT_EQ(f.text(), "250 W");
        for (const Step& s : f.steps) {
            SCOPED_TRACE(s.key.name);
            ran.clear();
            QTest::keyClick(focus, s.key.key, s.key.mods);
            EXPECT_EQ(ran, "");
            EXPECT_EQ(f.text(), s.text);
            EXPECT_EQ(clipboard(), s.clip);
        }
        // Ctrl+Ins copies the selection.
        Clipboard()->SetAsText("");
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(clipboard(), f.text());
        EXPECT_EQ(ran, "");
    }

    {
        SCOPED_TRACE("read-only edit");
        QWidget* focus = focusOn(readOnly);
        ASSERT_NE(focus, nullptr);
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            readOnly->SelectAll();
            Clipboard()->SetAsText("");
            ran.clear();
            QTest::keyClick(focus, k.key, k.mods);
            EXPECT_EQ(ran, "");
            EXPECT_EQ(readOnly->Text(), "750 W");
            const std::string name = k.name;
            const bool copies = name == "Ctrl+X" || name == "Ctrl+C" || name == "Shift+Del" ||
                                name == "Ctrl+Ins";
            EXPECT_EQ(clipboard(), copies ? "750 W" : "");
        }
    }

    {
        SCOPED_TRACE("button");
        QWidget* focus = focusOn(button);
        ASSERT_NE(focus, nullptr);
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            ran.clear();
            QTest::keyClick(focus, k.key, k.mods);
            EXPECT_EQ(ran, k.name);
        }
    }
}

// Ctrl+Y redoes in a memo that keeps undo steps as Ctrl+Shift+Z does, and leaves a read-only
// edit as it is; no menu item runs.
TEST_F(guiMenus, CtrlYRedoesInAMemoWithUndoSteps) {
    std::string ran;
    TMenuItem* redo = Item(datei, "Ctrl+Y");
    redo->SetShortCut(TextToShortCut("Ctrl+Y"));
    redo->OnClick = [&ran](rtl::TObject*) { ran = "Ctrl+Y"; };
    auto* memo = new QPlainTextEdit(form->ClientWidget());
    memo->setGeometry(10, 10, 200, 80);
    auto* readOnly = new TEdit(form);
    readOnly->SetParent(form);
    readOnly->SetBounds(10, 100, 120, 24);
    readOnly->SetText("750 W");
    readOnly->SetReadOnly(true);
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    memo->setFocus();
    ASSERT_TRUE(ProcessUntil([&] { return memo->hasFocus(); }));
    QTest::keyClicks(memo, QStringLiteral("250 W"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
    } steps[] = {
        {Qt::Key_A, Qt::ControlModifier, "250 W"},
        {Qt::Key_X, Qt::ControlModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, "250 W"},
        {Qt::Key_Y, Qt::ControlModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, "250 W"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, "250 W"},
        {Qt::Key_Y, Qt::ControlModifier, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(s.mods, s.key)).toString().toStdString());
        QTest::keyClick(memo, s.key, s.mods);
        EXPECT_EQ(memo->toPlainText().toStdString(), s.text);
        EXPECT_EQ(ran, "");
    }
    readOnly->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return readOnly->Focused(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(readOnly->Text(), "750 W");
    EXPECT_EQ(ran, "");
}

// A second form that is not modal hands a key it does not use on to the main form's menu, as
// if pressed there: from a button, and from an edit before the edit's own use of the key (its
// text and selection stay); Alt and a letter open the main menu's entry. A text key stays with
// the edit, a disabled item's key and a key of the form's own menu stay in the form.
TEST_F(guiMenus, KeysASecondFormDoesNotUseRunTheMainFormsMenu) {
    std::string ran;
    auto add = [&](TMenuItem* parent, const char* caption, const char* key, std::string name) {
        TMenuItem* mi = Item(parent, caption);
        mi->SetShortCut(TextToShortCut(key));
        mi->OnClick = [&ran, name](rtl::TObject*) { ran = name; };
        return mi;
    };
    open->OnClick = [&ran](rtl::TObject*) { ran = "Ctrl+L"; };
    TMenuItem* clip = add(datei, "Grafik in &Zwischenablage", "Ctrl+Z", "Ctrl+Z");
    add(datei, "&EZNEC Öffnen", "Ctrl+E", "Ctrl+E");
    add(datei, "&Speichern", "Ctrl+S", "Ctrl+S");
    TForm* tool = nullptr;
    app.CreateForm(tool);
    ASSERT_EQ(app.MainForm(), form);
    tool->SetPopupParent(form);
    auto* own = new TMainMenu(tool);
    add(Item(own->Items(), "&Liste"), "Liste &speichern", "Ctrl+S", "own Ctrl+S");
    auto* edit = new TEdit(tool);
    edit->SetParent(tool);
    edit->SetBounds(10, 10, 120, 24);
    auto* button = new TButton(tool);
    button->SetParent(tool);
    button->SetBounds(10, 40, 120, 24);
    form->Show();
    tool->Show();
    tool->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool->Widget()));
    QLineEdit* line = qobject_cast<QLineEdit*>(edit->Widget());
    ASSERT_NE(line, nullptr);

    const struct {
        TWinControl* control;
        Qt::Key key;
        const char* ran;
        const char* text;  // the edit's text after the key
    } cases[] = {
        {button, Qt::Key_L, "Ctrl+L", "1,05"}, {button, Qt::Key_E, "Ctrl+E", "1,05"},
        {button, Qt::Key_Z, "Ctrl+Z", "1,05"}, {button, Qt::Key_S, "own Ctrl+S", "1,05"},
        {edit, Qt::Key_L, "Ctrl+L", "1,05"},   {edit, Qt::Key_E, "Ctrl+E", "1,05"},
        {edit, Qt::Key_Z, "", "1,0"},          {edit, Qt::Key_S, "own Ctrl+S", "1,05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.control == edit ? "edit " : "button ") +
                     QKeySequence(c.key).toString().toStdString());
        edit->SetText("1,0");
        edit->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        line->selectAll();
        c.control->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return c.control->Focused(); }));
        ran.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(edit->Text(), c.text);
        if (c.control == edit && std::string(c.ran) != "") {
            EXPECT_TRUE(line->hasSelectedText());
        }
    }

    clip->SetEnabled(false);
    ran.clear();
    QTest::keyClick(button->Widget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran, "");

    // Alt+D opens the main menu's "&Datei" from the button and from the edit, its first item
    // selected.
    for (TWinControl* c : {static_cast<TWinControl*>(button), static_cast<TWinControl*>(edit)}) {
        c->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return c->Focused(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() == datei->Action()->menu(); }));
        EXPECT_EQ(datei->Action()->menu()->activeAction(), open->Action());  // Enter would open
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
    }
}

// While a modal form is open it keeps every key: none of the main menu's keys runs from it, nor
// from another form; once it is closed the other form's key runs the main menu again.
TEST_F(guiMenus, AModalFormKeepsEveryKey) {
    TForm* tool = nullptr;
    app.CreateForm(tool);
    auto* toolButton = new TButton(tool);
    toolButton->SetParent(tool);
    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    auto* dialogButton = new TButton(dialog);
    dialogButton->SetParent(dialog);
    auto* dialogEdit = new TEdit(dialog);
    dialogEdit->SetParent(dialog);
    dialogEdit->SetTop(40);
    form->Show();
    tool->Show();
    bool popupOpened = false;
    int dialogs = 0;
    presenter.formHandler = [&](TCustomForm& f) {
        ++dialogs;
        EXPECT_TRUE(f.Modal());
        for (TWinControl* c : {static_cast<TWinControl*>(dialogButton),
                               static_cast<TWinControl*>(dialogEdit), static_cast<TWinControl*>(toolButton)}) {
            QTest::keyClick(c->Widget(), Qt::Key_L, Qt::ControlModifier);
            QTest::keyClick(c->Widget(), Qt::Key_D, Qt::AltModifier);
            popupOpened = popupOpened || QApplication::activePopupWidget() != nullptr;
        }
        return mrOk;
    };
    dialog->ShowModal();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(popupOpened);
    QTest::keyClick(toolButton->Widget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}

// Alt and a letter open the first top-level entry with that letter whenever the menu is closed,
// though a second entry carries the same letter; the field with the focus keeps its text. Pressed
// again while the entry is open, the letter moves on to the next entry with it.
TEST_F(guiMenus, AltAndALetterOpenTheFirstEntryWithIt) {
    TMenuItem* darstellung = Item(menu->Items(), "&Darstellung");
    Item(darstellung, "&Schnitt festlegen");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 24);
    edit->SetText("1,0");
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    edit->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    QMenu* dateiMenu = datei->Action()->menu();
    QMenu* darstellungMenu = darstellung->Action()->menu();
    auto focused = [&] {
        QWidget* f = QApplication::focusWidget();
        return f ? f : form->Widget();
    };
    auto altD = [&] { QTest::keyClick(focused(), Qt::Key_D, Qt::AltModifier); };
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        altD();
        ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(QApplication::activePopupWidget(), dateiMenu);
        EXPECT_EQ(dateiMenu->activeAction(), open->Action());
        // Escape closes the entry and leaves the bar; a second one stays with the edit.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
        if (press == 3) {
            QTest::keyClick(focused(), Qt::Key_Escape);
            EXPECT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
        }
    }
    EXPECT_EQ(edit->Text(), "1,0");

    // Alt held down (a press of Alt alone in an open menu would close it), D pressed twice.
    auto heldAltD = [](QWidget* w) {
        QTest::simulateEvent(w, true, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"), false);
        QTest::simulateEvent(w, false, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"), false);
    };
    QTest::keyPress(focused(), Qt::Key_Alt);
    heldAltD(focused());
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() == dateiMenu; }));
    heldAltD(QApplication::activePopupWidget());
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() == darstellungMenu; }));
    heldAltD(QApplication::activePopupWidget());
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activePopupWidget() == dateiMenu; }));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
    EXPECT_EQ(edit->Text(), "1,0");
}

// Alt and a character type nothing into an edit, an editable combo box or a memo, neither in a
// modal form nor in a second form, whether or not the main menu has an entry with the letter.
// AltGr characters (reported as Qt's group switch, or as Ctrl+Alt) and plain letters still type.
TEST_F(guiMenus, AltAndACharacterTypeNothingIntoAField) {
    struct Press {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        const char* typed;  // what the field shows after it
    };
    const Press presses[] = {
        {Qt::Key_D, "d", Qt::AltModifier, "1e3"},
        {Qt::Key_Q, "q", Qt::AltModifier, "1e3"},
        {Qt::Key_4, "4", Qt::AltModifier, "1e3"},
        {Qt::Key_D, "D", Qt::AltModifier | Qt::ShiftModifier, "1e3"},
        {Qt::Key_At, "@", Qt::GroupSwitchModifier, "1e3@"},
        {static_cast<Qt::Key>(0x20ac), "\u20ac", Qt::GroupSwitchModifier, "1e3\u20ac"},
        {Qt::Key_BraceLeft, "{", Qt::ControlModifier | Qt::AltModifier, "1e3{"},
        {Qt::Key_D, "d", Qt::NoModifier, "1e3d"},
    };
    auto makeFields = [](TForm* f) {
        auto* edit = new TEdit(f);
        edit->SetParent(f);
        auto* combo = new TComboBox(f);
        combo->SetParent(f);
        combo->SetTop(40);
        auto* memo = new TMemo(f);
        memo->SetParent(f);
        memo->SetBounds(0, 80, 120, 60);
        return std::vector<TWinControl*>{edit, combo, memo};
    };
    auto textOf = [](TWinControl* c) {
        if (auto* m = dynamic_cast<TMemo*>(c)) return m->Lines()->Text();
        return c->Text();
    };
    auto pressInto = [&](const std::vector<TWinControl*>& fields) {
        for (TWinControl* field : fields) {
            for (const Press& p : presses) {
                SCOPED_TRACE(std::string(field->Widget()->metaObject()->className()) + " " +
                             QKeySequence(p.mods | p.key).toString().toStdString());
                field->SetText("1e3");
                field->SetFocus();
                ASSERT_TRUE(ProcessUntil([&] { return field->Focused(); }));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), p.key, QString::fromUtf8(p.text),
                                    p.mods);
                std::string text = textOf(field);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                EXPECT_EQ(text, p.typed);
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
            }
        }
    };

    TForm* tool = nullptr;
    app.CreateForm(tool);
    tool->SetPopupParent(form);
    const std::vector<TWinControl*> toolFields = makeFields(tool);
    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    const std::vector<TWinControl*> dialogFields = makeFields(dialog);
    form->Show();
    tool->Show();
    tool->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool->Widget()));
    {
        SCOPED_TRACE("second form");
        pressInto(toolFields);
    }
    int dialogs = 0;
    presenter.formHandler = [&](TCustomForm&) {
        ++dialogs;
        SCOPED_TRACE("modal form");
        pressInto(dialogFields);
        return mrOk;
    };
    dialog->ShowModal();
    EXPECT_EQ(dialogs, 1);
}

namespace {

// Alt pressed and released with no other key between, as the window system reports it: the
// press without a modifier, the release with Alt.
void PressLoneAlt(QWidget* w) {
    QTest::simulateEvent(w, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(w, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

// The widget a key goes to: the open menu, else the widget with the focus.
QWidget* KeyTarget(QWidget* window) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window;
}

// A plain key that types its character.
void Type(QWidget* window, Qt::Key key, const char* text) {
    QTest::sendKeyEvent(QTest::Click, KeyTarget(window), key, QString::fromUtf8(text), Qt::NoModifier);
}

// Whether the bar draws the entry selected: pixels of the highlight colour inside it.
bool DrawnSelected(QMenuBar* bar, QAction* entry) {
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const QImage image = bar->grab(bar->actionGeometry(entry)).toImage();
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) hits += image.pixelColor(x, y).rgb() == highlight.rgb();
    return hits > image.width() * image.height() / 4;
}

}  // namespace

// Alt pressed and released alone selects the bar's first entry, drawn selected; D then opens
// "&Datei" (the first entry with D, though "&Darstellung" has it too) every time, however the
// menu was closed before, and types nothing into the edit. Once the menu is closed, by Esc, a
// click or a chosen item, the focus is back in the edit and letters type again.
TEST_F(guiMenus, ALoneAltThenALetterOpensTheFirstEntryWithIt) {
    TMenuItem* darstellung = Item(menu->Items(), "&Darstellung");
    Item(darstellung, "&Schnitt festlegen");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 24);
    edit->SetText("1,0");
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    ASSERT_TRUE(WaitExposed(form->Widget()));
    edit->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    QTest::keyClick(KeyTarget(form->Widget()), Qt::Key_End);
    QWidget* window = form->Widget();
    QMenuBar* bar = menu->MenuBar();
    QMenu* dateiMenu = datei->Action()->menu();
    ASSERT_FALSE(DrawnSelected(bar, datei->Action()));

    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"Esc", [&] { QTest::keyClick(KeyTarget(window), Qt::Key_Escape); }},
        {"click beside the menu",
         [&] {
             QWidget* popup = KeyTarget(window);
             QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(window->mapToGlobal(QPoint(380, 280))));
         }},
        {"item", [&] { Type(window, Qt::Key_Odiaeresis, "ö"); }},
    };
    std::string typed = "1,0";
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        PressLoneAlt(KeyTarget(window));
        EXPECT_EQ(bar->activeAction(), datei->Action());
        EXPECT_TRUE(DrawnSelected(bar, datei->Action()));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Type(window, Qt::Key_D, "d");
        ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(QApplication::activePopupWidget(), dateiMenu);
        EXPECT_EQ(dateiMenu->activeAction(), open->Action());
        closing.close();
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
        EXPECT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
        EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
        QTest::keyClick(KeyTarget(window), Qt::Key_End);  // the edit selects its text when it gets the focus
        Type(window, Qt::Key_X, "x");
        typed += "x";
        EXPECT_EQ(edit->Text(), typed);
    }
    EXPECT_EQ(opened, 1);

    // While the bar waits, a letter that opens no entry goes nowhere; Esc or a click ends the
    // wait, and the letters type again. AltGr pressed alone is no lone Alt.
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"Esc", [&] { QTest::keyClick(KeyTarget(window), Qt::Key_Escape); }},
        {"click into the edit", [&] { QTest::mouseClick(edit->Widget(), Qt::LeftButton); }},
        {"second lone Alt", [&] { PressLoneAlt(KeyTarget(window)); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        PressLoneAlt(KeyTarget(window));
        Type(window, Qt::Key_Q, "q");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(DrawnSelected(bar, datei->Action()));
        end.end();
        EXPECT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
        EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
        QTest::keyClick(KeyTarget(window), Qt::Key_End);
        Type(window, Qt::Key_D, "d");
        typed += "d";
        EXPECT_EQ(edit->Text(), typed);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    QTest::simulateEvent(KeyTarget(window), true, Qt::Key_AltGr, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(KeyTarget(window), false, Qt::Key_AltGr, Qt::GroupSwitchModifier, QString(), false);
    Type(window, Qt::Key_D, "d");
    EXPECT_EQ(edit->Text(), typed + "d");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// In a second form whose keys go on to the main form's menu a lone Alt has the main form's bar
// wait for a letter, its first entry drawn selected: D opens the main form's "&Datei" and types
// nothing into the second form's edit. Esc or a click ends the wait; Alt pressed before the window
// lost the activation is no lone Alt. In a modal form, whose keys stay there, the letter after a
// lone Alt types.
TEST_F(guiMenus, ALoneAltInASecondFormWaitsForALetterOfTheMainMenu) {
    TMenuItem* darstellung = Item(menu->Items(), "&Darstellung");
    Item(darstellung, "&Schnitt festlegen");
    TForm* tool = nullptr;
    app.CreateForm(tool);
    tool->SetPopupParent(form);
    auto* edit = new TEdit(tool);
    edit->SetParent(tool);
    edit->SetBounds(10, 10, 120, 24);
    edit->SetText("1,0");
    form->Show();
    ASSERT_TRUE(WaitExposed(form->Widget()));
    tool->Show();
    tool->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool->Widget()));
    edit->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    QWidget* window = tool->Widget();
    QTest::keyClick(KeyTarget(window), Qt::Key_End);
    QMenuBar* bar = menu->MenuBar();
    QMenu* dateiMenu = datei->Action()->menu();

    std::string typed = "1,0";
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        PressLoneAlt(KeyTarget(window));
        EXPECT_TRUE(DrawnSelected(bar, datei->Action()));
        Type(window, Qt::Key_D, "d");
        ASSERT_TRUE(ProcessUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(QApplication::activePopupWidget(), dateiMenu);
        EXPECT_EQ(dateiMenu->activeAction(), open->Action());
        QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
        ASSERT_TRUE(ProcessUntil([] { return !QApplication::activePopupWidget(); }));
        EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
        EXPECT_EQ(edit->Text(), typed);
        ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    }
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"Esc", [&] { QTest::keyClick(KeyTarget(window), Qt::Key_Escape); }},
        {"click into the edit", [&] { QTest::mouseClick(edit->Widget(), Qt::LeftButton); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        PressLoneAlt(KeyTarget(window));
        Type(window, Qt::Key_Q, "q");
        EXPECT_TRUE(DrawnSelected(bar, datei->Action()));
        end.end();
        EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
        Type(window, Qt::Key_D, "d");
        typed += "d";
        EXPECT_EQ(edit->Text(), typed);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Alt held while the window lost the activation and got it back (Alt+Tab) is no lone Alt.
    TForm* other = nullptr;
    app.CreateForm(other);
    other->Show();
    QTest::simulateEvent(KeyTarget(window), true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    other->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other->Widget()));
    other->Hide();
    tool->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool->Widget()));
    QTest::simulateEvent(KeyTarget(window), false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
    EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
    Type(window, Qt::Key_D, "d");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    auto* field = new TEdit(dialog);
    field->SetParent(dialog);
    int shown = 0;
    presenter.formHandler = [&](TCustomForm&) {
        ++shown;
        field->SetFocus();
        EXPECT_TRUE(ProcessUntil([&] { return field->Focused(); }));
        PressLoneAlt(KeyTarget(dialog->Widget()));
        EXPECT_FALSE(DrawnSelected(bar, datei->Action()));
        Type(dialog->Widget(), Qt::Key_D, "d");
        EXPECT_EQ(field->Text(), "d");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        return mrOk;
    };
    dialog->ShowModal();
    EXPECT_EQ(shown, 1);
}
