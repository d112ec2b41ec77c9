// The library's base edit on a form, driven by Qt key and mouse events as a person's typing and
// clicking would: the cursor and selection keys, typing (any character, overwrite mode), undo,
// the clipboard and the context menu, the edit messages, the mouse, and a random key sequence
// whose every step must be undone exactly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <random>
#include <string>
#include <vector>

#include "components/base/kitapp.h"
#include "components/controls/KitBaseEdit.h"
#include "components/controls/KitTextCodec.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/EditMessages.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "tests/components/widgets/KitEditFixture.h"
#include "tests/gui/GuiFixture.h"

using namespace kit;
using gdi::TPoint;

namespace {

// The parts a descendant supplies, kept plain: left-aligned text, the caret after the text
// before the cursor, the character hit test of the custom edit.
class Edit : public TKitBaseEdit {
public:
    explicit Edit(rtl::TComponent* owner) : TKitBaseEdit(owner) {}
    // Counts only the repaints that actually drew. RepaintText returns early while an update lock
    // is held, so this counter shows whether BeginUpdate and EndUpdate held back a repaint.
    int repaints = 0;
    // Counts TextReset calls. Each of them also repaints the whole text and raises OnChange.
    int resets = 0;
    using TKitBaseEdit::EditKeyDown;
    // The client x of the gap before position pos.
    int XOf(int pos) {
        // Positions are 1-based, so the gap before pos follows pos-1 characters. Its x is the
        // width of those characters, shifted by the text rect's left edge and the scroll offset.
        // For example, pos 1 measures the empty prefix and gives TextRect().Left - ScrollOffset().
        // The tests aim the mouse with it.
        return TextRect().Left + Canvas()->TextWidth(Prefix(pos - 1)) - ScrollOffset();
    }

    // Returns the 1-based gap nearest to X. It walks the characters and stops at the first one
    // whose horizontal midpoint, in client coordinates, is at or right of X. A point left of that
    // midpoint therefore lands before the character. When no midpoint reaches X, the loop runs out
    // and gives TextLength()+1. For an 11-character text, x = -30 gives 1 and x = 1000 gives 12.
    int CharIndexAt(int X) override {
        const std::string d = KitUtf32ToUtf8(TextChars());
        const int n = TextLength();
        int i = 1;
        for (; i <= n; ++i) {
            const int w = Canvas()->TextWidth(Prefix(i));
            // The text is UTF-32, so one element is one character and its width can be measured
            // alone, whatever its UTF-8 length.
            const int wi = Canvas()->TextWidth(KitUtf32ToUtf8(TextChars().substr(static_cast<std::size_t>(i - 1), 1)));
            // w - wi/2 is the middle of character i. A point past the middle belongs to the gap
            // after it.
            if (w - ScrollOffset() - wi / 2 + TextRect().Left >= X) break;
        }
        return i;
    }

protected:
    // The first n characters in UTF-8. n is clamped to 0 through TextLength(), so Prefix(pos - 1)
    // with pos 1 gives the empty string and a count past the end gives the whole text.
    std::string Prefix(int n) {
        return KitUtf32ToUtf8(TextChars().substr(0, static_cast<std::size_t>(std::clamp(n, 0, TextLength()))));
    }
    int GetLineAt(int) override { return 0; }
    // The message layer counts characters from 0, one less than the 1-based gap index.
    int GetCharAt(int X) override { return CharIndexAt(X) - 1; }
    // Runs only while focused, because the caret belongs to the focused control. The caret x comes
    // from the width before the cursor. If that passes the right edge, the offset grows by the
    // overshoot plus the left margin and 2. If it falls left of the text rect while scrolled, the
    // offset shrinks.
    void UpdateCaretPos() override {
        if (!Focused()) return;
        int x = Canvas()->TextWidth(Prefix(CursorPos() - 1)) - ScrollOffset() + TextRect().Left - 1;
        if (x > TextRect().Right) SetScrollOffset(ScrollOffset() + x - TextRect().Right + TextRect().Left + 2);
        else if (x < TextRect().Left && ScrollOffset() != 0)
            SetScrollOffset(ScrollOffset() - (std::abs(x) + TextRect().Left) - 2);
        // Measured again because the scroll offset may have changed just above. Placing the caret
        // with the old x would leave it where the text no longer is.
        x = Canvas()->TextWidth(Prefix(CursorPos() - 1)) - ScrollOffset() + TextRect().Left - 1;
        PlaceCaret(x + 1, TextRect().Top);
    }
    // Stands for a wholesale text change. It repaints everything (-1) and raises OnChange once.
    void TextReset() override {
        ++resets;
        RepaintText(-1);
        if (OnChange) OnChange(this);
    }
    void TextRead() override {}
    // The index is ignored and the whole line is drawn. The fill comes first so shorter text
    // leaves no remains, then the text is drawn shifted left by the scroll offset.
    void RepaintText(int) override {
        if (UpdateCount() >= 1) return;
        ++repaints;
        gdi::TCanvas* c = Canvas();
        c->Brush()->SetColor(Color());
        c->FillRect(TextRect());
        c->TextOut(TextRect().Left - ScrollOffset(), TextRect().Top, KitUtf32ToUtf8(TextChars()));
    }
};

// Each test gets an edit of this plain descendant on the fixture's form.
class kitBaseEdit : public KitEditFixture<Edit> {
protected:
    void SetUp() override {
        // 200 is the edit's width. The bound-label test uses 200 x 24 at (10, 10).
        MakeEdit(200);
        // Focus comes first: key events, the caret and UpdateCaretPos all need it.
        FocusEdit();
    }

