// The resonant-circuit and two-wire-line calculators, driven through their fields: results
// with unit prefixes and the locale's comma, zero, negative and bad inputs, and no calculation
// while the window is being built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <functional>

#include <memory>
#include <string>

#include "tests/support/FocusKeys.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Presenter.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/EventLoop.h"
#include "tests/tools/ToolFixture.h"
#include "tools/Schwingkreis.h"
#include "tools/NumberFieldLib.h"
#include "tools/Zweidrahtleitung.h"

class Calculators : public ToolFixture {};

namespace {

void TypeKey(int key, const QString& text) { PressKeyOnFocus(key, text); }

// A field's warning comes once the typing has paused: waits for the boxes expected, then for a
// pause more, which shows that no other comes.
void AwaitWarnings(const gui::ScriptedPresenter& presenter, std::size_t expected) {
    EXPECT_TRUE(ProcessUntil([&] { return presenter.boxes.size() >= expected; }));
    ProcessFor(TTypedNumberField::TypingPauseMs + 50);
}

// Runs a calculator window modally with the real boxes, types "6." into `field` (after
// `start`), answers every warning once it has the activation, then finishes the number as "6,5"
// and closes the window with the window manager's button. Returns the number of boxes shown.
int TypeSixPointIntoModalWindow(gui::TForm& form, gui::TEdit& field, const std::string& start,
                                std::string& finished, std::string& result, gui::TEdit& resultField) {
    gui::SetPresenter(nullptr);
    int boxes = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) return;
        // A box that keeps coming back is ended by giving the field a number.
        if (++boxes == 5) field.SetText(start);
        box->defaultButton()->click();
    });
    answer.start(20);
    bool closed = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(ProcessUntil([&] { return form.Active(); }));
        field.SetText(start);
        field.SetFocus();
        EXPECT_TRUE(ProcessUntil([&] { return field.Focused(); }));
        field.SelectAll();
        TypeKey(Qt::Key_6, QStringLiteral("6"));
        TypeKey(Qt::Key_Period, QStringLiteral("."));
        // The warning has been answered and the window is active again for a while.
        EXPECT_TRUE(ProcessUntil([&] { return boxes > 0 && form.Active() && field.Focused(); }));
        ProcessUntil([] { return false; }, 300);
        TypeKey(Qt::Key_Backspace, QString());
        TypeKey(Qt::Key_Comma, QStringLiteral(","));
        TypeKey(Qt::Key_5, QStringLiteral("5"));
        finished = field.Text();
        result = resultField.Text();
        QCloseEvent close;
        QApplication::sendEvent(form.Widget(), &close);
        closed = true;
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { form.SetModalResult(gui::mrAbort); });
    watchdog.start(20000);
    const int r = form.ShowModal();
    watchdog.stop();
    answer.stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(r, gui::mrCancel);  // closed by the user, not by the watchdog
    return boxes;
}

}  // namespace

