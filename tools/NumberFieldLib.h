// The number fields of the calculators: how far a typed text is from a number, and the warning
// about a text that is not one, given once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Controls.h"
#include "platform/gui/StdCtrls.h"

// The bad text of a number field read when it is left is reported once: the field remembers the
// text it last reported as not a number and forgets it when it holds a number again (or nothing),
// so that reading the field again because another field changed reports nothing new.
class TReportedText {
public:
    // Each visit an entry of its own: true when Text, which is not a number, is not the text last
    // reported.
    bool ReportNow(const std::string& Text);
    // The field holds a number or nothing.
    void Forget() { reported_.reset(); }

private:
    std::optional<std::string> reported_;
};

// A text of a number field, read with the parser and decimal separator of the locale copy:
// nothing; a number; a text on its way to a number, which more typing at its end can make one
// (a sign, a decimal separator with no digit yet, an exponent letter with or without its sign,
// blanks); or a text that no typing at its end makes a number.
enum class TNumberText { Empty, Number, Unfinished, Bad };
TNumberText ClassifyNumberText(const std::string& Text, long double& Value);

// An input of a calculator: nothing typed, a text that is not a number (bad or unfinished), or
// its number.
struct TFieldNumber {
    bool Empty = false;
    bool Bad = false;
    double Value = 0;  // the number times the unit's factor; 0 when empty or bad
};

// An edit whose group is computed at every change. A bad text is warned about (NoFloatMessage)
// when the field comes to hold it, not again while it stays bad; a text on its way to a number
// is no error while it is typed, and is warned about once when the field is left holding it.
// Both warnings are modal boxes, which take the keyboard: they come as posted messages, once the
// keys the window system already holds have reached the fields and no key has come to a number
// field for a short pause, so that a fast typist's keys are not lost to the box. The group's
// result is emptied by the change that made the text bad, before the box.
class TTypedNumberField {
public:
    explicit TTypedNumberField(gui::TEdit* Field);
    ~TTypedNumberField();
    TTypedNumberField(const TTypedNumberField&) = delete;
    TTypedNumberField& operator=(const TTypedNumberField&) = delete;

    // The field's text times Factor.
    TFieldNumber Read(double Factor);

    // How long a warning waits after the last key typed into a number field.
    static constexpr int TypingPauseMs = 150;

private:
    void WarnBad();
    void Left();
    // Lets the keys typed so far reach the fields; true when the warning waits (posted again
    // after the pause) or the field is gone.
    bool TypingGoesOn(unsigned msg);

    gui::TEdit* field_;
    std::unique_ptr<gui::TWindowHook> hook_;
    bool badWarned_ = false;                  // warned (or to be warned) since the field last held no bad text
    bool badPending_ = false;                 // the bad text's warning is still to come
    std::optional<std::string> leftWarned_;   // the unfinished text warned about at leaving
};