    // Qt::Key_unknown with text sends a character no key code names, so any Unicode character can
    // be typed.
    void TypeUtf8(const char* s) { Key(Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(s)); }
    // The text is set first, then the cursor. SetText leaves the cursor at 1, as the MaxLength
    // test shows.
    void Start(const std::string& text, int cursor) {
        edit->SetText(text);
        edit->SetCursorPos(cursor);
    }
    // clientX is in the edit's client coordinates. Adding the border extent turns it into widget
    // coordinates, and y sits at 8 inside the client area. button is the one that changed, buttons
    // the ones held after the event.
    void Mouse(QEvent::Type t, int clientX, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::NoButton) {
        const int b = edit->BorderExtent();
        const QPointF p(clientX + b, 8 + b);
        QMouseEvent e(t, p, edit->Widget()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(edit->Widget(), &e);
    }
    // A person's press, optional drag, and release.
    void Drag(int fromX, int toX) {
        // The left button is pressed and held.
        Mouse(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
        // Only a real move is sent, so Drag(x, x) is a plain click.
        if (toX != fromX) Mouse(QEvent::MouseMove, toX, Qt::LeftButton);
        // The release names the left button as the one that changed and holds none.
        Mouse(QEvent::MouseButtonRelease, toX, Qt::NoButton, Qt::LeftButton);
    }
    // Opens the context menu and chooses the item with the caption, or only reads the items.
    std::vector<std::pair<std::string, bool>> ContextMenu(const QString& choose) {
        // Filled by the single shot below. It fires once the menu is up, and at the latest in the
        // processEvents before the return, so the lambda's references are still alive when it
        // runs.
        std::vector<std::pair<std::string, bool>> items;
        QTimer::singleShot(0, [&] {
            // With no popup menu showing, nothing is read and the list stays empty.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                // Separators are skipped, so the built-in menu reads as six captions with their
                // accelerator ampersands.
                if (a->isSeparator()) continue;
                items.emplace_back(a->text().toStdString(), a->isEnabled());
                if (a->text() == choose) chosen = a;
            }
            // The menu is closed before the chosen action runs. The tests wait for its effect with
            // ProcessUntil.
            menu->close();
            if (chosen) chosen->trigger();
        });
        const int b = edit->BorderExtent();
        const QPointF p(20 + b, 8 + b);
        // A right press and release at client x 20 is what opens the context menu.
        QMouseEvent down(QEvent::MouseButtonPress, p, edit->Widget()->mapToGlobal(p), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(edit->Widget(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, edit->Widget()->mapToGlobal(p), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit->Widget(), &up);
        // The chooser runs now even when no menu opened.
        QCoreApplication::processEvents();
        return items;
    }

};

TEST_F(kitBaseEdit, CursorKeysStepOverWordsAndLineBreaks) {
    // first and second are the cursor positions after the key is pressed once and twice.
    struct Case {
        std::string text;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int first, second;
    };
    // CR LF counts as two positions but is stepped over as one. In "a\r\nb", Left from 4 goes to 2
    // and never stops at 3. Ctrl+Left from the end of "abc def" stops at 4, the start of "def",
    // and then at 1. Up on the only line does nothing.
    const Case cases[] = {
        {"abc def", 8, Qt::Key_Left, Qt::ControlModifier, 4, 1},
        {"abc def", 1, Qt::Key_Right, Qt::ControlModifier, 4, 8},
        {"a\r\nb", 4, Qt::Key_Left, Qt::NoModifier, 2, 1},
        {"a\r\nb", 2, Qt::Key_Right, Qt::NoModifier, 4, 5},
        {"ab\r\ncd", 6, Qt::Key_Home, Qt::NoModifier, 5, 5},
        {"ab\r\ncd", 6, Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"ab\r\ncd", 1, Qt::Key_End, Qt::NoModifier, 3, 3},
        {"abc", 2, Qt::Key_Up, Qt::NoModifier, 2, 2},
    };
    for (const Case& c : cases) {
        Start(c.text, c.from);
        Key(c.key, c.mods);
        EXPECT_EQ(edit->CursorPos(), c.first) << c.text << " from " << c.from;
        Key(c.key, c.mods);
        EXPECT_EQ(edit->CursorPos(), c.second) << c.text << " from " << c.from;
        // Plain cursor keys never leave a selection, and SelStart follows the cursor.
        EXPECT_EQ(edit->SelLength(), 0);
        EXPECT_EQ(edit->SelStart(), edit->CursorPos());
    }
}

TEST_F(kitBaseEdit, ShiftSelectsAndEscapeLeavesTheCursor) {
    Start("abcdefg", 2);
    // Starting at 2, three Shift+Right presses select "bcd" with the anchor at 2. Shift+Left then
    // shrinks the selection from the moving end.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(edit->GetSelText(), "bcd");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelLength(), 2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // Escape drops the selection but keeps the cursor at the moving end, 5, where the next
    // character goes.
    Key(Qt::Key_Escape);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CursorPos(), 5);
    Type("x");
    EXPECT_EQ(edit->Text(), "abcdxefg");
}

TEST_F(kitBaseEdit, ShiftStateComesFromEachKey) {
    Start("abcdefg", 2);
    // A Shift press whose release never arrives must not leave the next keys selecting.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(edit->Widget(), &press);
    EXPECT_EQ(edit->SelLength(), 1);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(edit->Widget(), &plain);
    EXPECT_EQ(edit->SelLength(), 0);
    // From 2 the shifted press reached 3 and the plain one reached 4.
    EXPECT_EQ(edit->CursorPos(), 4);
}

TEST_F(kitBaseEdit, TypingAnyCharacter) {
    Start("", 1);
    TypeUtf8("ä");
    TypeUtf8("µ");
    TypeUtf8("Ω");
    Type("1 ");
    TypeUtf8("€");
    EXPECT_EQ(edit->Text(), "äµΩ1 €");
    // Lengths and positions count characters, not UTF-8 bytes: six characters and the cursor after
    // them at 7.
    EXPECT_EQ(edit->TextLength(), 6);
    EXPECT_EQ(edit->CursorPos(), 7);
    Key(Qt::Key_Left);
    // Left goes to 6, before "€", and Backspace removes the space at 5.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "äµΩ1€");
    // Control characters are key matters, not text.
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(edit->Text(), "äµΩ1€");
    // The character case applies to ASCII letters only.
    edit->SetCharCase(ecUpperCase);
    Type("q");
    TypeUtf8("ö");
    EXPECT_EQ(edit->Text(), "äµΩ1Qö€");
    // Through the OEM code page, characters it lacks become '?'.
    edit->SetOEMConvert(true);
    edit->SetText("");
    TypeUtf8("Ω");
    TypeUtf8("ä");
    gui::Clipboard()->SetAsText("€µ");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "?ä?µ");
}

TEST_F(kitBaseEdit, OverwriteModeAndUndo) {
    Start("abcd", 3);
    // Insert toggles overwrite. At 3 the typed "x" takes the place of "c".
    Key(Qt::Key_Insert);
    Type("x");
    EXPECT_EQ(edit->Text(), "abxd");
    EXPECT_EQ(gui::EditCanUndo(edit), true);
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "abcd");
    EXPECT_EQ(edit->CursorPos(), 3);
    // Undo restores the cursor at 3 and selects the character it brought back.
    EXPECT_EQ(edit->GetSelText(), "c");  // the restored text is selected
    // Before a line break the typed character replaces the CR LF pair.
    Start("ab\r\ncd", 3);
    // In overwrite mode at 3 the two-character line break counts as one character and is replaced
    // whole.
    Type("x");
    EXPECT_EQ(edit->Text(), "abxcd");
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "ab\r\ncd");
    // At the end overwrite mode appends.
    Start("ab", 3);
    Type("x");
    EXPECT_EQ(edit->Text(), "abx");
    // Switches back to inserting, so the second "x" goes in before "c".
    Key(Qt::Key_Insert);
    Start("abcd", 3);
    Type("x");
    EXPECT_EQ(edit->Text(), "abxcd");
}