TEST_F(Calculators, NotANumberWarnsOnceAndTheFieldCanBeCorrected) {
    std::string finished, result;
    {
        SCOPED_TRACE("Zweidrahtleitung");
        std::unique_ptr<TFormZweidrahtleitung> f(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
        EXPECT_EQ(TypeSixPointIntoModalWindow(*f, *f->EditAbstand, "60", finished, result, *f->EditImpedanz), 1);
        EXPECT_EQ(finished, "6,5");
        EXPECT_EQ(result, " 141,4 Ohm");
    }
    {
        SCOPED_TRACE("Schwingkreis");
        std::unique_ptr<TFormSchwingkreis> f(gui::CreateForm<TFormSchwingkreis>(nullptr));
        f->EditC1->SetText("100");
        EXPECT_EQ(TypeSixPointIntoModalWindow(*f, *f->EditL1, "10", finished, result, *f->EditF1), 1);
        EXPECT_EQ(finished, "6,5");
        EXPECT_EQ(result, " 6,243 MHz");
    }
    gui::SetPresenter(&presenter);
}

TEST_F(Calculators, ResonantCircuitSolvesAllThreeWays) {
    std::unique_ptr<TFormSchwingkreis> f(gui::CreateForm<TFormSchwingkreis>(nullptr));
    EXPECT_EQ(f->Caption().rfind("Schwingkreis v1.1", 0), 0u);
    EXPECT_EQ(f->CBLUnit1->Text(), "µH");
    EXPECT_EQ(f->CBCUnit1->Text(), "pF");
    EXPECT_EQ(f->CBFUnit2->Text(), "MHz");

    f->EditL1->SetText("10");
    EXPECT_EQ(f->EditF1->Text(), "");  // one input still empty
    f->EditC1->SetText("100");
    EXPECT_EQ(f->EditF1->Text(), " 5,033 MHz");

    f->EditL2->SetText("10");
    f->editF2->SetText("5");
    EXPECT_EQ(f->EditC2->Text(), " 101,321 pF");

    // 1 mH and 1 µF through the unit boxes (set in code, so the group is run by hand).
    f->CBLUnit1->SetItemIndex(1);
    f->CBCUnit1->SetItemIndex(2);
    f->EditL1->SetText("1");
    f->EditC1->SetText("1");
    EXPECT_EQ(f->EditF1->Text(), " 5,033 kHz");

    // 101,321 pF at 5 MHz gives back 10 µH.
    f->EditC3->SetText("101,321");
    f->EditF3->SetText("5");
    EXPECT_EQ(f->EditL3->Text(), " 10,000 µH");
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(Calculators, ResonantCircuitZeroNegativeEmptyAndBadInputs) {
    std::unique_ptr<TFormSchwingkreis> f(gui::CreateForm<TFormSchwingkreis>(nullptr));
    f->EditL1->SetText("10");
    f->EditC1->SetText("100");
    ASSERT_EQ(f->EditF1->Text(), " 5,033 MHz");
    f->EditC1->SetText("");
    EXPECT_EQ(f->EditF1->Text(), " 5,033 MHz");  // an empty input keeps the old result
    for (const char* noResult : {"0", "-100"}) {
        f->EditC1->SetText("100");
        f->EditC1->SetText(noResult);
        EXPECT_EQ(f->EditF1->Text(), "") << noResult;
    }
    EXPECT_TRUE(presenter.boxes.empty());

    f->EditC1->SetText("100");
    f->EditL1->SetText("1,2,3");
    EXPECT_EQ(f->EditF1->Text(), "");  // emptied before the box
    AwaitWarnings(presenter, 1);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_NE(presenter.boxes[0].text.find("\"1,2,3\""), std::string::npos);
    EXPECT_EQ(f->EditF1->Text(), "");

    // Two bad fields of one group warn twice, each when it comes to hold its text, whether or
    // not the other field is filled in.
    f->EditL2->SetText("x");
    AwaitWarnings(presenter, 2);
    EXPECT_EQ(presenter.boxes.size(), 2u);
    f->editF2->SetText("y");
    AwaitWarnings(presenter, 3);
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_NE(presenter.boxes[1].text.find("\"x\""), std::string::npos);
    EXPECT_NE(presenter.boxes[2].text.find("\"y\""), std::string::npos);
    EXPECT_EQ(f->EditC2->Text(), "");
}

TEST_F(Calculators, TwoWireLineImpedance) {
    std::unique_ptr<TFormZweidrahtleitung> f(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
    // The start texts are set while the window is built: nothing is computed yet.
    EXPECT_EQ(f->EditImpedanz->Text(), "");
    EXPECT_FALSE(f->IMZweidraht->Picture()->HasGraphic());
    EXPECT_EQ(f->Caption().rfind("Zweidrahtleitung v1.0", 0), 0u);

    f->FormActivate(nullptr);
    EXPECT_EQ(f->EditImpedanz->Text(), " 408,1 Ohm");
    ASSERT_TRUE(f->IMZweidraht->Picture()->HasGraphic());
    EXPECT_EQ(f->IMZweidraht->Picture()->Width(), f->IMZweidraht->Width());
    const QImage before = f->IMZweidraht->Picture()->Graphic()->ToQImage();

    f->EditEpsilonR->SetText("2,25");
    EXPECT_EQ(f->EditImpedanz->Text(), " 272,1 Ohm");
    EXPECT_NE(f->IMZweidraht->Picture()->Graphic()->ToQImage(), before);  // the curve moved
    f->EditEpsilonR->SetText("1");
    f->EditAbstand->SetText("4,1");
    EXPECT_EQ(f->EditImpedanz->Text(), " 86,1 Ohm");  // nearly touching wires
    // 6 cm is 60 mm again.
    f->CBUnitAbstand->SetItemIndex(2);
    f->EditAbstand->SetText("6");
    EXPECT_EQ(f->EditImpedanz->Text(), " 408,1 Ohm");

    for (const char* noResult : {"0", "-4"}) {
        f->EditDurchmesser->SetText(noResult);
        EXPECT_EQ(f->EditImpedanz->Text(), "") << noResult;
        f->EditDurchmesser->SetText("4");
        EXPECT_EQ(f->EditImpedanz->Text(), " 408,1 Ohm");
    }
    // An empty permittivity leaves the result as it was.
    f->EditEpsilonR->SetText("");
    EXPECT_EQ(f->EditImpedanz->Text(), " 408,1 Ohm");
    EXPECT_TRUE(presenter.boxes.empty());
}

// Wires whose diameter is not below their spacing touch or overlap: no line, no impedance.
TEST_F(Calculators, TwoWireLineWithTouchingWiresHasNoImpedance) {
    std::unique_ptr<TFormZweidrahtleitung> f(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
    f->FormActivate(nullptr);
    struct Case {
        const char* D;
        int unitD;  // item of the length units: 0 m, 1 dm, 2 cm, 3 mm, 4 µm
        const char* d;
        const char* impedance;
    };
    for (const Case& c : {Case{"60", 3, "1000", "---"}, Case{"60", 3, "120", "---"},
                          Case{"60", 3, "60", "---"}, Case{"0,4", 2, "4", "---"},
                          Case{"60", 3, "59,9", " 83,4 Ohm"}, Case{"60", 3, "4", " 408,1 Ohm"},
                          Case{"0,06", 0, "4", " 408,1 Ohm"}}) {
        SCOPED_TRACE(std::string(c.D) + " / " + c.d);
        f->CBUnitAbstand->SetItemIndex(c.unitD);
        f->EditAbstand->SetText(c.D);
        f->EditDurchmesser->SetText(c.d);
        EXPECT_EQ(f->EditImpedanz->Text(), c.impedance);
    }
    EXPECT_TRUE(presenter.boxes.empty());
}

namespace {

// The key that types a character, as a German keyboard gives it.
int KeyOf(char c) {
    if (c >= '0' && c <= '9') return Qt::Key_0 + (c - '0');
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    switch (c) {
    case ',': return Qt::Key_Comma;
    case '-': return Qt::Key_Minus;
    case '+': return Qt::Key_Plus;
    case '\t': return Qt::Key_Tab;
    case '\b': return Qt::Key_Backspace;
    default: return Qt::Key_Period;
    }
}

// Gives the field the focus and types the text at its end, key by key. What the field that had
// the focus posts when it is left is delivered before the keys.
void TypeInto(gui::TEdit& field, const std::string& text) {
    // Another program on the display may have taken the activation: the field is the focus of
    // its window all the same, where the keys go.
    QWidget* window = field.Widget()->window();
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    field.SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return window->focusWidget() == field.Widget(); }));
    QCoreApplication::sendPostedEvents();
    field.SetSelStart(static_cast<int>(field.Text().size()));
    for (const char c : text) {
        if (c == '\b')
            PressKeyOnFocus(Qt::Key_Backspace);
        else
            PressKeyOnFocus(KeyOf(c), QString(QChar(c)));
    }
}

// A calculator typed into key by key: the boxes each step opens and what each field then holds.
struct TypingStep {
    gui::TEdit* field;
    const char* keys;  // '\b' is Backspace
    std::vector<std::string> warned;  // the texts of the boxes this step opens
    const char* text;  // the field's text afterwards
    const char* result;
};

void RunTypingSteps(gui::TForm& form, gui::ScriptedPresenter& presenter, gui::TEdit& result,
                    const std::vector<TypingStep>& steps) {
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(ProcessUntil([&] { return form.Active(); }));
    for (const TypingStep& step : steps) {
        SCOPED_TRACE(std::string(step.keys) + " -> " + step.text);
        presenter.boxes.clear();
        TypeInto(*step.field, step.keys);
        EXPECT_EQ(result.Text(), step.result);  // before any box
        AwaitWarnings(presenter, step.warned.size());
        std::vector<std::string> warned;
        for (const auto& box : presenter.boxes) warned.push_back(box.text);
        std::vector<std::string> expected;
        for (const std::string& text : step.warned) expected.push_back("\"" + text + "\" ist kein gültiger Gleitkommawert!");
        EXPECT_EQ(warned, expected);
        EXPECT_EQ(step.field->Text(), step.text);  // every key arrived
        EXPECT_EQ(result.Text(), step.result);
    }
}

}  // namespace

// A bad text is warned about once, when its field comes to hold it: not again for the keys
// typed into the other field or while it stays, again when the field held a number or nothing
// in between. A text on its way to a number ("1e") is no error while it is typed, and is warned
// about when its field is left holding it. No key is lost to a box, and no result stands beside
// a text that is not a number.
TEST_F(Calculators, ResonantCircuitWarnsOncePerBadTextWhileTheOtherFieldIsTyped) {
    std::unique_ptr<TFormSchwingkreis> f(gui::CreateForm<TFormSchwingkreis>(nullptr));
    {
        SCOPED_TRACE("Frequenz gesucht");
        RunTypingSteps(*f, presenter, *f->EditF1,
                       {{f->EditC1, "2x", {"2x"}, "2x", ""},  // warned although L is empty
                        {f->EditL1, "1e3", {}, "1e3", ""},  // "1e" on its way to a number
                        {f->EditL1, "00", {}, "1e300", ""},
                        {f->EditL1, "\b\b\b\b", {}, "1", ""},
                        {f->EditC1, "\b", {}, "2", " 112,540 MHz"},
                        {f->EditC1, "x", {"2x"}, "2x", ""},  // bad again after a number
                        {f->EditC1, "y", {}, "2xy", ""},  // still bad
                        {f->EditC1, "\b\b\b", {}, "", " 112,540 MHz"},  // "2" a number, "" keeps it
                        {f->EditC1, "1e", {}, "1e", ""},
                        {f->EditL1, "", {"1e"}, "1", ""}});  // "1e" left unfinished
    }
    {
        SCOPED_TRACE("Induktivität gesucht");
        presenter.boxes.clear();
        f->EditC3->SetText("1x");
        AwaitWarnings(presenter, 1);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        RunTypingSteps(*f, presenter, *f->EditL3,
                       {{f->EditF3, "14,2", {}, "14,2", ""},
                        {f->EditF3, "\b\b\b\b1e300", {}, "1e300", ""},
                        {f->EditF3, "\b\b\b\b\b142", {}, "142", ""},  // via "1e3", "1e"
                        {f->EditC3, "\b\b100", {}, "100", " 12,562 nH"}});
    }
}

TEST_F(Calculators, TwoWireLineWarnsOncePerBadTextWhileAnotherFieldIsTyped) {
    std::unique_ptr<TFormZweidrahtleitung> f(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
    f->FormActivate(nullptr);
    ASSERT_EQ(f->EditImpedanz->Text(), " 408,1 Ohm");
    RunTypingSteps(*f, presenter, *f->EditImpedanz,
                   {{f->EditEpsilonR, "x", {"1x"}, "1x", ""},
                    {f->EditAbstand, "\b\b45,5", {}, "45,5", ""},
                    {f->EditDurchmesser, "\b1e", {}, "1e", ""},
                    {f->EditDurchmesser, "\b\b4", {}, "4", ""},
                    {f->EditEpsilonR, "\b", {}, "1", " 374,9 Ohm"}});
}

namespace {

// What a fast typist saw: the boxes, and the field's text and the result beside it while each
// box was open.
struct FastTyping {
    int boxes = 0;
    std::vector<std::string> fieldAtBox, resultAtBox;
};

// Types text at the end of the field as a fast typist does ('\b' is Backspace, '\t' Tab), a key
// every 5 ms whatever the screen shows: a key typed while a box is open goes to the box. The
// real boxes, each answered once it has been open for 60 ms. Waits for the boxes expected, then
// for the typing pause and a box it may bring.
FastTyping TypeFastWithRealBoxes(gui::TEdit& field, const std::string& text, int expected,
                                 gui::TEdit* result = nullptr) {
    QWidget* window = field.Widget()->window();
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    field.SetFocus();
    EXPECT_TRUE(ProcessUntil([&] { return window->focusWidget() == field.Widget(); }));
    field.SetSelStart(static_cast<int>(field.Text().size()));
    gui::SetPresenter(nullptr);
    FastTyping seen;
    // A box is freed by its own loop once answered: held only as a guarded pointer.
    QPointer<QMessageBox> open;
    QElapsedTimer openFor;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != open) {
            open = box;
            openFor.start();
            seen.fieldAtBox.push_back(field.Text());
            if (result) seen.resultAtBox.push_back(result->Text());
        }
        if (openFor.elapsed() < 60) return;
        ++seen.boxes;
        open = nullptr;
        box->defaultButton()->click();
    });
    answer.start(5);
    // Each key is a timer of its own, started before the key is sent, so that the typing goes on
    // in a box's own loop as the keyboard does; the state outlives a key still due after return.
    struct Typist {
        std::string text;
        std::size_t next = 0;
        QWidget* window = nullptr;
        bool stopped = false;
    };
    auto typist = std::make_shared<Typist>(Typist{text, 0, window, false});
    std::shared_ptr<std::function<void()>> typeNext = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = typeNext;
    *typeNext = [typist, self] {
        if (typist->stopped || typist->next >= typist->text.size()) return;
        const char c = typist->text[typist->next++];
        if (auto again = self.lock()) QTimer::singleShot(5, [again] { (*again)(); });
        QWidget* window = typist->window;
        QPointer<QWidget> target = QApplication::activeModalWidget();
        if (target && target->focusWidget()) target = target->focusWidget();
        if (!target) {
            // Another program on the display may have taken the activation: the keyboard's
            // keys still belong to the calculator's window and its focused field.
            if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
            target = window->focusWidget() ? window->focusWidget() : window;
        }
        const QString typed = c == '\b' ? QString() : QString(QChar(c));
        QKeyEvent press(QEvent::KeyPress, KeyOf(c), Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        if (!target) return;  // freed by a box's loop that ran in the press
        QKeyEvent release(QEvent::KeyRelease, KeyOf(c), Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    };
    QTimer::singleShot(0, [typeNext] { (*typeNext)(); });
    EXPECT_TRUE(ProcessUntil(
        [&] { return typist->next >= text.size() && !QApplication::activeModalWidget(); }));
    typist->stopped = true;
    EXPECT_TRUE(ProcessUntil([&] { return seen.boxes >= expected && !QApplication::activeModalWidget(); }));
    // A box still to come after the pause is answered before the count.
    ProcessFor(TTypedNumberField::TypingPauseMs + 50);
    EXPECT_TRUE(ProcessUntil([] { return !QApplication::activeModalWidget(); }));
    answer.stop();
    return seen;
}

}  // namespace

// Typed at speed into one field while the other holds a bad text: no box, so no key is lost.
TEST_F(Calculators, FastTypingBesideABadTextLosesNoKey) {
    {
        SCOPED_TRACE("Schwingkreis");
        std::unique_ptr<TFormSchwingkreis> f(gui::CreateForm<TFormSchwingkreis>(nullptr));
        f->EditC3->SetText("1x");  // warned about here (counted in the tests above)
        AwaitWarnings(presenter, 1);
        f->Show();
        QApplication::setActiveWindow(f->Widget());
        ASSERT_TRUE(ProcessUntil([&] { return f->Active(); }));
        EXPECT_EQ(TypeFastWithRealBoxes(*f->EditF3, "14,2", 0).boxes, 0);
        EXPECT_EQ(f->EditF3->Text(), "14,2");
        EXPECT_EQ(f->EditL3->Text(), "");
        gui::SetPresenter(&presenter);
    }
    {
        SCOPED_TRACE("Zweidrahtleitung");
        std::unique_ptr<TFormZweidrahtleitung> f(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
        f->FormActivate(nullptr);
        f->EditEpsilonR->SetText("1x");
        AwaitWarnings(presenter, 1);
        f->Show();
        QApplication::setActiveWindow(f->Widget());
        ASSERT_TRUE(ProcessUntil([&] { return f->Active(); }));
        EXPECT_EQ(TypeFastWithRealBoxes(*f->EditAbstand, "5,5", 0).boxes, 0);
        EXPECT_EQ(f->EditAbstand->Text(), "605,5");
        EXPECT_EQ(f->EditImpedanz->Text(), "");
        gui::SetPresenter(&presenter);
    }
}

// The kinds of a typed text follow the parser and the decimal separator of the locale copy.
TEST_F(Calculators, ATextIsANumberOnItsWayToOneOrBad) {
    using K = TNumberText;
    struct Case {
        const char* text;
        K comma;  // with the decimal comma
        K point;  // with the decimal point
    };
    for (const Case& c : {Case{"", K::Empty, K::Empty}, Case{"+", K::Unfinished, K::Unfinished},
                          Case{"-", K::Unfinished, K::Unfinished}, Case{" ", K::Unfinished, K::Unfinished},
                          Case{",", K::Unfinished, K::Bad}, Case{".", K::Bad, K::Unfinished},
                          Case{"-,", K::Unfinished, K::Bad}, Case{"6,", K::Number, K::Bad},
                          Case{"6.", K::Bad, K::Number}, Case{"1e", K::Unfinished, K::Unfinished},
                          Case{"1,5E+", K::Unfinished, K::Bad}, Case{"1e-", K::Unfinished, K::Unfinished},
                          Case{"1e2", K::Number, K::Number}, Case{" +60 ", K::Number, K::Number},
                          Case{"6x", K::Bad, K::Bad}, Case{"1e3e", K::Bad, K::Bad},
                          Case{"e", K::Bad, K::Bad}, Case{"+-", K::Bad, K::Bad},
                          Case{"1e ", K::Bad, K::Bad}, Case{"+ ", K::Bad, K::Bad},
                          Case{"1,2,", K::Bad, K::Bad}, Case{"1e99999", K::Bad, K::Bad}}) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        long double v = 0;
        rtl::FormatSettings().DecimalSeparator = ',';
        EXPECT_EQ(ClassifyNumberText(c.text, v), c.comma);
        rtl::FormatSettings().DecimalSeparator = '.';
        EXPECT_EQ(ClassifyNumberText(c.text, v), c.point);
    }
}

// Numbers typed at speed, a key every 5 ms, into an input of each calculator: a text on its way
// to a number ("1e", "+", "1,5e+") brings no box, so every key reaches the field and the result
// is the whole number's. A text that can no longer become a number brings one box, and so does
// leaving the field (Tab) with a text on its way, once for that text. The box comes once the
// typing pauses: the keys typed behind the bad character are in the field, and no result
// stands beside it while the box is open.
TEST_F(Calculators, NumbersTypedFastBringNoBoxOnTheirWay) {
    struct Row {
        bool fresh;        // typed into an emptied field, else at the end of the text there
        const char* keys;  // '\t' is Tab
        int boxes;
        const char* text;
        const char* resonance;  // L in µH beside 100 pF
        const char* impedance;  // D in mm beside 4 mm and er 1
    };
    const Row rows[] = {
        {true, "1e2", 0, "1e2", " 1,592 MHz", " 469,4 Ohm"},
        {true, "1,5e+2", 0, "1,5e+2", " 1,299 MHz", " 518,1 Ohm"},
        {true, "+60", 0, "+60", " 2,055 MHz", " 408,1 Ohm"},
        {true, "6,5", 0, "6,5", " 6,243 MHz", " 141,4 Ohm"},
        {true, "6x", 1, "6x", "", ""},
        {true, "6x57", 1, "6x57", "", ""},  // after "6" a result, emptied by the "x"
        {true, "1e3e", 1, "1e3e", "", ""},
        {true, "1e5\b\t", 1, "1e", "", ""},
        {false, "\t", 0, "1e", "", ""},  // left again, unchanged: warned already
        {false, "+\t", 1, "1e+", "", ""},
        {false, "6", 0, "1e+6", " 15,915 kHz", " 1574,7 Ohm"},
        {true, "+\t", 1, "+", "", ""},
        {false, "x", 1, "+x", "", ""},
    };
    std::unique_ptr<TFormSchwingkreis> sk(gui::CreateForm<TFormSchwingkreis>(nullptr));
    sk->EditC1->SetText("100");
    std::unique_ptr<TFormZweidrahtleitung> zd(gui::CreateForm<TFormZweidrahtleitung>(nullptr));
    struct Calculator {
        const char* name;
        gui::TForm* form;
        gui::TEdit* field;
        gui::TEdit* result;
        const char* Row::*expected;
    };
    for (const Calculator& c : {Calculator{"Schwingkreis", sk.get(), sk->EditL1, sk->EditF1, &Row::resonance},
                                Calculator{"Zweidrahtleitung", zd.get(), zd->EditAbstand, zd->EditImpedanz,
                                           &Row::impedance}}) {
        c.form->Show();
        QApplication::setActiveWindow(c.form->Widget());
        ASSERT_TRUE(ProcessUntil([&] { return c.form->Active(); }));
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(c.name) + ": " + r.keys);
            if (r.fresh) c.field->SetText("");
            const FastTyping seen = TypeFastWithRealBoxes(*c.field, r.keys, r.boxes, c.result);
            gui::SetPresenter(&presenter);
            EXPECT_EQ(seen.boxes, r.boxes);
            EXPECT_EQ(c.field->Text(), r.text);  // no key went to a box
            for (std::size_t i = 0; i < seen.fieldAtBox.size(); ++i) {
                EXPECT_EQ(seen.fieldAtBox[i], r.text);
                EXPECT_EQ(seen.resultAtBox[i], "");
            }
            // The field the window's focus is on, whether or not the window is active now.
            EXPECT_EQ(c.form->Widget()->focusWidget() == c.field->Widget(),
                      std::string(r.keys).back() != '\t');
            EXPECT_EQ(c.result->Text(), r.*c.expected);
        }
        c.form->Hide();
    }
}
