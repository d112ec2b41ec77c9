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
// The warning at leaving comes after the focus has moved, as a posted message.
class TTypedNumberField {
public:
    explicit TTypedNumberField(gui::TEdit* Field);
    ~TTypedNumberField();
    TTypedNumberField(const TTypedNumberField&) = delete;
    TTypedNumberField& operator=(const TTypedNumberField&) = delete;

    // The field's text times Factor.
    TFieldNumber Read(double Factor);

private:
    void Left();

    gui::TEdit* field_;
    std::unique_ptr<gui::TWindowHook> hook_;
    bool badWarned_ = false;                  // warned since the field last held no bad text
    std::optional<std::string> leftWarned_;   // the unfinished text warned about at leaving
};