TEST_F(kitBaseEdit, BackspaceAndDelete) {
    Start("a\r\nb", 4);
    // Backspace after a line break removes both of its characters.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "ab");
    Start("abc", 1);
    gui::EditSetModify(edit, false);
    // At position 1 there is nothing to delete, and the modified flag stays clear.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_FALSE(edit->Modified());
    Start("abcdef", 2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // Two Shift+Right presses from 2 selected "bc". Backspace removes only them, and Delete then
    // removes the "d" at the cursor.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "adef");  // only the selection
    Key(Qt::Key_Delete);
    EXPECT_EQ(edit->Text(), "aef");
    Start("a\r\nb", 2);
    // Delete before CR LF removes the pair.
    Key(Qt::Key_Delete);
    EXPECT_EQ(edit->Text(), "ab");
}

TEST_F(kitBaseEdit, UndoStepsBackOneChangeAtATime) {
    Start("", 1);
    Type("abc");
    // Each typed character is its own undo step. After each undo the cursor stands at the end.
    for (const char* expected : {"ab", "a", ""}) {
        gui::EditUndo(edit);
        EXPECT_EQ(edit->Text(), expected);
        EXPECT_EQ(edit->CursorPos(), edit->TextLength() + 1);
    }
    EXPECT_FALSE(edit->CanUndo());
    // A selected word replaced by a letter comes back selected.
    Start("one two", 5);
    // EditSetSel counts from 0, so 4..7 selects "two".
    gui::EditSetSel(edit, 4, 7);
    Type("x");
    EXPECT_EQ(edit->Text(), "one x");
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "one two");
    EXPECT_EQ(edit->GetSelText(), "two");
    // Setting the text makes no undo step; EM_EMPTYUNDOBUFFER drops them all.
    gui::EditEmptyUndoBuffer(edit);
    edit->SetText("new");
    EXPECT_FALSE(gui::EditCanUndo(edit));
}

