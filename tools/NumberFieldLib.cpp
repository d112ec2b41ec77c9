#include "tools/NumberFieldLib.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "foundation/DebugLib.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Posted to a number field that lost the focus.
constexpr unsigned WM_NUMBERFIELDLEFT = gui::WM_APP + 0x0171;
// Posted to a number field that has come to hold a bad text.
constexpr unsigned WM_NUMBERFIELDBAD = gui::WM_APP + 0x0172;

// A box waits until no key has come to a number field for a pause: keys typed while it is
// being shown would go to the window it blocks and be lost.
constexpr qint64 kTypingPauseMs = TTypedNumberField::TypingPauseMs;

// When a key last came to any number field (Tab takes the typing on to the next one).
QElapsedTimer& LastKey() {
    static QElapsedTimer t;
    return t;
}

}  // namespace

bool TReportedText::ReportNow(const std::string& Text) {
    if (reported_ && *reported_ == Text) return false;
    reported_ = Text;
    return true;
}

TNumberText ClassifyNumberText(const std::string& Text, long double& Value) {
    if (Text.empty()) return TNumberText::Empty;
    if (rtl::TryStrToFloat(Text, Value)) return TNumberText::Number;
    // Every place where the parser's grammar stops short of a number (after leading blanks, a
    // sign, a decimal separator with no digit, an exponent letter or its sign) takes a digit
    // next; a text that one more digit does not make a number is past such places.
    long double ignored = 0;
    return rtl::TryStrToFloat(Text + "0", ignored) ? TNumberText::Unfinished : TNumberText::Bad;
}

TTypedNumberField::TTypedNumberField(gui::TEdit* Field) : field_(Field) {
    hook_ = std::make_unique<gui::TWindowHook>(Field, [this](gui::TMessage& m, const gui::TWndMethod& next) {
        if (m.Msg == WM_NUMBERFIELDLEFT) {
            Left();
            return;
        }
        if (m.Msg == WM_NUMBERFIELDBAD) {
            WarnBad();
            return;
        }
        if (m.Msg == gui::WM_KEYDOWN || m.Msg == gui::WM_CHAR) LastKey().start();
        next(m);
        // The warning is a modal box: it opens once the focus change is complete.
        if (m.Msg == gui::WM_KILLFOCUS) gui::PostMessage(field_, WM_NUMBERFIELDLEFT);
    });
}

TTypedNumberField::~TTypedNumberField() = default;

TFieldNumber TTypedNumberField::Read(double Factor) {
    const std::string text = field_->Text();
    if (leftWarned_ && *leftWarned_ != text) leftWarned_.reset();
    long double v = 0;
    TFieldNumber n;
    switch (ClassifyNumberText(text, v)) {
    case TNumberText::Empty:
        n.Empty = true;
        badWarned_ = false;
        break;
    case TNumberText::Number:
        n.Value = static_cast<double>(v * Factor);
        badWarned_ = false;
        break;
    case TNumberText::Unfinished:
        n.Bad = true;
        badWarned_ = false;
        break;
    case TNumberText::Bad:
        n.Bad = true;
        if (!badWarned_) {
            badWarned_ = true;
            badPending_ = true;
            gui::PostMessage(field_, WM_NUMBERFIELDBAD);
        }
        break;
    }
    return n;
}

bool TTypedNumberField::TypingGoesOn(unsigned msg) {
    const std::weak_ptr<void> life = field_->LifeToken();
    // The window system's queued events (keys typed already) are delivered before the box.
    QGuiApplication::sync();
    if (life.expired() || field_->Destroying()) return true;
    const QElapsedTimer& last = LastKey();
    if (!last.isValid() || last.elapsed() >= kTypingPauseMs) return false;
    gui::TEdit* field = field_;
    QTimer::singleShot(kTypingPauseMs - last.elapsed(), field->Widget(),
                       [field, msg] { gui::PostMessage(field, msg); });
    return true;
}

void TTypedNumberField::WarnBad() {
    if (!badPending_ || TypingGoesOn(WM_NUMBERFIELDBAD) || !badPending_) return;
    badPending_ = false;
    // The keys that came meanwhile may have made it a number, or a text on its way to one.
    const std::string text = field_->Text();
    long double v = 0;
    if (ClassifyNumberText(text, v) == TNumberText::Bad) NoFloatMessage(text);
}

void TTypedNumberField::Left() {
    if (TypingGoesOn(WM_NUMBERFIELDLEFT)) return;
    const std::string text = field_->Text();
    long double v = 0;
    if (ClassifyNumberText(text, v) != TNumberText::Unfinished || leftWarned_ == text) return;
    leftWarned_ = text;
    NoFloatMessage(text);
}