TEST_F(kitBaseEdit, MaxLength) {
    edit->SetMaxLength(5);
    // SetText cuts the text to the limit, resets the cursor to 1 and clears the selection.
    edit->SetText("abcdefghijkl");
    EXPECT_EQ(edit->Text(), "abcde");
    EXPECT_EQ(edit->CursorPos(), 1);
    EXPECT_EQ(edit->SelLength(), 0);
    int changes = 0;
    edit->OnChange = [&](rtl::TObject*) { ++changes; };
    gui::EditSetSel(edit, 1, 2);
    Type("x");
    EXPECT_EQ(edit->Text(), "axcde");
    edit->SetCursorPos(3);
    // The refused character still makes an undo step and an OnChange. That is why the first undo
    // below leaves the text as it is.
    Type("y");  // refused, but still a step
    EXPECT_EQ(edit->Text(), "axcde");
    EXPECT_EQ(changes, 2);
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "axcde");
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "abcde");
    // Overwrite mode at the limit replaces; undo after a refused overwrite keeps every character.
    Key(Qt::Key_Insert);
    edit->SetCursorPos(2);
    Type("z");
    EXPECT_EQ(edit->Text(), "azcde");
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "abcde");
}

TEST_F(kitBaseEdit, ReadOnlyRefusesChangesButCopies) {
    Start("abc", 1);
    gui::EditSetReadOnly(edit, true);
    // 0..2 selects "ab" for the copy checks below.
    gui::EditSetSel(edit, 0, 2);
    Type("x");
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    gui::Clipboard()->SetAsText("zz");
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);  // copies, removes nothing
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(gui::Clipboard()->AsText(), "ab");
    gui::Clipboard()->SetAsText("zz");
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gui::Clipboard()->AsText(), "ab");
    const auto items = ContextMenu(QString());
    // Undo, Cut, Copy, Insert, Delete and Select all. Read-only disables Cut and Insert but keeps
    // Copy.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[1], std::make_pair(std::string("&Cut"), false));
    EXPECT_EQ(items[2], std::make_pair(std::string("&Copy"), true));
    EXPECT_EQ(items[3], std::make_pair(std::string("&Insert"), false));
}

TEST_F(kitBaseEdit, ClipboardKeysAndContextMenu) {
    Start("hello world", 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all 11 characters.
    EXPECT_EQ(edit->SelLength(), 11);
    EXPECT_EQ(edit->Text(), "hello world");  // Ctrl+A types nothing
    gui::EditSetSel(edit, 0, 5);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), " world");
    EXPECT_EQ(gui::Clipboard()->AsText(), "hello");
    Key(Qt::Key_End);
    // End clears the selection, so the paste appends.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), " worldhello");
    // Shift+Insert pastes as Ctrl+V does.
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->Text(), " worldhellohello");
    // Copy with no selection empties the clipboard's text.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gui::Clipboard()->AsText(), "");

    // Five characters, two of them non-ASCII, so menu actions are checked on characters, not
    // bytes.
    Start("Grüße", 1);
    gui::EditEmptyUndoBuffer(edit);
    gui::Clipboard()->Clear();
    gui::EditSetSel(edit, 0, 2);
    // Undo is disabled after the undo buffer was emptied, and Insert because the clipboard was
    // cleared.
    const auto items = ContextMenu("&Copy");
    const std::vector<std::pair<std::string, bool>> expected = {
        {"&Undo", false}, {"&Cut", true}, {"&Copy", true}, {"&Insert", false}, {"&Delete", true}, {"Select all", true}};
    EXPECT_EQ(items, expected);
    ProcessUntil([] { return gui::Clipboard()->AsText() == "Gr"; });
    EXPECT_EQ(gui::Clipboard()->AsText(), "Gr");
    // Position 6 is the end of the five characters, so the insert appends "Gr".
    edit->SetCursorPos(6);
    ContextMenu("&Insert");
    ProcessUntil([&] { return edit->TextLength() == 7; });
    EXPECT_EQ(edit->Text(), "GrüßeGr");
    ContextMenu("&Undo");
    ProcessUntil([&] { return edit->TextLength() == 5; });
    EXPECT_EQ(edit->Text(), "Grüße");
    ContextMenu("Select all");
    ProcessUntil([&] { return edit->SelLength() == 5; });
    ContextMenu("&Delete");
    ProcessUntil([&] { return edit->TextLength() == 0; });
    EXPECT_EQ(edit->Text(), "");
    // A menu of the edit's own replaces the built-in one.
    auto* own = new gui::TPopupMenu(form);
    // With a menu of its own, the edit opens that menu instead of the built-in one. This empty
    // menu yields no items.
    edit->SetPopupMenu(own);
    EXPECT_TRUE(ContextMenu(QString()).empty());
    delete own;
    // Freeing the menu clears the edit's reference, and the built-in menu comes back.
    EXPECT_EQ(edit->PopupMenu(), nullptr);
    EXPECT_EQ(ContextMenu(QString()).size(), 6u);
}

TEST_F(kitBaseEdit, EditMessages) {
    Start("abcdefg", 1);
    // EditSetSel counts from 0 and SelStart from 1, so 2..5 becomes SelStart 3 and length 3,
    // "cde".
    gui::EditSetSel(edit, 2, 5);
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(edit->CursorPos(), 3);
    EXPECT_EQ(edit->GetSelText(), "cde");
    gui::EditSetSel(edit, 5, 2);  // reversed: the same range, never a negative length
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 3);
    // An end of -1 selects to the end and a start of -1 selects nothing. An end past the text is
    // clamped to it.
    gui::EditSetSel(edit, 0, -1);
    EXPECT_EQ(edit->SelLength(), 7);
    gui::EditSetSel(edit, -1, 0);
    EXPECT_EQ(edit->SelLength(), 0);
    gui::EditSetSel(edit, 2, 99);
    EXPECT_EQ(edit->GetSelText(), "cdefg");

    // The reverse mapping: SelStart 3 and length 2 are reported 0-based as 2..4, packed into one
    // value for EM_GETSEL.
    edit->SetSelStart(3);
    edit->SetSelLength(2);
    int s = 0, e = 0;
    gui::EditGetSel(edit, s, e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(edit->Perform(gui::EM_GETSEL), gui::MakeLParam(2, 4));

    // false asks for no undo step, but the text still counts as modified.
    gui::EditReplaceSel(edit, "XY", false);
    EXPECT_EQ(edit->Text(), "abXYefg");
    EXPECT_EQ(edit->UndoCount(), 0);
    EXPECT_TRUE(gui::EditGetModify(edit));
    gui::EditSetModify(edit, false);
    EXPECT_FALSE(edit->Modified());
    gui::EditLimitText(edit, 9);
    EXPECT_EQ(gui::EditGetLimitText(edit), 9);
    // "abXYefg" has 7 characters on its one line.
    EXPECT_EQ(gui::EditLineLength(edit), 7);
    EXPECT_EQ(gui::EditGetLineCount(edit), 1);
    EXPECT_EQ(edit->Perform(gui::WM_GETTEXTLENGTH), 7);

    // The line copy stays inside the caller's buffer and never splits a character.
    edit->SetText("aäb");
    EXPECT_EQ(gui::EditGetLine(edit, 64), "aäb");
    EXPECT_EQ(gui::EditGetLine(edit, 2), "a");
    EXPECT_EQ(gui::EditGetLine(edit, 3), "aä");

    const gdi::TRect r = gui::EditGetRect(edit);
    EXPECT_EQ(r.Left, edit->TextRect().Left);
    // The formatting rect is the text rect's left edge to one pixel short of the client width.
    EXPECT_EQ(r.Right, edit->ClientWidth() - 1);
    EXPECT_EQ(gui::EditPosFromChar(edit, 0).X, r.Left);
    EXPECT_GT(gui::EditPosFromChar(edit, 2).X, gui::EditPosFromChar(edit, 1).X);
    int ch = -1, line = -1;
    // XOf(3) + 1 lies just right of the gap before the third character, left of its midpoint.
    // CharIndexAt gives 3 and the 0-based message gives 2.
    gui::EditCharFromPos(edit, TPoint{edit->XOf(3) + 1, 5}, ch, line);
    EXPECT_EQ(ch, 2);
    EXPECT_EQ(line, 0);
}

TEST_F(kitBaseEdit, EveryChangeReportsItself) {
    Start("abcdef", 1);
    gui::EditSetModify(edit, false);
    std::vector<std::string> seen;
    edit->OnModified = [&](rtl::TObject*) { seen.push_back("modified"); };
    edit->OnTextChangedAt = [&](rtl::TObject*, int at) { seen.push_back("at " + std::to_string(at)); };
    edit->OnChange = [&](rtl::TObject*) { seen.push_back("change"); };
    edit->OnCursorPosChanged = [&](rtl::TObject*) { seen.push_back("cursor " + std::to_string(edit->CursorPos())); };
    // 2..4 selects "cd". The event record is cleared so only the typing's events are compared.
    gui::EditSetSel(edit, 2, 4);
    seen.clear();
    Type("x");
    // Order: the modified flag first, then the change position, 3, where the selection began, then
    // OnChange, then the cursor after the new "x".
    const std::vector<std::string> expected = {"modified", "at 3", "change", "cursor 4"};
    EXPECT_EQ(seen, expected);
    seen.clear();
    Type("y");
    // The text is already modified, so the second character raises no "modified".
    EXPECT_EQ(seen, (std::vector<std::string>{"at 4", "change", "cursor 5"}));
}

TEST_F(kitBaseEdit, BoundLabelFollowsTheEdit) {
    auto* label = new gui::TLabel(form);
    label->SetBounds(0, 0, 30, 12);
    edit->SetBoundLabel(label);
    // Binding takes the label into the edit's parent.
    EXPECT_EQ(label->Parent(), form);
    struct Case {
        int position, left, top;
    };
    // The edit at (10, 10), 200 x 24; spacing 3.
    for (Case c : {Case{0, 10, -5}, Case{1, 10, 37}, Case{2, -23, 16}, Case{3, 213, 16}}) {
        edit->SetLabelPosition(c.position);
        EXPECT_EQ(label->Left(), c.left) << c.position;
        EXPECT_EQ(label->Top(), c.top) << c.position;
        EXPECT_EQ(label->Width(), 30);
    }
    edit->SetLeft(50);
    // The label follows moves: 50 + 200 + 3 = 253.
    EXPECT_EQ(label->Left(), 253);
    edit->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    delete label;
    // Freeing the label clears the edit's reference to it.
    EXPECT_EQ(edit->BoundLabel(), nullptr);
}

TEST_F(kitBaseEdit, TextPropertyAndUpdateLock) {
    int changes = 0;
    edit->OnChange = [&](rtl::TObject*) { ++changes; };
    Start("same", 3);
    changes = 0;
    // Setting equal text raises no OnChange and keeps the cursor.
    edit->SetText("same");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit->CursorPos(), 3);
    edit->BeginUpdate();
    const int before = edit->repaints;
    // A Begin and End pair brings the count back to 0 with no repaint counted. The further
    // EndUpdate below counts one.
    edit->EndUpdate();
    EXPECT_EQ(edit->UpdateCount(), 0);
    EXPECT_EQ(edit->repaints, before);
    edit->EndUpdate();
    EXPECT_EQ(edit->repaints, before + 1);
    // With bmWindows and no theme the window border frames the client area.
    EXPECT_EQ(edit->BorderExtent(), 2);
    EXPECT_EQ(edit->TextRect().Left, 1);
    EXPECT_EQ(edit->TextRect().Bottom, edit->ClientHeight() - 1);
}

TEST_F(kitBaseEdit, MouseSelectsAndMovesText) {
    Start("abc def ghi", 1);
    // A press and a drag select from the press to the release.
    Drag(edit->XOf(5), edit->XOf(8));
    EXPECT_EQ(edit->GetSelText(), "def");
    // A click inside the selection and a release at the same place cancels it there.
    const int inside = edit->XOf(6);
    // A click inside a selection, without moving, cancels it and puts the cursor where it landed.
    Drag(inside, inside);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CursorPos(), 6);
    // Dragging the selection elsewhere moves it (two undo steps).
    gui::EditSetSel(edit, 4, 7);
    // The drag starts inside "def" and drops it at the start. Its old place keeps the spaces on
    // both sides. The removal and the insertion are separate undo steps.
    Drag(edit->XOf(6), edit->XOf(1));
    EXPECT_EQ(edit->Text(), "defabc  ghi");
    gui::EditUndo(edit);
    gui::EditUndo(edit);
    EXPECT_EQ(edit->Text(), "abc def ghi");
    EXPECT_EQ(edit->TextDragging(), false);
    // The mouse timer runs from the press to the release.
    const int pool = KitApplication->TimerPool->Count();
    Mouse(QEvent::MouseButtonPress, edit->XOf(2), Qt::LeftButton, Qt::LeftButton);
    // Each press adds one item to the timer pool, and the release returns it.
    EXPECT_EQ(KitApplication->TimerPool->Count(), pool + 1);
    Mouse(QEvent::MouseButtonRelease, edit->XOf(2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(KitApplication->TimerPool->Count(), pool);
    // Left of the text is position 1, right of it the end.
    EXPECT_EQ(edit->CharIndexAt(-30), 1);
    // 11 characters, so the end is 12.
    EXPECT_EQ(edit->CharIndexAt(1000), 12);
}

TEST_F(kitBaseEdit, HeldButtonBeyondTheEdgeScrollsAndSelects) {
    Start(std::string(60, 'w'), 1);
    Mouse(QEvent::MouseButtonPress, edit->XOf(2), Qt::LeftButton, Qt::LeftButton);
    // 20 pixels past the right edge with the button held.
    Mouse(QEvent::MouseMove, edit->ClientWidth() + 20, Qt::LeftButton);
    const int reached = edit->CursorPos();
    // The first move reaches only the visible text, though the edit scrolls at once.
    EXPECT_LT(reached, 61);  // only what is shown so far
    EXPECT_GT(edit->ScrollOffset(), 0);
    // Every timer tick (200 ms on the pool's 50 ms beat) tracks the mouse over the scrolled text.
    for (int i = 0; i < 200 && edit->CursorPos() < 61; ++i) {
        gui::TMessage m{gui::WM_TIMER, 1, 0, 0};
        KitApplication->TimerPool->WndProc(m);
    }
    EXPECT_EQ(edit->CursorPos(), 61);
    // The anchor stays at the press, gap 2, so 59 of the 60 characters are selected.
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 59);
    Mouse(QEvent::MouseButtonRelease, edit->ClientWidth() + 20, Qt::NoButton, Qt::LeftButton);
    // The release ends tracking but keeps the selection.
    EXPECT_EQ(edit->SelLength(), 59);
}

TEST_F(kitBaseEdit, DoubleClickSelectsTheWord) {
    struct Case {
        std::string text;
        int cursor;
        std::string word;
    };
    // A cursor inside a word or at its end selects the word. At 1 before a leading space it
    // selects nothing. The cursor itself never moves.
    const Case cases[] = {
        {"abc def ghi", 6, "def"}, {"abc def ghi", 1, "abc"}, {"abc def", 8, "def"},
        {" abc", 1, ""}, {" abc", 3, "abc"}, {"abc", 4, "abc"}, {"x", 1, "x"},
    };
    for (const Case& c : cases) {
        Start(c.text, c.cursor);
        edit->SelectWord();
        EXPECT_EQ(edit->GetSelText(), c.word) << c.text << " at " << c.cursor;
        EXPECT_EQ(edit->CursorPos(), c.cursor);
    }
    Start("abc def ghi", 1);
    const int b = edit->BorderExtent();
    const QPointF p(edit->XOf(6) + b, 8 + b);
    // A click first, so the double click follows a press and release, as a person's would.
    Drag(edit->XOf(6), edit->XOf(6));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, edit->Widget()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->Widget(), &dbl);
    EXPECT_EQ(edit->GetSelText(), "def");
    Mouse(QEvent::MouseButtonRelease, edit->XOf(6), Qt::NoButton, Qt::LeftButton);
    // The release after the double click must not undo the word selection.
    EXPECT_EQ(edit->GetSelText(), "def");
}

TEST_F(kitBaseEdit, FocusKeepsCaretBufferAndSelection) {
    Start("abc", 2);
    // While focused, the edit owns the caret and holds a buffer bitmap.
    EXPECT_EQ(gui::GetCaretOwner(), edit);
    EXPECT_NE(edit->BufferBitmap(), nullptr);
    edit->SetAutoSelect(true);
    edit->SetTabOnEnter(true);
    int exits = 0;
    edit->OnExit = [&](rtl::TObject*) { ++exits; };
    // With TabOnEnter, Return moves the focus to the fixture's other control, and OnExit fires
    // once.
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_TRUE(ProcessUntil([&] { return other->Focused(); }));
    EXPECT_EQ(exits, 1);
    EXPECT_NE(gui::GetCaretOwner(), edit);
    // Losing the focus gives up the caret and the buffer bitmap.
    EXPECT_EQ(edit->BufferBitmap(), nullptr);
    edit->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return edit->Focused(); }));
    // AutoSelect selects all three characters on the return of focus, and the selection shows.
    EXPECT_EQ(edit->SelLength(), 3);  // AutoSelect
    EXPECT_FALSE(edit->SelectionHidden());
}

// Random key sequences with undo: every undo restores the text before its change exactly.
TEST_F(kitBaseEdit, RandomEditingUndoesExactly) {
    // A fixed seed makes every run replay the same sequence.
    std::mt19937 rng(1234);
    // Pasted pieces include CR LF, a lone CR and a lone LF, so line breaks of every form go
    // through undo.
    const char* pieces[] = {"a", "b", " ", "ä", "Ω", "\r\n", "xy", "\r", "\n"};
    for (int round = 0; round < 4; ++round) {
        edit->SetText("");
        edit->ClearUndo();
        // Round 1 runs under a limit of 6, to mix refused and replacing edits into the sequence.
        edit->SetMaxLength(round == 1 ? 6 : 0);
        // A stack of the texts before each step that added an undo step, so each undo can be
        // checked against its top.
        std::vector<std::string> before;
        for (int step = 0; step < 400; ++step) {
            const std::string text = edit->Text();
            const int steps = edit->UndoCount();
            // Ops 12 and 13 undo, two in 14.
            const int op = static_cast<int>(rng() % 14);
            switch (op) {
            case 0: Type("q"); break;
            case 1: TypeUtf8("µ"); break;
            case 2: Key(Qt::Key_Left, rng() % 2 ? Qt::ShiftModifier : Qt::NoModifier); break;
            case 3: Key(Qt::Key_Right, rng() % 2 ? Qt::ShiftModifier : Qt::ControlModifier); break;
            case 4: Key(Qt::Key_Backspace); break;
            case 5: Key(Qt::Key_Delete); break;
            case 6: Key(Qt::Key_Insert); break;
            case 7: Key(rng() % 2 ? Qt::Key_Home : Qt::Key_End, rng() % 2 ? Qt::ShiftModifier : Qt::NoModifier); break;
            case 8: Key(Qt::Key_Escape); break;
            case 9:
                gui::Clipboard()->SetAsText(pieces[rng() % std::size(pieces)]);
                Key(Qt::Key_V, Qt::ControlModifier);
                break;
            // Positions 0 to 11 can lie outside the text. The range checks after the switch show
            // where the cursor ends up.
            case 10: edit->SetCursorPos(static_cast<int>(rng() % 12)); break;
            case 11: gui::EditSetSel(edit, static_cast<int>(rng() % 10), static_cast<int>(rng() % 10)); break;
            default:
                // An undo must restore the exact text before its step and remove exactly one step.
                if (!before.empty()) {
                    gui::EditUndo(edit);
                    ASSERT_EQ(edit->Text(), before.back()) << "round " << round << " step " << step;
                    before.pop_back();
                    ASSERT_EQ(edit->UndoCount(), static_cast<int>(before.size()));
                }
                // Skips the bookkeeping below, which applies to the other ops only.
                continue;
            }
            // Each op either adds exactly one undo step or leaves the text untouched.
            if (edit->UndoCount() == steps + 1) before.push_back(text);
            else ASSERT_EQ(edit->Text(), text) << "a change without an undo step, op " << op;
            ASSERT_GE(edit->CursorPos(), 1);
            ASSERT_LE(edit->CursorPos(), edit->TextLength() + 1);
        }
        // Unwinding the rest must reach the empty text with no step left over.
        while (!before.empty()) {
            gui::EditUndo(edit);
            ASSERT_EQ(edit->Text(), before.back());
            before.pop_back();
        }
        EXPECT_FALSE(edit->CanUndo());
        KitApplication->SetKeyState(1);
    }
}

}  // namespace

namespace {

// An edit freed while it has the focus, a selection and a held mouse button leaves no timer
// and no caret behind.
TEST_F(kitBaseEdit, FreedWhileFocusedAndPressed) {
    Start("abc def", 1);
    gui::EditSetSel(edit, 0, 3);
    const int pool = KitApplication->TimerPool->Count();
    // The press starts the mouse timer, with a selection and the focus in place.
    Mouse(QEvent::MouseButtonPress, edit->XOf(6), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(KitApplication->TimerPool->Count(), pool + 1);
    delete edit;
    edit = nullptr;
    // Lets any events queued by the deletion run before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(KitApplication->TimerPool->Count(), pool);
    // No caret is left to a freed control.
    EXPECT_EQ(gui::GetCaretOwner(), nullptr);
}

}  // namespace

// On a form whose menu shows the text keys as its shortcuts, the edit keeps them: with real key
// events through the application's shortcut handling they cut, copy, paste, undo and select all,
// and no menu item runs. Read-only, its cut copies and the text stays.
TEST_F(kitBaseEdit, TextKeysStayWithTheEditUnderAMenu) {
    auto* menu = new gui::TMainMenu(form);
    auto* datei = new gui::TMenuItem(form);
    datei->SetCaption("&Datei");
    menu->Items()->Add(datei);
    std::string ran;
    // Each item takes a text key as its shortcut and records its name when it runs. ran must stay
    // empty.
    for (const char* key : {"Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+Z", "Ctrl+A", "Ctrl+Y", "Shift+Del",
                            "Shift+Ins", "Ctrl+Ins"}) {
        auto* mi = new gui::TMenuItem(form);
        mi->SetCaption(key);
        mi->SetShortCut(gui::TextToShortCut(key));
        mi->OnClick = [&ran, key](rtl::TObject*) { ran = key; };
        datei->Add(mi);
    }
    // The window must be active for real key events to go through the application's shortcut
    // handling.
    form->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    FocusEdit();
    ASSERT_TRUE(edit->Focused());
    QWidget* w = edit->Widget();
    Start("", 1);
    QTest::keyClicks(w, QStringLiteral("abc"));
    ASSERT_EQ(edit->Text(), "abc");
    // name is for the trace. text and clip are the edit's text and the clipboard after the key.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* clip;
    } steps[] = {
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "abc", ""},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "", "abc"},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "abc", "abc"},
        {"End", Qt::Key_End, Qt::NoModifier, "abc", "abc"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "abcabc", "abc"},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "abc", "abc"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "abc", "abc"},
        {"Shift+Del", Qt::Key_Delete, Qt::ShiftModifier, "", "abc"},
        {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier, "abc", "abc"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "abc", "abc"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "abc", "abc"},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, "abc", "abc"},
    };
    // Cleared so the first Ctrl+A shows an empty clipboard. Ctrl+Y at the end changes neither
    // value.
    gui::Clipboard()->SetAsText("");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ran.clear();
        // With Ctrl a letter key brings its control character, as the keyboard gives it.
        const QString text = s.mods == Qt::ControlModifier && s.key >= Qt::Key_A && s.key <= Qt::Key_Z
                                 ? QString(QChar(s.key - Qt::Key_A + 1))
                                 : QString();
        QTest::sendKeyEvent(QTest::Click, w, s.key, text, s.mods);
        EXPECT_EQ(ran, "");
        EXPECT_EQ(edit->Text(), s.text);
        EXPECT_EQ(gui::Clipboard()->AsText(), s.clip);
    }
    gui::Clipboard()->SetAsText("");
    // The last Ctrl+A still holds "abc" selected, and Ctrl+Insert copies it.
    QTest::keyClick(w, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(gui::Clipboard()->AsText(), "abc");

    edit->SetReadOnly(true);
    // Read-only: Ctrl+X only copies. Ctrl+Z and Ctrl+V change nothing and leave the clipboard
    // empty.
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Z, Qt::Key_V}) {
        SCOPED_TRACE(key);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        gui::Clipboard()->SetAsText("");
        ran.clear();
        QTest::keyClick(w, key, Qt::ControlModifier);
        EXPECT_EQ(ran, "");
        EXPECT_EQ(edit->Text(), "abc");
        EXPECT_EQ(gui::Clipboard()->AsText(), key == Qt::Key_X ? "abc" : "");
    }
}
