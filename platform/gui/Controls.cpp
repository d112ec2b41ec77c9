// TControl, TWinControl, the painted controls, the screen and the input routing from Qt.
#include "platform/gui/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <optional>

#include "platform/gui/QtSupport.h"

namespace gui {

// ---- Qt helpers -----------------------------------------------------------------------------
namespace detail {

// Turns every CRLF, then every lone CR, into LF. CRLF has to go first: replacing lone CRs first
// would make "\r\n" into "\n\n". Example: "a\r\nb\rc" becomes "a\nb\nc".
QString DisplayText(std::string_view s) {
    QString q = QS(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar('\r'), QChar('\n'));
    return q;
}

// Drops each '&' and copies the character after it literally. So "&Datei" gives "Datei", "&&"
// gives one "&", and a '&' at the very end is dropped with nothing after it.
QString StripAccel(std::string_view s) {
    QString in = QS(s), out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QChar('&')) {
            if (i + 1 < in.size()) {
                ++i;
                out.append(in[i]);
            }
            continue;
        }
        out.append(in[i]);
    }
    return out;
}

// Keyboard modifiers only; the held mouse buttons come from ShiftFromButtons, and the two sets are
// combined where both are needed.
TShiftState ShiftFromModifiers(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    return s;
}

TShiftState ShiftFromButtons(Qt::MouseButtons b) {
    TShiftState s = 0;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

namespace {
// One row of the two-way table between a Qt key code and a virtual key code.
struct KeyPair {
    int qt;
    unsigned short vk;
};
// Tab and Backtab both map to VK_TAB, and Return and Enter both map to VK_RETURN. The reverse
// lookup takes the first row that matches, so VK_TAB gives Key_Tab and VK_RETURN gives Key_Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},         {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},        {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL},
};
}  // namespace

// Letters, digits and F1 to F24 are found by offset within their contiguous ranges, the rest
// through kKeys. Example: Key_C gives 'C' and Key_F5 gives VK_F1 + 4. A key with no mapping gives
// 0, which callers read as "send no key message".
unsigned short VirtualKeyFromQt(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned short>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<unsigned short>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<unsigned short>(VK_F1 + (k - Qt::Key_F1));
    for (const KeyPair& p : kKeys)
        if (p.qt == k) return p.vk;
    return 0;
}

// Inverse of VirtualKeyFromQt, using the same ranges (VK_F1 + 23 is F24). Unknown codes give 0.
int QtKeyFromVirtualKey(unsigned short vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
    for (const KeyPair& p : kKeys)
        if (p.vk == vk) return p.qt;
    return 0;
}

// ---- Input translation ----------------------------------------------------------------------
namespace {
// A hook is live while it names a control that has not begun its destruction; ~TControl sets the
// hook's control to null, so events after that pass straight to Qt.
bool Live(const HookBase& h) { return h.control && !h.control->Destroying(); }

// Builds the key-state WPARAM of a mouse message from the buttons held and the modifiers;
// ShiftFromKeys reads it back.
unsigned MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    unsigned k = 0;
    if (b & Qt::LeftButton) k |= MK_LBUTTON;
    if (b & Qt::RightButton) k |= MK_RBUTTON;
    if (b & Qt::MiddleButton) k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) k |= MK_SHIFT;
    if (m & Qt::ControlModifier) k |= MK_CONTROL;
    if (m & Qt::AltModifier) k |= MK_ALT;
    return k;
}

// Starts at 1, the repeat count of a single key message, then adds the modifier and auto-repeat
// flag bits. TWinControl::Dispatch reads the modifier bits back into a TShiftState.
LPARAM KeyData(const QKeyEvent* e) {
    LPARAM d = 1;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) d |= KF_SHIFTBIT;
    if (m & Qt::ControlModifier) d |= KF_CTRLBIT;
    if (m & Qt::AltModifier) d |= KF_ALTBIT;
    if (e->isAutoRepeat()) d |= KF_REPEATBIT;
    return d;
}

// Only left, right and middle buttons give a message; other buttons give 0, which the caller
// skips. Release is taken as the press message plus 1 and double click as plus 2, the layout that
// MouseMessage's cases are written for.
unsigned ButtonMessage(Qt::MouseButton b, QEvent::Type t) {
    unsigned base;
    if (b == Qt::LeftButton) base = WM_LBUTTONDOWN;
    else if (b == Qt::RightButton) base = WM_RBUTTONDOWN;
    else if (b == Qt::MiddleButton) base = WM_MBUTTONDOWN;
    else return 0;
    if (t == QEvent::MouseButtonRelease) return base + 1;
    if (t == QEvent::MouseButtonDblClick) return base + 2;
    return base;
}

// Focus gained or lost through window activation or a popup is not a move between controls;
// AfterInput treats the first activation separately.
bool CountsAsFocusMove(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Sends a message from the window system: an exception is shown, never passed to Qt.
LRESULT Deliver(TControl* c, unsigned msg, WPARAM w, LPARAM l, bool* ok = nullptr) {
    // The Result the handlers leave is returned. When ok is given, it receives InvokeHandler's
    // result, which callers use to tell whether the handler ran through.
    TMessage m{msg, w, l, 0};
    const bool done = InvokeHandler(c, [&] { c->Perform(m); });
    if (ok) *ok = done;
    return m.Result;
}

// Client coordinates of a point in the widget that holds the control's children.
QPoint ToClient(TControl* c, QPoint p) {
    // Windowed controls draw a border inside their widget, so the border is subtracted. Example:
    // with a client edge (2 px), widget point (10, 10) is client point (8, 8). Windowless controls
    // have no border here.
    if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        const int b = wc->BorderExtent();
        return p - QPoint(b, b);
    }
    return p;
}
}  // namespace

// Turns a Qt event on a hooked widget into the control's messages. It returns Pass to let Qt go on
// handling the event, Consumed to stop it, or Replace with replacement holding the changed key
// text.
InputResult TranslateInput(HookBase& h, QWidget* w, QEvent* e, QString& replacement) {
    if (!Live(h)) return InputResult::Pass;
    TControl* c = h.control;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Mouse messages carry client coordinates in LPARAM and the key state in WPARAM.
        const QPoint p = ToClient(c, me->position().toPoint());
        const LPARAM lp = MakeLParam(p.x(), p.y());
        const WPARAM keys = MouseKeys(me->buttons(), me->modifiers());
        // A move sends hit test, then set cursor (hit result in the low word, WM_MOUSEMOVE in the
        // high word), then the move itself. Any handler may free the control, so the life token
        // and Destroying are checked before each later step.
        if (e->type() == QEvent::MouseMove) {
            std::weak_ptr<void> life = c->LifeToken();
            const QPoint g = me->globalPosition().toPoint();
            const LRESULT hit = Deliver(c, WM_NCHITTEST, 0, MakeLParam(g.x(), g.y()));
            if (life.expired() || c->Destroying()) return InputResult::Pass;
            Deliver(c, WM_SETCURSOR, reinterpret_cast<WPARAM>(c), MakeLParam(static_cast<int>(hit), WM_MOUSEMOVE));
            if (!life.expired() && !c->Destroying()) Deliver(c, WM_MOUSEMOVE, keys, lp);
        } else if (const unsigned msg = ButtonMessage(me->button(), e->type())) {
            Deliver(c, msg, keys, lp);
        }
        // Mouse events always pass on, so the widget's own behaviour (such as a button press)
        // still runs.
        return InputResult::Pass;
    }
    case QEvent::KeyPress: {
        // Key events reach the control only while its widget has focus.
        if (!w->hasFocus()) return InputResult::Pass;
        auto* ke = static_cast<QKeyEvent*>(e);
        const LPARAM data = KeyData(ke);
        std::weak_ptr<void> life = c->LifeToken();
        // A handler swallows the key by setting WParam to 0, which Dispatch writes back from
        // KeyDown's key. Such a key, like a handler that failed, stops the event before any
        // character is produced.
        if (unsigned short vk = VirtualKeyFromQt(ke->key())) {
            bool ok = true;
            TMessage m{WM_KEYDOWN, vk, data, 0};
            ok = InvokeHandler(c, [&] { c->Perform(m); });
            if (!ok || m.WParam == 0) return InputResult::Consumed;
            if (life.expired() || c->Destroying()) return InputResult::Consumed;
        }
        // The typed text goes through WM_CHAR one code point at a time. An empty text or a Tab
        // passes to Qt without WM_CHAR, so Tab still moves focus.
        const QString t = ke->text();
        if (t.isEmpty() || t == QStringLiteral("\t")) return InputResult::Pass;
        QString out;
        bool changed = false;
        // Each handler may change or zero its character. Example: text "a" changed to 'A' gives
        // Replace with "A"; zeroed, out stays empty and the event is Consumed; untouched, the
        // original event passes.
        for (char32_t cp : t.toUcs4()) {
            TMessage m{WM_CHAR, cp, data, 0};
            if (!InvokeHandler(c, [&] { c->Perform(m); })) return InputResult::Consumed;
            if (life.expired() || c->Destroying()) return InputResult::Consumed;
            const auto got = static_cast<char32_t>(m.WParam);
            if (got != cp) changed = true;
            if (got != 0) out.append(QString::fromUcs4(&got, 1));
        }
        if (!changed) return InputResult::Pass;
        if (out.isEmpty()) return InputResult::Consumed;
        replacement = out;
        return InputResult::Replace;
    }
    case QEvent::KeyRelease: {
        // Key release mirrors key press: only with focus and only for mapped keys; a zeroed key or
        // a failed handler consumes it.
        if (!w->hasFocus()) return InputResult::Pass;
        auto* ke = static_cast<QKeyEvent*>(e);
        const unsigned short vk = VirtualKeyFromQt(ke->key());
        if (!vk) return InputResult::Pass;
        TMessage m{WM_KEYUP, vk, KeyData(ke), 0};
        if (!InvokeHandler(c, [&] { c->Perform(m); }) || m.WParam == 0) return InputResult::Consumed;
        return InputResult::Pass;
    }
    // A change of the widget's look makes the retained surface stale, so the next paint reruns the
    // whole paint sequence.
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        if (auto* wc = dynamic_cast<TWinControl*>(c)) ControlAccess::InvalidateSurface(wc);
        return InputResult::Pass;
    case QEvent::Enter:
        Deliver(c, CM_MOUSEENTER, 0, 0);
        return InputResult::Pass;
    // Hover over a windowless child is cleared first, so the child gets its leave before the
    // control's own CM_MOUSELEAVE.
    case QEvent::Leave:
        if (auto* wc = dynamic_cast<TWinControl*>(c)) ControlAccess::ClearHover(wc);
        if (!c->Destroying()) Deliver(c, CM_MOUSELEAVE, 0, 0);
        return InputResult::Pass;
    // Windowless children have no widget of their own, so their hints are shown here.
    case QEvent::ToolTip: {
        auto* wc = dynamic_cast<TWinControl*>(c);
        if (!wc) return InputResult::Pass;
        auto* he = static_cast<QHelpEvent*>(e);
        const QPoint p = ToClient(c, he->pos());
        // Over a child the event is consumed even when no hint is shown, so the parent's own
        // tooltip does not appear there. Away from children the widget shows its own tooltip, set
        // by SetHint.
        if (TControl* child = wc->ControlAtPos({p.x(), p.y()})) {
            if (child->ShowHint && !child->Hint().empty()) QToolTip::showText(he->globalPos(), QS(child->Hint()), w);
            else QToolTip::hideText();
            return InputResult::Consumed;
        }
        return InputResult::Pass;
    }
    default:
        return InputResult::Pass;
    }
}

// Runs after the widget has handled the event.
void AfterInput(HookBase& h, QWidget*, QEvent* e) {
    if (!Live(h)) return;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Accepting the mouse event keeps Qt from passing it on to the parent widget.
        if (h.acceptMouse) e->accept();
        break;
    case QEvent::FocusIn: {
        // A self-drawn window shows its caret only after WM_SETFOCUS: the focus it receives
        // when its window is first activated (shown) counts for it; switching windows back and
        // forth later does not.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (CountsAsFocusMove(r) ||
            (r == Qt::ActiveWindowFocusReason && !h.focusDelivered && ControlAccess::SelfDrawn(h.control))) {
            // focusDelivered pairs WM_SETFOCUS with WM_KILLFOCUS, so an activation delivers focus
            // only while none is outstanding.
            h.focusDelivered = true;
            Deliver(h.control, WM_SETFOCUS, 0, 0);
        }
        break;
    }
    case QEvent::FocusOut:
        if (CountsAsFocusMove(static_cast<QFocusEvent*>(e)->reason())) {
            // Cleared so that the next activation of a self-drawn window may deliver WM_SETFOCUS
            // again.
            h.focusDelivered = false;
            Deliver(h.control, WM_KILLFOCUS, 0, 0);
        }
        break;
    default:
        break;
    }
}

// Creates the application on first need, so any entry point can use Qt. argc and argv are static
// because QApplication keeps references to them for its whole life.
void EnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "feldor";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

}  // namespace detail

using namespace detail;

// ---- Window surfaces ------------------------------------------------------------------------
namespace detail {

// The retained image of a window's whole rectangle. A paint event runs the paint sequence into
// it (WM_NCPAINT, WM_ERASEBKGND, the Qt look or WM_PAINT, the windowless children in z-order)
// unless only drawing done outside painting is to be shown; the widget then shows the image and
// the caret over it.
class Surface {
public:
    // Drawing through either canvas outside painting schedules a repaint that shows it.
    explicit Surface(TWinControl* owner) : owner_(owner) {
        auto changed = [this](rtl::TObject*) { ShowLater(); };
        window.OnChange = changed;
        client.OnChange = changed;
    }

    // Covers the whole widget, border included; the window canvas draws in these coordinates.
    QImage image;
    // window draws over the whole rectangle. client is moved by the border and clipped to the
    // client area in Ensure.
    gdi::TCanvas window;
    gdi::TCanvas client;
    // Set while PaintAll runs, so that canvas changes made by the paint handlers neither schedule
    // another paint nor restart the sequence.
    bool painting = false;
    // Set while the widget renders its own look into the image; a paint event arriving then is
    // left to Qt.
    bool rendering = false;
    // False until the paint sequence has run for the current content: set by Invalidate, a
    // new size and changes of the widget's look; drawing outside painting keeps it.
    bool valid = false;

    // Keeps the image the size of the client widget, at least 1 by 1 so a zero-size widget still
    // has a target.
    void Ensure() {
        QWidget* w = owner_->ClientWidget();
        const QSize sz(std::max(1, w->width()), std::max(1, w->height()));
        const int b = owner_->BorderExtent();
        // On a new size, the old content is copied to the top left unchanged and the rest is
        // filled with the control's colour. The surface is marked stale, and the border is forced
        // to be recomputed by setting it to -1.
        if (image.size() != sz) {
            QImage next(sz, QImage::Format_ARGB32_Premultiplied);
            // Text on the surface is measured as on the widget.
            next.setDotsPerMeterX(qRound(w->logicalDpiX() / 0.0254));
            next.setDotsPerMeterY(qRound(w->logicalDpiY() / 0.0254));
            next.fill(gdi::ColorToQColor(owner_->Color()));
            if (!image.isNull()) {
                QPainter p(&next);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, image);
            }
            image = std::move(next);
            window.SetTarget(&image);
            client.SetTarget(&image);
            valid = false;
            border_ = -1;
        }
        // The client canvas follows the border width and client size. Example: border 2 and client
        // 96 by 46 give origin (2, 2) and clip (2, 2, 96, 46).
        if (b != border_ || clientSize_ != QSize(owner_->ClientWidth(), owner_->ClientHeight())) {
            border_ = b;
            clientSize_ = QSize(owner_->ClientWidth(), owner_->ClientHeight());
            client.SetOrigin({b, b});
            client.SetClipRegion(QRegion(b, b, clientSize_.width(), clientSize_.height()));
        }
    }

    // Brings the image up to date before drawing on it outside painting, so that the drawing
    // lands on what the window shows.
    void Validate() {
        Ensure();
        // Drawing during painting already lands on the current image, so the paint sequence must
        // not run again from inside itself.
        if (valid || painting || owner_->Destroying()) return;
        valid = true;
        PaintAll(owner_->ClientWidget());
    }

    // Shows what was drawn outside painting at the next paint event.
    void ShowLater() {
        // Only schedules a Qt update; the paint event shows the image, and drawing done in the
        // meantime stays valid.
        if (painting || owner_->Destroying()) return;
        owner_->ClientWidget()->update();
    }

    // Returns false to let Qt paint the widget normally: when the control is being destroyed, the
    // widget is not its client widget, the control does not use a surface, or the widget's own
    // look is being rendered into the image (render paints the widget again).
    static bool PaintEvent(TWinControl* c, QWidget* w, QPaintEvent* e) {
        if (c->Destroying() || w != c->ClientWidget() || !c->UsesSurface()) return false;
        Surface& s = c->SurfaceOf();
        if (s.rendering) return false;
        s.Ensure();
        // The widget's painter is opened first: rendering the widget's own look into the
        // surface ends the paint redirection a painter opened later would need.
        QPainter p(w);
        if (!s.valid) {
            s.valid = true;
            s.PaintAll(w);
        }
        // Source mode copies the image pixels, alpha included, without blending them over what the
        // widget already shows.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect r = e->rect();
        p.drawImage(r, s.image, r);
        // The caret is drawn on the widget, not into the image, so blinking never changes the
        // retained picture.
        PaintCaret(c, p);
        return true;
    }

    // Sends the paint sequence in the order the window system would. Each handler may free the
    // control, so the sequence stops as soon as the life token expires.
    void PaintAll(QWidget* w) {
        TWinControl* c = owner_;
        std::weak_ptr<void> life = c->LifeToken();
        painting = true;
        const bool selfDrawn = c->SelfDrawn();
        // Only a self-drawn control paints its own non-client border; WParam 1 stands for the
        // whole window.
        if (selfDrawn) Deliver(c, WM_NCPAINT, 1, 0);
        if (life.expired()) return;
        // The eraser gets the client canvas through WParam; TWinControl::DefaultHandler fills the
        // client area with the control's colour through it.
        Deliver(c, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&client), 0);
        if (life.expired()) return;
        if (!selfDrawn) {
            // The widget's own look is drawn into the surface by the widget itself; Qt refuses
            // to render a widget that is in its paint event, so the mark is lifted meanwhile.
            rendering = true;
            const bool inPaint = w->testAttribute(Qt::WA_WState_InPaintEvent);
            w->setAttribute(Qt::WA_WState_InPaintEvent, false);
            {
                QPainter rp(&image);
                w->render(&rp, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            }
            w->setAttribute(Qt::WA_WState_InPaintEvent, inPaint);
            rendering = false;
        }
        // WM_PAINT comes after the widget's look, so the handler draws over it.
        Deliver(c, WM_PAINT, 0, 0);
        if (life.expired()) return;
        const QRect clientRect(border_, border_, clientSize_.width(), clientSize_.height());
        // Windowless children are painted in controls_ order, back to front, each only when
        // visible and touching the client area. Children with a widget paint themselves.
        for (std::size_t i = 0; i < c->controls_.size(); ++i) {
            TControl* child = c->controls_[i];
            if (child->widget_ || !child->visible_) continue;
            const QRect r(border_ + child->left_, border_ + child->top_, child->width_, child->height_);
            if (!r.intersects(clientRect)) continue;
            auto* g = static_cast<TGraphicControl*>(child);
            // Canvas() points the child's canvas at this image with its own origin and clip before
            // the child paints.
            g->Canvas();
            Deliver(g, WM_PAINT, 0, 0);
            if (life.expired()) return;
        }
        painting = false;
    }

    static void PaintCaret(TWinControl* c, QPainter& p);

private:
    TWinControl* owner_;
    // -1 matches no border width, so the first Ensure always sets the client canvas up.
    int border_ = -1;
    QSize clientSize_;
};

}  // namespace detail

namespace detail {

// Drawing through the canvases of a control whose Qt widget paints its own look (edit, combo,
// list, grid): kept in a transparent image that a widget above the control's widget and its
// children shows, until the control is invalidated, repainted or resized.
class Overlay : public QObject {
public:
    // The view is a child of the control's widget that ignores the mouse, never takes focus and
    // paints only the image. The event filter watches the host for resizes.
    explicit Overlay(TWinControl* owner) : host_(owner->Widget()) {
        view_ = new View(this);
        view_->setParent(host_);
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        view_->setAttribute(Qt::WA_NoSystemBackground);
        view_->setFocusPolicy(Qt::NoFocus);
        host_->installEventFilter(this);
        auto changed = [this](rtl::TObject*) { Show(); };
        window.OnChange = changed;
        client.OnChange = changed;
        Ensure();
    }
    // The change handlers are cleared first, so that destroying the canvases cannot call Show on a
    // half-destroyed overlay. The QPointers stay null when Qt has already deleted the host or the
    // view.
    ~Overlay() override {
        window.OnChange = nullptr;
        client.OnChange = nullptr;
        if (host_) host_->removeEventFilter(this);
        delete view_.data();
    }

    // Starts fully transparent, so only what was drawn covers the host.
    QImage image;
    gdi::TCanvas window;
    gdi::TCanvas client;

    // The view always covers the whole host. The image is recreated only when the size changes,
    // and what was drawn before is dropped.
    void Ensure() {
        if (!host_) return;
        const QSize sz(std::max(1, host_->width()), std::max(1, host_->height()));
        if (view_) view_->setGeometry(0, 0, sz.width(), sz.height());
        // An unchanged size keeps what was drawn.
        if (image.size() == sz) return;
        image = QImage(sz, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(host_->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(host_->logicalDpiY() / 0.0254));
        image.fill(Qt::transparent);
        window.SetTarget(&image);
        client.SetTarget(&image);
    }
    void Clear() {
        if (image.isNull()) return;
        image.fill(Qt::transparent);
        if (view_) view_->update();
    }
    // Whether anything drawn is still shown.
    bool Shown() const { return view_ && view_->isVisible(); }

protected:
    // A resize of the host discards the drawing, since its coordinates no longer match. Returning
    // false lets the host handle the resize itself.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == host_ && e->type() == QEvent::Resize) {
            Ensure();
            Clear();
        }
        return false;
    }

private:
    // Shows the overlay's image region by region; its transparent pixels leave the host visible
    // below.
    class View : public QWidget {
    public:
        explicit View(Overlay* o) : overlay_(o) {}

    protected:
        void paintEvent(QPaintEvent* e) override {
            QPainter p(this);
            const QRect r = e->rect();
            p.drawImage(r, overlay_->image, r);
        }

    private:
        Overlay* overlay_;
    };

    // Raised on every change, so the drawing stays above children that were added or raised since.
    void Show() {
        if (!view_) return;
        view_->raise();
        view_->show();
        view_->update();
    }

    // QPointers become null if Qt deletes the widget first, which Ensure, Clear and Show check.
    QPointer<QWidget> host_;
    QPointer<View> view_;
};

}  // namespace detail

// Only windowed controls have a surface; false lets the widget paint itself.
bool detail::PaintThroughSurface(HookBase& h, QWidget* w, QPaintEvent* e) {
    auto* c = dynamic_cast<TWinControl*>(h.control);
    return c && Surface::PaintEvent(c, w, e);
}

// Takes bounds that Qt already gave the widget, so ApplyBounds is not called again. WM_MOVE and
// WM_SIZE are sent only for what changed, and each only while the control lives.
void ControlAccess::SetBoundsFromWidget(TControl* c, int l, int t, int w, int h) {
    if (c->left_ == l && c->top_ == t && c->width_ == w && c->height_ == h) return;
    const bool moved = c->left_ != l || c->top_ != t;
    const bool sized = c->width_ != w || c->height_ != h;
    c->left_ = l;
    c->top_ = t;
    c->width_ = w;
    c->height_ = h;
    // BoundsChanged may realign children, and its handlers may start the control's destruction,
    // which is checked next.
    c->BoundsChanged();
    if (c->Destroying()) return;
    if (moved) Deliver(c, WM_MOVE, 0, MakeLParam(l, t));
    if (sized && !c->Destroying()) Deliver(c, WM_SIZE, SIZE_RESTORED, MakeLParam(c->ClientWidth(), c->ClientHeight()));
}

void ControlAccess::ClearHover(TWinControl* c) { c->SetHover(nullptr); }
void ControlAccess::InvalidateSurface(TWinControl* c) {
    if (c->surface_) c->surface_->valid = false;
}

// ---- Posted messages ------------------------------------------------------------------------
namespace {
// Registered once per process, so posted messages cannot be mistaken for other custom events.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Holds the control's life token weakly, so a control freed before delivery is skipped instead of
// called.
class PostedMessage : public QEvent {
public:
    PostedMessage(TControl* c, TMessage m) : QEvent(kPostedMessage), target(c), life(c->LifeToken()), message(m) {}
    TControl* target;
    std::weak_ptr<void> life;
    TMessage message;
};

class PostReceiver : public QObject {
public:
    using QObject::QObject;

protected:
    // Delivered through Deliver, so an exception in the handler is shown and never reaches the
    // event loop.
    void customEvent(QEvent* e) override {
        if (e->type() != kPostedMessage) return;
        auto* pm = static_cast<PostedMessage*>(e);
        if (pm->life.expired() || pm->target->Destroying()) return;
        Deliver(pm->target, pm->message.Msg, pm->message.WParam, pm->message.LParam);
    }
};

// The receiver is a child of the application and is made again if it was ever destroyed (the
// QPointer is then null).
PostReceiver* Receiver() {
    EnsureQtApplication();
    static QPointer<PostReceiver> r;
    if (!r) r = new PostReceiver(QCoreApplication::instance());  // owned by the application
    return r;
}
}  // namespace

// Queued for the event loop and delivered after the current handler returns; the handler's Result
// is lost. A null or dying control posts nothing.
void PostMessage(TControl* control, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!control || control->Destroying()) return;
    QCoreApplication::postEvent(Receiver(), new PostedMessage(control, TMessage{msg, wParam, lParam, 0}));
}

// Synchronous: Perform runs at once, without InvokeHandler, so an exception reaches the caller.
LRESULT SendMessage(TControl* control, unsigned msg, WPARAM wParam, LPARAM lParam) {
    return control->Perform(msg, wParam, lParam);
}

// ---- Window hooks ---------------------------------------------------------------------------
struct detail::HookEntry {
    // The hook's procedure: it gets the message and a callback that passes it on to the older
    // hooks and finally to WndProc.
    TWindowHook::Proc proc;
    // Cleared by ~TWindowHook, so a Perform chain already copied skips a hook freed during the
    // message.
    bool active = true;
};

// Appended last, so the newest hook sees a message first.
TWindowHook::TWindowHook(TControl* control, Proc proc) : control_(control), token_(control->LifeToken()) {
    entry_ = std::make_shared<HookEntry>();
    entry_->proc = std::move(proc);
    control_->hooks_.push_back(entry_);
}

// The entry is removed from the control's list only while the control lives; once its token has
// expired the list is gone with it.
TWindowHook::~TWindowHook() {
    entry_->active = false;
    if (token_.expired()) return;
    auto& v = control_->hooks_;
    v.erase(std::remove(v.begin(), v.end(), entry_), v.end());
}

// ---- TControl -------------------------------------------------------------------------------

TControl::TControl(rtl::TComponent* owner, QWidget* widget) : rtl::TComponent(owner), widget_(widget) {
    // By default the colour fills the Window role; ApplyColor uses whatever role is set here.
    colorRole_ = QPalette::Window;
    if (widget_) {
        // The widget stays hidden until the control has a parent and is visible (ApplyVisible).
        widget_->hide();
        widget_->setMouseTracking(true);
        HookWidget(widget_, false);
        // The initial size is the widget's size hint, or 0 by 0 when it has none.
        const QSize hint = widget_->sizeHint();
        width_ = hint.isValid() ? hint.width() : 0;
        height_ = hint.isValid() ? hint.height() : 0;
        widget_->resize(width_, height_);
    }
    // A font changed directly, and not through ParentFontChanged, ends ParentFont. Children that
    // still follow their parent's font are then given the new one.
    font_.OnChange = [this](rtl::TObject*) {
        if (!applyingParentFont_) parentFont_ = false;
        ApplyFont();
        if (auto* wc = dynamic_cast<TWinControl*>(this))
            for (TControl* c : wc->controls_) c->ParentFontChanged(font_);
        Perform(CM_FONTCHANGED);
    };
}

// destroying_ is set first, so the handlers that removal from the parent or the widget's deletion
// may trigger see a control being destroyed.
TControl::~TControl() {
    destroying_ = true;
    if (parent_) parent_->RemoveControl(this);
    parent_ = nullptr;
    if (widget_) {
        // After this, events still arriving at the widget find no control and pass to Qt (Live is
        // false).
        if (HookBase* h = HookOf(widget_)) h->control = nullptr;
        // Only the control's own connections (made without a context, so the widget is their
        // receiver): Qt's own, such as the accessibility cache's destroyed() link, must stay.
        QObject::disconnect(widget_, nullptr, widget_, nullptr);
        delete widget_;
        widget_ = nullptr;
    }
    // Expires every weak life token, which Perform, PostedMessage, hooks and the caret check.
    life_.reset();
}

// clickOnRelease makes a left press followed by a release inside the client area call Click.
void TControl::HookWidget(QWidget* w, bool clickOnRelease) {
    if (HookBase* h = HookOf(w)) h->control = this;
    if (clickOnRelease) clickEvents_ = true;
    w->setMouseTracking(true);
}

// ---- Messages ----

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    Perform(m);
    return m.Result;
}

// The hooks are called newest first; each passes the message on through its callback. Example:
// hooks A (older) and B: B.proc gets the message, its callback runs A.proc, and A's callback runs
// WndProc. A hook that does not call on stops the message there, and WndProc runs only while the
// control lives.
void TControl::Perform(TMessage& m) {
    if (hooks_.empty()) {
        WndProc(m);
        return;
    }
    const auto chain = hooks_;  // newest last; a hook may remove itself or others meanwhile
    std::weak_ptr<void> life = life_;
    // std::function lets the lambda call itself through the captured reference for the next older
    // hook.
    std::function<void(std::size_t, TMessage&)> call = [&](std::size_t i, TMessage& msg) {
        while (i > 0 && !chain[i - 1]->active) --i;
        if (i == 0) {
            if (!life.expired()) WndProc(msg);
            return;
        }
        const std::shared_ptr<HookEntry> entry = chain[i - 1];
        entry->proc(msg, [&call, i](TMessage& next) { call(i - 1, next); });
    };
    call(chain.size(), m);
}

void TControl::WndProc(TMessage& m) { Dispatch(m); }

// All mouse messages go through MouseMessage; the rest are mapped here or given to DefaultHandler.
void TControl::Dispatch(TMessage& m) {
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) {
        MouseMessage(m);
        return;
    }
    switch (m.Msg) {
    case CM_MOUSEENTER: mouseInControl_ = true; break;
    case CM_PARENTCOLORCHANGED: ApplyParentColor(); break;
    case CM_MOUSELEAVE: mouseInControl_ = false; break;
    // Every point of the control counts as inside it; ControlAtPos needs a non-zero answer to pick
    // a windowless child.
    case CM_HITTEST:
    case WM_NCHITTEST: m.Result = HTCLIENT; break;
    default: DefaultHandler(m); break;
    }
}

void TControl::DefaultHandler(TMessage&) {}

namespace {
// Reads back the key state that MouseKeys put into WPARAM.
TShiftState ShiftFromKeys(WPARAM k) {
    TShiftState s = 0;
    if (k & MK_SHIFT) s |= ssShift;
    if (k & MK_CONTROL) s |= ssCtrl;
    if (k & MK_ALT) s |= ssAlt;
    if (k & MK_LBUTTON) s |= ssLeft;
    if (k & MK_RBUTTON) s |= ssRight;
    if (k & MK_MBUTTON) s |= ssMiddle;
    return s;
}
}  // namespace

// Turns the mouse messages into the MouseDown, MouseUp, MouseMove, Click and DblClick calls.
void TControl::MouseMessage(TMessage& m) {
    const TWMMouse mm{m};
    const int x = mm.XPos(), y = mm.YPos();
    const TShiftState s = ShiftFromKeys(mm.Keys());
    std::weak_ptr<void> life = life_;
    switch (m.Msg) {
    case WM_MOUSEMOVE: MouseMove(s, x, y); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const TMouseButton b = m.Msg == WM_LBUTTONDOWN ? mbLeft : m.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle;
        // Marks a press that may become a click when the left button is released.
        if (b == mbLeft && clickEvents_) clicked_ = true;
        MouseDown(b, s, x, y);
        break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        const TMouseButton b = m.Msg == WM_LBUTTONDBLCLK ? mbLeft : m.Msg == WM_RBUTTONDBLCLK ? mbRight : mbMiddle;
        if (b == mbLeft) InvokeHandler(this, [this] { DblClick(); });
        if (life.expired() || destroying_) return;
        MouseDown(b, s | ssDouble, x, y);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const TMouseButton b = m.Msg == WM_LBUTTONUP ? mbLeft : m.Msg == WM_RBUTTONUP ? mbRight : mbMiddle;
        // Click fires only for a release inside the client area, so dragging out before release
        // cancels it. Example: with a client width of 50, a release at x = 50 gives no click.
        if (b == mbLeft && clicked_) {
            clicked_ = false;
            if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight())
                InvokeHandler(this, [this] { Click(); });
            if (life.expired() || destroying_) return;
        }
        MouseUp(b, s, x, y);
        break;
    }
    default: DefaultHandler(m); break;
    }
}

// ---- Bounds and properties ----

void TControl::SetBounds(int left, int top, int width, int height) {
    // Qt keeps geometry in int rectangles whose right edge is left + width - 1: bounds are held
    // within its widget size limit so that no position read from a file can overflow them.
    constexpr int kLimit = QWIDGETSIZE_MAX;
    // Negative sizes become 0; for example a width of -5 gives 0.
    left = std::clamp(left, -kLimit, kLimit);
    top = std::clamp(top, -kLimit, kLimit);
    width = std::clamp(width, 0, kLimit);
    height = std::clamp(height, 0, kLimit);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const bool moved = left != left_ || top != top_;
    const bool sized = width != width_ || height != height_;
    // A windowless control has no widget, so its parent repaints the old rectangle before the move
    // and the new one after.
    if (!widget_) InvalidateInParent();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
    if (!widget_) InvalidateInParent();
    BoundsChanged();
    // Only windowed controls are told about moves and resizes here.
    if (widget_) {
        if (moved) Perform(WM_MOVE, 0, MakeLParam(left_, top_));
        if (sized) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    }
    // The parent is skipped while it is aligning, because AlignControls itself calls SetBounds for
    // each aligned child.
    if (parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
}

// The widget sits inside the parent's client widget, shifted by the parent's border.
void TControl::ApplyBounds() {
    if (!widget_) return;
    const int b = parent_ ? parent_->BorderExtent() : 0;
    widget_->setGeometry(left_ + b, top_ + b, width_, height_);
}

void TControl::InvalidateInParent() {
    if (parent_ && visible_ && !parent_->Destroying()) parent_->InvalidateRect(BoundsRect());
}

// Keeps the non-client part the same. Example: width 104 with client width 100;
// SetClientWidth(200) sets the width to 204.
void TControl::SetClientWidth(int w) { SetWidth(w + (width_ - ClientWidth())); }
void TControl::SetClientHeight(int h) { SetHeight(h + (height_ - ClientHeight())); }

// A windowless control adds its own position and asks its parent in turn; without a parent the
// point is returned unchanged. A windowed control maps from its client widget, counting the
// border.
gdi::TPoint TControl::ClientToScreen(gdi::TPoint p) const {
    if (!widget_) {
        if (!parent_) return p;
        return parent_->ClientToScreen({p.X + left_, p.Y + top_});
    }
    const QWidget* w = widget_;
    int b = 0;
    if (auto* wc = dynamic_cast<const TWinControl*>(this)) {
        w = wc->ClientWidget();
        b = wc->BorderExtent();
    }
    const QPoint g = w->mapToGlobal(QPoint(p.X + b, p.Y + b));
    return {g.x(), g.y()};
}

// Inverse of ClientToScreen, through the same chain of parents and border.
gdi::TPoint TControl::ScreenToClient(gdi::TPoint p) const {
    if (!widget_) {
        if (!parent_) return p;
        const gdi::TPoint q = parent_->ScreenToClient(p);
        return {q.X - left_, q.Y - top_};
    }
    const QWidget* w = widget_;
    int b = 0;
    if (auto* wc = dynamic_cast<const TWinControl*>(this)) {
        w = wc->ClientWidget();
        b = wc->BorderExtent();
    }
    const QPoint l = w->mapFromGlobal(QPoint(p.X, p.Y));
    return {l.x() - b, l.y() - b};
}

// The old parent repaints the vacated area and drops the control. The new parent takes it, the
// widget moves into the new parent's client widget, and bounds, font and colour follow. Visibility
// is applied last, once the widget has its place.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw rtl::EInvalidOperation("Ein Steuerelement kann nicht sein eigenes Vorfahrobjekt sein");
    if (parent_) {
        InvalidateInParent();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    // Without a new parent, the widget is hidden and detached from the old one.
    if (parent_) {
        parent_->InsertControl(this);
        if (widget_) widget_->setParent(parent_->ClientWidget());
        ApplyBounds();
        if (parentFont_) ParentFontChanged(parent_->font_);
        ApplyParentColor();
        if (!widget_) InvalidateInParent();
    } else if (widget_) {
        widget_->hide();
        widget_->setParent(nullptr);
    }
    // A control with a widget is shown only when it is visible and has a parent.
    ApplyVisible();
    if (parent_ && align_ != alNone) parent_->Realign();
}

// The parent repaints the area before a hide and after a show, so the area is right either way.
void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    if (!v) InvalidateInParent();
    visible_ = v;
    ApplyVisible();
    if (v) InvalidateInParent();
    if (parent_ && align_ != alNone) parent_->Realign();
    Perform(CM_VISIBLECHANGED, v ? 1 : 0);
}

// The widget stays hidden without a parent even when visible_ is set.
void TControl::ApplyVisible() {
    if (widget_) widget_->setVisible(visible_ && parent_ != nullptr);
}

// True only when this control and each parent up the chain are visible; the topmost parent's own
// Showing decides the end.
bool TControl::Showing() const {
    if (!visible_ || !parent_) return false;
    return parent_->Showing();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (widget_) widget_->setEnabled(v);
    else InvalidateInParent();
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetTextValue(const std::string& s) {
    if (s == caption_) return;
    caption_ = s;
    TextChanged();
    Perform(CM_TEXTCHANGED);
}

// A colour set directly ends ParentColor; CM_COLORCHANGED lets windowed controls pass the change
// on to their children.
void TControl::SetColor(gdi::TColor c) {
    if (c == color_) return;
    color_ = c;
    parentColor_ = false;
    ApplyColor();
    Invalidate();
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    ApplyParentColor();
}

// Copies the parent's colour but keeps ParentColor on, unlike SetColor, so later parent colour
// changes still follow.
void TControl::ApplyParentColor() {
    if (!parentColor_ || !parent_ || parent_->color_ == color_) return;
    color_ = parent_->color_;
    ApplyColor();
    Invalidate();
    Perform(CM_COLORCHANGED);
}

// The colour goes into the role set in colorRole_.
void TControl::ApplyColor() {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    const auto role = static_cast<QPalette::ColorRole>(colorRole_);
    pal.setColor(role, gdi::ColorToQColor(color_));
    widget_->setPalette(pal);
    // Without auto-fill, the Window role's colour would never be painted as background.
    if (role == QPalette::Window) widget_->setAutoFillBackground(true);
}

// A windowless control only repaints. A widget gets the font, with its colour in the window, text
// and button text roles, so labels, edits and buttons all show it.
void TControl::ApplyFont() {
    if (!widget_) {
        Invalidate();
        return;
    }
    widget_->setFont(gdi::FontToQFont(font_));
    QPalette pal = widget_->palette();
    const QColor q = gdi::ColorToQColor(font_.Color());
    pal.setColor(QPalette::WindowText, q);
    pal.setColor(QPalette::Text, q);
    pal.setColor(QPalette::ButtonText, q);
    widget_->setPalette(pal);
}

// The flag tells the font's OnChange that this change comes from the parent, so ParentFont stays
// on. It is cleared also when Assign throws.
void TControl::ParentFontChanged(const gdi::TFont& f) {
    if (!parentFont_) return;
    applyingParentFont_ = true;
    try {
        font_.Assign(f);
    } catch (...) {
        applyingParentFont_ = false;
        throw;
    }
    applyingParentFont_ = false;
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v && parent_) ParentFontChanged(parent_->font_);
}

// A windowless child has no widget; its hint is shown through the parent's ToolTip event in
// TranslateInput.
void TControl::SetHint(const std::string& s) {
    hint_ = s;
    if (widget_) widget_->setToolTip(QS(s));
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->Realign();
}

namespace {
// Cursors not listed, crDefault among them, give the arrow.
Qt::CursorShape CursorShapeOf(TCursor c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crDrag: return Qt::DragMoveCursor;
    default: return Qt::ArrowCursor;
    }
}

// crDefault unsets the widget's cursor, so the widget takes its parent's cursor.
void ApplyCursor(QWidget* w, TCursor c) {
    if (c == crDefault) w->unsetCursor();
    else w->setCursor(CursorShapeOf(c));
}
}  // namespace

void TControl::SetCursor(TCursor c) {
    cursor_ = c;
    // A windowless child's cursor is shown on the parent's client widget, and only while the mouse
    // is over it; crDefault there means the parent's own cursor.
    if (widget_) ApplyCursor(widget_, c);
    else if (parent_ && parent_->hover_ == this) ApplyCursor(parent_->ClientWidget(), c == crDefault ? parent_->cursor_ : c);
    Perform(CM_CURSORCHANGED);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::Invalidate() {
    if (widget_) widget_->update();
    else InvalidateInParent();
}

// Paints at once instead of at the next event-loop pass; a windowless control has its parent
// painted.
void TControl::Update() {
    if (widget_) widget_->repaint();
    else if (parent_) parent_->Update();
}

void TControl::Repaint() {
    if (widget_) {
        widget_->repaint();
    } else if (parent_ && visible_) {
        parent_->InvalidateRect(BoundsRect());
        parent_->Update();
    }
}

// The order of controls_ is the z-order: painted last, hit first in ControlAtPos.
void TControl::BringToFront() {
    if (widget_) widget_->raise();
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
        if (!widget_) InvalidateInParent();
    }
}

// Moves the control to the front of controls_, the bottom of the z-order.
void TControl::SendToBack() {
    if (widget_) widget_->lower();
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.insert(v.begin(), this);
        if (!widget_) InvalidateInParent();
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// ---- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(rtl::TComponent* owner, QWidget* widget) : TControl(owner, widget) {
    // Windowed controls take focus by click and by Tab until SetTabStop changes it.
    widget->setFocusPolicy(Qt::StrongFocus);
    InstallKeyFilter();
}

namespace {
// The whole subtree is marked before anything is deleted, so no handler inside it runs on a
// half-freed tree.
void MarkDestroying(TControl* c) {
    ControlAccess::SetDestroying(c);
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < w->ControlCount(); ++i) MarkDestroying(w->Controls(i));
}
}  // namespace

// As on the original platform, a parent frees its child controls (they leave their owners as
// they go). No handler of the subtree runs once its destruction has begun.
TWinControl::~TWinControl() {
    // Children are deleted last first. Their parent_ is cleared beforehand, so their destructors
    // do not try to remove themselves from this list again.
    MarkDestroying(this);
    capture_ = hover_ = nullptr;
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        controls_.pop_back();
        // Keeps the windowless child count in step with controls_.
        if (!c->widget_) --graphicChildren_;
        c->parent_ = nullptr;
        delete c;
    }
    // The process-wide caret must not keep pointing at a freed window.
    if (CaretOwnerIs(this)) DestroyCaret();
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) rtl::RaiseListIndexError(index);
    return controls_[static_cast<std::size_t>(index)];
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

// The first windowless child turns on mouse tracking of the client widget, so moves without a
// button reach ControlMouseMessage for hover. graphicChildren_ counts these children.
void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    if (!c->widget_ && graphicChildren_++ == 0) {
        ClientWidget()->setMouseTracking(true);
        Invalidate();
    }
}

// A removed child can no longer hold the mouse capture or the hover.
void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    if (!c->widget_) --graphicChildren_;
    if (capture_ == c) capture_ = nullptr;
    if (hover_ == c) hover_ = nullptr;
    // Aligned children leave a gap, so the rest are placed again, except while the parent itself
    // is being destroyed.
    if (c->align_ != alNone && !destroying_) Realign();
}

// Created on first use; the surface lives as long as the control.
detail::Surface& TWinControl::SurfaceOf() {
    if (!surface_) surface_ = std::make_unique<detail::Surface>(this);
    return *surface_;
}

// Drops any overlay so drawing goes to the surface, then repaints with the surface.
void TWinControl::KeepSurface() {
    overlay_.reset();
    SurfaceOf();
    Invalidate();
}

void TWinControl::ClearOverlay() {
    if (overlay_) overlay_->Clear();
}

// Controls whose widget paints its own look draw on the transparent overlay above it. Self-drawn
// controls draw on the surface, which is first brought up to date so that the drawing lands on
// what is shown.
gdi::TCanvas* TWinControl::WindowCanvas() {
    if (!UsesSurface()) {
        if (!overlay_) overlay_ = std::make_unique<Overlay>(this);
        overlay_->Ensure();
        return &overlay_->window;
    }
    Surface& s = SurfaceOf();
    s.Validate();
    return &s.window;
}

gdi::TCanvas* TWinControl::ClientCanvas() {
    if (!UsesSurface()) {
        if (!overlay_) overlay_ = std::make_unique<Overlay>(this);
        overlay_->Ensure();
        return &overlay_->client;
    }
    Surface& s = SurfaceOf();
    s.Validate();
    return &s.client;
}

void TWinControl::CreateParams(TCreateParams&) {}

// Only a self-drawn control draws a border of its own: 2 pixels for a client edge, 1 for a plain
// border, otherwise none. CreateParams is asked every time, so a subclass can change it.
int TWinControl::BorderExtent() const {
    if (!selfDrawn_) return 0;
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    if (p.ExStyle & WS_EX_CLIENTEDGE) return 2;
    if (p.Style & WS_BORDER) return 1;
    return 0;
}

// The border is taken from both sides and the result never goes below 0. Example: width 100 with a
// client edge gives 96.
int TWinControl::ClientWidth() const { return std::max(0, Width() - 2 * BorderExtent()); }
int TWinControl::ClientHeight() const { return std::max(0, Height() - 2 * BorderExtent()); }

void TWinControl::ApplyChildBounds() {
    for (TControl* c : controls_)
        if (c->widget_) c->ApplyBounds();
}

// Rebuilds what depends on the window's layout: child widgets in place, aligned children, a
// WM_SIZE with the client size, and a full repaint.
void TWinControl::RecreateWnd() {
    ClearOverlay();
    ApplyChildBounds();
    Realign();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    Invalidate();
}

// The rectangle is in client coordinates and is shifted by the border. The surface is marked stale
// as a whole, so the next paint reruns the whole sequence, even though Qt repaints only this part.
void TWinControl::InvalidateRect(const gdi::TRect& r) {
    if (surface_) surface_->valid = false;
    ClearOverlay();
    const int b = BorderExtent();
    ClientWidget()->update(QRect(r.Left + b, r.Top + b, r.Width(), r.Height()));
}

// Both the outer widget and a separate client widget, when there is one, are updated.
void TWinControl::Invalidate() {
    if (surface_) surface_->valid = false;
    ClearOverlay();
    Widget()->update();
    if (ClientWidget() != Widget()) ClientWidget()->update();
}

void TWinControl::Repaint() {
    if (surface_) surface_->valid = false;
    ClearOverlay();
    Widget()->repaint();
    if (ClientWidget() != Widget()) ClientWidget()->repaint();
}

void TWinControl::NotifyControls(unsigned msg) {
    TMessage m{msg, 0, 0, 0};
    Broadcast(m);
}

// Works on a copy so that a child removed by an earlier handler is skipped. The first child that
// sets a non-zero Result ends the broadcast.
void TWinControl::Broadcast(TMessage& m) {
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        c->Perform(m);
        if (m.Result != 0) return;
    }
}

// Searches from the top of the z-order and skips children with widgets, which Qt hits itself,
// hidden children, and disabled ones unless allowed. The child's CM_HITTEST, with the point in its
// own coordinates, has the last word.
TControl* TWinControl::ControlAtPos(gdi::TPoint p, bool allowDisabled) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->widget_ || !c->visible_ || (!c->enabled_ && !allowDisabled)) continue;
        const int x = p.X - c->left_, y = p.Y - c->top_;
        if (x < 0 || y < 0 || x >= c->width_ || y >= c->height_) continue;
        if (c->Perform(CM_HITTEST, 0, MakeLParam(x, y)) != 0) return c;
    }
    return nullptr;
}

// The cursor switches first. The old child gets its leave before the new one gets its enter; if
// the leave handler frees this control or changes the hover again, the enter is skipped.
void TWinControl::SetHover(TControl* c) {
    if (c == hover_) return;
    TControl* old = hover_;
    hover_ = c;
    if (!destroying_) ApplyCursor(ClientWidget(), c && c->cursor_ != crDefault ? c->cursor_ : cursor_);
    // The life token is taken before the leave, since its handler may free this control.
    if (old) {
        std::weak_ptr<void> life = life_;
        old->Perform(CM_MOUSELEAVE);
        if (life.expired() || hover_ != c) return;
    }
    if (c) c->Perform(CM_MOUSEENTER);
}

// Routes mouse messages to windowless children and returns false when the control should handle
// the message itself. Example: a child at left 10, top 20 gets point (15, 25) as (5, 5).
bool TWinControl::ControlMouseMessage(TMessage& m) {
    if (graphicChildren_ == 0 && !capture_) return false;
    const TWMMouse mm{m};
    const gdi::TPoint p{mm.XPos(), mm.YPos()};
    TControl* target = capture_ ? capture_ : ControlAtPos(p);
    // Hover follows moves only without a capture, so dragging over other children does not change
    // it.
    if (m.Msg == WM_MOUSEMOVE && !capture_) {
        std::weak_ptr<void> life = life_;
        SetHover(target);
        if (life.expired() || destroying_) return true;
        // Found again because enter and leave handlers may have moved, hidden or removed children.
        target = ControlAtPos(p);
    }
    if (!target) return false;
    const bool down = m.Msg == WM_LBUTTONDOWN || m.Msg == WM_RBUTTONDOWN || m.Msg == WM_MBUTTONDOWN ||
                      m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK;
    // A press or double click captures the mouse for that child, so moves and the release go to it
    // even outside its bounds.
    if (down) capture_ = target;
    const bool up = m.Msg == WM_LBUTTONUP || m.Msg == WM_RBUTTONUP || m.Msg == WM_MBUTTONUP;
    // The capture ends only when the last held button is released.
    if (up && (mm.Keys() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) capture_ = nullptr;
    // Only the coordinates are changed to the child's own.
    TMessage forChild{m.Msg, m.WParam, MakeLParam(p.X - target->left_, p.Y - target->top_), 0};
    target->Perform(forChild);
    m.Result = forChild.Result;
    return true;
}

void TWinControl::WndProc(TMessage& m) {
    // Ends a windowless child's mouse capture (a popup took the release).
    if (m.Msg == WM_CANCELMODE) capture_ = nullptr;
    // Wheel messages are not routed to windowless children.
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL && ControlMouseMessage(m)) return;
    TControl::WndProc(m);
}

// Turns window messages into the control's key, focus and paint calls.
void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        TWMKey k{m};
        unsigned short key = k.CharCode();
        TShiftState s = 0;
        if (m.LParam & KF_SHIFTBIT) s |= ssShift;
        if (m.LParam & KF_CTRLBIT) s |= ssCtrl;
        if (m.LParam & KF_ALTBIT) s |= ssAlt;
        if (m.Msg == WM_KEYDOWN) KeyDown(key, s);
        else KeyUp(key, s);
        // The key, possibly changed or zeroed by KeyDown or KeyUp, goes back into WParam, where
        // TranslateInput reads it.
        k.SetCharCode(key);
        break;
    }
    // As for keys, the character KeyPress leaves goes back into WParam: changed, it replaces the
    // typed text; zeroed, the text is dropped.
    case WM_CHAR: {
        TWMChar ch{m};
        TKeyChar key = ch.CharCode();
        KeyPress(key);
        ch.SetCharCode(key);
        break;
    }
    case WM_SETFOCUS: DoEnter(); break;
    case WM_KILLFOCUS: DoExit(); break;
    case WM_PAINT:
        // Only self-drawn controls paint the client area themselves; the others are drawn by their
        // widget.
        if (selfDrawn_) PaintWindow();
        break;
    case WM_NCPAINT:
        if (selfDrawn_ && BorderExtent() > 0) PaintBorder(*WindowCanvas());
        break;
    case CM_MOUSELEAVE:
        SetHover(nullptr);
        TControl::Dispatch(m);
        break;
    // Children that follow the parent's colour are told, through a broadcast, to take it again.
    case CM_COLORCHANGED:
        if (surface_ || overlay_) Invalidate();
        NotifyControls(CM_PARENTCOLORCHANGED);
        TControl::Dispatch(m);
        break;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
        if (surface_ || overlay_) Invalidate();
        TControl::Dispatch(m);
        break;
    default: TControl::Dispatch(m); break;
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    // Only LParam 0 is handled here.
    if (m.Msg == WM_NEXTDLGCTL && m.LParam == 0) {
        // The focus moves on from the focused control of this window as a Tab key would:
        // WParam 0 to the next control, otherwise to the previous one.
        if (QWidget* f = Widget() ? Widget()->window()->focusWidget() : nullptr) {
            const bool forward = m.WParam == 0;
            // Posted rather than sent, so the focus moves after the current handler has returned.
            QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                                         forward ? Qt::NoModifier : Qt::ShiftModifier));
        }
        return;
    }
    // The eraser gets its canvas from WParam, as PaintAll passes it, and fills only the client
    // area so the border is left for WM_NCPAINT.
    if (m.Msg == WM_ERASEBKGND) {
        if (auto* canvas = TWMEraseBkgnd{m}.Canvas(); canvas && canvas->Target()) {
            const int b = BorderExtent();
            QPainter p(canvas->Target());
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRect(b, b, ClientWidth(), ClientHeight()), gdi::ColorToQColor(color_));
        }
        // Non-zero marks the background as erased.
        m.Result = 1;
        return;
    }
    TControl::DefaultHandler(m);
}

// Draws on the whole window, as the window canvas does. A 1-pixel border is a plain frame; the
// 2-pixel client edge is drawn as two sunken rings.
void TWinControl::PaintBorder(gdi::TCanvas& canvas) {
    QImage* img = canvas.Target();
    if (!img) return;
    const int w = Width(), h = Height();
    QPainter p(img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    auto col = [](gdi::TColor c) { return gdi::ColorToQColor(c); };
    // BorderExtent 1 comes from WS_BORDER, the plain frame.
    if (BorderExtent() == 1) {
        const QColor c = col(gdi::clWindowFrame);
        p.fillRect(0, 0, w, 1, c);
        p.fillRect(0, h - 1, w, 1, c);
        p.fillRect(0, 0, 1, h, c);
        p.fillRect(w - 1, 0, 1, h, c);
        return;
    }
    // A sunken edge: shadow above and left of the highlight, the dark shadow inside.
    p.fillRect(0, 0, w - 1, 1, col(gdi::clBtnShadow));
    p.fillRect(0, 0, 1, h - 1, col(gdi::clBtnShadow));
    p.fillRect(0, h - 1, w, 1, col(gdi::clBtnHighlight));
    p.fillRect(w - 1, 0, 1, h, col(gdi::clBtnHighlight));
    p.fillRect(1, 1, w - 3, 1, col(gdi::cl3DDkShadow));
    p.fillRect(1, 1, 1, h - 3, col(gdi::cl3DDkShadow));
    p.fillRect(1, h - 2, w - 2, 1, col(gdi::cl3DLight));
    p.fillRect(w - 2, 1, 1, h - 2, col(gdi::cl3DLight));
}

void TWinControl::SetFocus() {
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

bool TWinControl::CanFocus() const {
    return Showing() && Enabled() && Widget()->focusPolicy() != Qt::NoFocus;
}

// Without a tab stop, the widget still takes focus by click.
void TWinControl::SetTabStop(bool v) {
    tabStop_ = v;
    Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

// Posted to the control's own widget, so Qt's focus chain picks the next or previous control after
// the current handler.
void TWinControl::SelectNext(bool forward) {
    auto* ev = new QKeyEvent(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                             forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::postEvent(Widget(), ev);
}

void TWinControl::BoundsChanged() { Realign(); }

// Does nothing without aligned children. aligning_ keeps SetBounds of the children from starting
// another pass, and it is cleared also when a pass throws.
void TWinControl::Realign() {
    if (aligning_ || destroying_) return;
    bool any = false;
    for (TControl* c : controls_)
        if (c->align_ != alNone) any = true;
    if (!any) return;
    aligning_ = true;
    try {
        gdi::TRect rect = ClientRect();
        AlignControls(nullptr, rect);
    } catch (...) {
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

// Places aligned children in passes: top, bottom, left, right, client, each in controls_ order,
// shrinking the free rectangle as it goes. Example: client 200 by 100, an alTop child of height 20
// and an alLeft child of width 50 give 0,0,200,20 and 0,20,50,80, and an alClient child gets
// 50,20,150,80.
void TWinControl::AlignControls(TControl*, gdi::TRect& rect) {
    AdjustClientRect(rect);
    int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    auto place = [](TControl* c, int x, int y, int w, int h) {
        c->SetBounds(x, y, std::max(0, w), std::max(0, h));
    };
    // Hidden children are skipped and keep their bounds; sizes that would be negative become 0.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->align_ != pass || !c->visible_) continue;
            switch (pass) {
            // Top and bottom children keep their height and take the free width; left and right
            // ones keep their width and take the free height.
            case alTop: place(c, l, t, r - l, c->height_); t += c->height_; break;
            case alBottom: place(c, l, b - c->height_, r - l, c->height_); b -= c->height_; break;
            case alLeft: place(c, l, t, c->width_, b - t); l += c->width_; break;
            case alRight: place(c, r - c->width_, t, c->width_, b - t); r -= c->width_; break;
            case alClient: place(c, l, t, r - l, b - t); break;
            default: break;
            }
        }
    }
}

// key is passed by reference: a handler may change it, or set it to 0 to swallow the key.
void TWinControl::KeyDown(unsigned short& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(unsigned short& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(TKeyChar& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- Painted controls -----------------------------------------------------------------------

TGraphicControl::TGraphicControl(rtl::TComponent* owner) : TControl(owner, nullptr) {
    // Windowless controls get Click from a press and release within them, through MouseMessage.
    SetClickEvents(true);
    canvas_ = std::make_unique<gdi::TCanvas>();
    // Drawing through the canvas outside painting is shown at the parent's next paint.
    canvas_->OnChange = [this](rtl::TObject*) {
        if (TWinControl* p = Parent(); p && !destroying_) p->SurfaceOf().ShowLater();
    };
}

// The parent repaints the area before destroying_ is set, so what lay below the control shows
// again.
TGraphicControl::~TGraphicControl() {
    canvas_->OnChange = nullptr;
    InvalidateInParent();  // the parent shows what was below
    destroying_ = true;
}

// Gives a canvas that draws on the parent's surface in the control's own coordinates. Example:
// parent border 2 and control at left 10, top 5, 30 by 20 give origin (12, 7) and clip (12, 7, 30,
// 20), cut to the parent's client area.
gdi::TCanvas* TGraphicControl::Canvas() {
    TWinControl* p = Parent();
    // Without a parent the canvas has no target to draw on.
    if (!p) {
        canvas_->SetTarget(nullptr);
        return canvas_.get();
    }
    Surface& s = p->SurfaceOf();
    s.Validate();
    const int b = p->BorderExtent();
    // The surface is brought up to date first, so drawing outside painting lands on what the
    // window shows.
    if (canvas_->Target() != &s.image) canvas_->SetTarget(&s.image);
    canvas_->SetOrigin({b + Left(), b + Top()});
    const QRect mine(b + Left(), b + Top(), Width(), Height());
    canvas_->SetClipRegion(QRegion(mine & QRect(b, b, p->ClientWidth(), p->ClientHeight())));
    return canvas_.get();
}

// Runs f with a painter on the parent's surface, moved to the control's top left and clipped to
// its part of the client area, then schedules the result to be shown.
void TGraphicControl::DrawOnSurface(const std::function<void(QPainter&)>& f) {
    TWinControl* p = Parent();
    if (!p) return;
    Surface& s = p->SurfaceOf();
    s.Validate();
    const int b = p->BorderExtent();
    QPainter painter(&s.image);
    const QRect mine(b + Left(), b + Top(), Width(), Height());
    painter.setClipRect(mine & QRect(b, b, p->ClientWidth(), p->ClientHeight()));
    // The clip is set before translating, so it stays in surface coordinates.
    painter.translate(mine.topLeft());
    f(painter);
    painter.end();
    s.ShowLater();
}

void TGraphicControl::Invalidate() { InvalidateInParent(); }

void TGraphicControl::Repaint() { TControl::Repaint(); }

// WM_PAINT from the parent's PaintAll reaches Paint, after Canvas has been pointed at the surface.
void TGraphicControl::Dispatch(TMessage& m) {
    if (m.Msg == WM_PAINT) {
        Paint();
        return;
    }
    TControl::Dispatch(m);
}

void TGraphicControl::Paint() {
    if (OnPaint) OnPaint(this);
}

// Without a widget given, a plain QWidget is created for it.
TCustomControl::TCustomControl(rtl::TComponent* owner) : TCustomControl(owner, new Hooked<QWidget>) {}

// A self-drawn control paints its client area through WM_PAINT and its border through WM_NCPAINT,
// on a surface.
TCustomControl::TCustomControl(rtl::TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {
    SetSelfDrawn(true);
    SetClickEvents(true);
}

TCustomControl::~TCustomControl() { destroying_ = true; }

void TCustomControl::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---- Caret ----------------------------------------------------------------------------------
namespace {
// One caret for the whole process, as on the window system it follows. It belongs to a single
// window, is tracked through that window's life token, and starts hidden.
struct CaretState {
    TWinControl* owner = nullptr;
    std::weak_ptr<void> life;
    int width = 0, height = 0, x = 0, y = 0;
    // Each HideCaret adds one and each ShowCaret takes one away down to 0; the caret shows only at
    // 0. It starts at 1, hidden until the first ShowCaret.
    int hideCount = 1;
    // The blink phase the timer flips; the caret is drawn only in the on phase.
    bool phaseOn = true;
    bool blinkSet = false;
    unsigned blink = 0;
    QPointer<QTimer> timer;
    QImage shape;  // a bitmap caret's pixels; null for a solid caret
};

// Created on first use and kept for the process.
CaretState& Caret() {
    static CaretState c;
    return c;
}

// Null both without an owner and once the owner has been freed.
TWinControl* LiveCaretOwner() {
    CaretState& c = Caret();
    if (!c.owner || c.life.expired()) return nullptr;
    return c.owner;
}

// Repaints just the caret's rectangle, in client widget coordinates with the border added.
void UpdateCaretOwner() {
    if (TWinControl* o = LiveCaretOwner(); o && !o->Destroying()) {
        const int b = o->BorderExtent();
        const CaretState& c = Caret();
        o->ClientWidget()->update(QRect(b + c.x, b + c.y, c.width, c.height));
    }
}

// The timer is made once, owned by the application, and flips the phase on each tick.
void RestartBlink() {
    CaretState& c = Caret();
    if (!c.timer) {
        c.timer = new QTimer(QCoreApplication::instance());  // owned by the application
        QObject::connect(c.timer, &QTimer::timeout, [] {
            Caret().phaseOn = !Caret().phaseOn;
            UpdateCaretOwner();
        });
    }
    // Every restart begins in the on phase, so a moved or newly shown caret appears at once.
    c.phaseOn = true;
    const unsigned ms = GetCaretBlinkTime();
    // The timer runs only while a living owner shows the caret and the blink time is above 0;
    // otherwise it stops.
    if (LiveCaretOwner() && c.hideCount <= 0 && ms > 0) c.timer->start(static_cast<int>(ms));
    else c.timer->stop();
}
}  // namespace

// Compares the stored pointer only, whether or not the owner still lives.
bool detail::CaretOwnerIs(const TWinControl* c) { return Caret().owner == c; }

// XOR with white inverts the pixels under the caret. A bitmap caret XORs its own pixels there.
void detail::Surface::PaintCaret(TWinControl* c, QPainter& p) {
    if (LiveCaretOwner() != c || !CaretVisible()) return;
    const CaretState& s = Caret();
    const int b = c->BorderExtent();
    // The surface image itself is not changed, since the caret is painted only on the widget over
    // it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (!s.shape.isNull()) p.drawImage(QPoint(b + s.x, b + s.y), s.shape);
    else p.fillRect(QRect(b + s.x, b + s.y, s.width, s.height), Qt::white);
}

// Replaces any existing caret, also one of another window. Width and height are at least 1. The
// new caret stands at (0, 0), hidden until ShowCaret. False only without an owner.
bool CreateCaret(TWinControl* owner, int width, int height) {
    if (!owner) return false;
    EnsureQtApplication();
    DestroyCaret();
    CaretState& c = Caret();
    c.owner = owner;
    c.life = owner->LifeToken();
    c.width = std::max(1, width);
    c.height = std::max(1, height);
    c.shape = QImage();
    c.x = c.y = 0;
    c.hideCount = 1;
    RestartBlink();
    return true;
}

// The old rectangle is repainted before the owner is forgotten, so the caret disappears from the
// window.
bool DestroyCaret() {
    CaretState& c = Caret();
    if (!c.owner) return false;
    // Must come before the owner is cleared, since it needs the owner to find the widget.
    UpdateCaretOwner();
    c.owner = nullptr;
    c.life.reset();
    if (c.timer) c.timer->stop();
    return true;
}

// A null owner matches whichever window has the caret. Example: create (1), show (0): visible;
// hide twice (2), show once (1): still hidden.
bool ShowCaret(TWinControl* owner) {
    CaretState& c = Caret();
    if (!LiveCaretOwner() || (owner && owner != c.owner)) return false;
    // The count never goes below 0, so extra shows do not cancel later hides.
    if (c.hideCount > 0) --c.hideCount;
    RestartBlink();
    UpdateCaretOwner();
    return true;
}

// Fails, like ShowCaret, without a living owner or for another window.
bool HideCaret(TWinControl* owner) {
    CaretState& c = Caret();
    if (!LiveCaretOwner() || (owner && owner != c.owner)) return false;
    ++c.hideCount;
    RestartBlink();
    UpdateCaretOwner();
    return true;
}

// The old rectangle is repainted before the move and the new one after, so the caret leaves no
// trace.
bool SetCaretPos(int x, int y) {
    CaretState& c = Caret();
    if (!LiveCaretOwner()) return false;
    UpdateCaretOwner();
    c.x = x;
    c.y = y;
    RestartBlink();
    UpdateCaretOwner();
    return true;
}

gdi::TPoint GetCaretPos() { return {Caret().x, Caret().y}; }

// A null or empty bitmap falls back to a solid caret of the given size.
bool CreateCaret(TWinControl* owner, const gdi::TBitmap* bitmap, int width, int height) {
    if (!bitmap || bitmap->Empty()) return CreateCaret(owner, width, height);
    if (!CreateCaret(owner, bitmap->Width(), bitmap->Height())) return false;
    // RGB32 gives the XOR in PaintCaret opaque pixels to combine with.
    Caret().shape = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    return true;
}

TWinControl* GetCaretOwner() { return LiveCaretOwner(); }

gdi::TSize GetCaretSize() {
    const CaretState& c = Caret();
    if (!LiveCaretOwner()) return {0, 0};
    return {c.width, c.height};
}

// Qt's flash time is a full on-off cycle, so each phase lasts half of it. Example: 1000 ms gives
// 500. A time of 0 or below gives 0, no blinking. The value is read once, unless SetCaretBlinkTime
// sets it.
unsigned GetCaretBlinkTime() {
    CaretState& c = Caret();
    if (!c.blinkSet) {
        EnsureQtApplication();
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        // Integer division: an odd flash time loses half a millisecond.
        c.blink = flash > 0 ? static_cast<unsigned>(flash / 2) : 0;
        c.blinkSet = true;
    }
    return c.blink;
}

// 0 stops the blinking and leaves the caret on.
void SetCaretBlinkTime(unsigned ms) {
    CaretState& c = Caret();
    c.blink = ms;
    c.blinkSet = true;
    if (LiveCaretOwner()) RestartBlink();
}

// Visible only when a living owner has the caret shown and it is in its on phase.
bool CaretVisible() {
    const CaretState& c = Caret();
    return LiveCaretOwner() && c.hideCount <= 0 && c.phaseOn;
}

// ---- Screen ---------------------------------------------------------------------------------

namespace {

// Counts of the living TWaitCursor scopes of each kind; shown records which cursor is currently
// the override.
struct WaitCursors {
    int hourGlass = 0, appStart = 0;
    TCursor shown = crDefault;  // the application's one override cursor
};
WaitCursors& Waits() {
    static WaitCursors w;
    return w;
}

// The screen cursor, else the wait cursor of the living scopes, as the one override cursor.
void ShowScreenCursor() {
    // Only one override cursor is ever pushed. It is set when none is shown, changed when one is,
    // and restored on the way back to the default, so Qt's override stack never grows past one.
    WaitCursors& w = Waits();
    TCursor wanted = Screen()->Cursor();
    // The screen's own cursor wins; then the hourglass comes before the app-start cursor.
    if (wanted == crDefault) wanted = w.hourGlass > 0 ? crHourGlass : w.appStart > 0 ? crAppStart : crDefault;
    if (wanted == w.shown) return;
    EnsureQtApplication();
    // Unchanged wishes return above, so set and restore always come in pairs.
    if (wanted == crDefault) QGuiApplication::restoreOverrideCursor();
    else if (w.shown == crDefault) QGuiApplication::setOverrideCursor(QCursor(CursorShapeOf(wanted)));
    else QGuiApplication::changeOverrideCursor(QCursor(CursorShapeOf(wanted)));
    w.shown = wanted;
}

}  // namespace

void TScreen::SetCursor(TCursor c) {
    cursor_ = c;
    ShowScreenCursor();
}

// Any kind but crAppStart counts as the hourglass.
TWaitCursor::TWaitCursor(TCursor Kind) : hourGlass_(Kind != crAppStart) {
    ++(hourGlass_ ? Waits().hourGlass : Waits().appStart);
    ShowScreenCursor();
}

TWaitCursor::~TWaitCursor() {
    --(hourGlass_ ? Waits().hourGlass : Waits().appStart);
    ShowScreenCursor();
}

namespace {

// The longest the hourglass waits for a paint, in milliseconds.
constexpr int kPaintWaitLimitMs = 3000;

// The hourglass until its window's next paint has been done (all of the window is painted in one
// pass, so the cursor goes once control is back in the event loop), or it is hidden, or the time
// limit has passed (a window that is never painted, minimised or on no screen, leaves no
// hourglass over an idle program).
class PaintWait : public QObject {
public:
    // A child of the window, so it goes with the window. The application-wide filter also sees
    // paint events of the window's child widgets.
    explicit PaintWait(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
        // A timer of its own, gone with the wait (a single-shot timer of Qt's would outlive it).
        limit_.setSingleShot(true);
        connect(&limit_, &QTimer::timeout, this, [this] { End(); });
        limit_.start(kPaintWaitLimitMs);
    }
    ~PaintWait() override { qApp->removeEventFilter(this); }

protected:
    // After End, wait_ is empty and events are ignored until deletion. The first paint in the
    // window schedules End with a zero-time timer, so the cursor stays until the current paint
    // pass is done. Hiding the window ends the wait at once.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!wait_ || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget->window() == window_ && !ending_) {
            ending_ = true;
            // ending_ keeps later paint events of the same pass from scheduling End again.
            QTimer::singleShot(0, this, [this] { End(); });
        } else if (event->type() == QEvent::Hide && widget == window_) {
            End();
        }
        return false;
    }

private:
    // Resetting wait_ destroys the TWaitCursor, which drops its count and updates the cursor.
    // deleteLater keeps the object alive while the filter or timer that called End is still
    // running.
    void End() {
        wait_.reset();
        deleteLater();
    }
    QWidget* window_;
    QTimer limit_;
    // Constructed in place, so the hourglass counts from the moment the wait starts.
    std::optional<TWaitCursor> wait_{std::in_place};
    bool ending_ = false;
};

}  // namespace

// Waits on the top-level window; the PaintWait deletes itself when done.
void WaitUntilPainted(QWidget* Window) {
    if (!Window) return;
    EnsureQtApplication();
    new PaintWait(Window->window());
}

// First handles pending events other than user input, so queued paints run. Then, on X11 only, it
// waits up to 40 ms in 2 ms steps for an expose event and handles what follows. Other platforms
// return after the first pass.
void RepaintUncovered() {
    EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Other platforms skip the waiting loop.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // The window system reports the uncovered part as exposed; painting it is done at once.
    struct ExposeSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Expose) seen = true;
            return false;
        }
    } filter;
    qApp->installEventFilter(&filter);
    QElapsedTimer waited;
    waited.start();
    while (!filter.seen && waited.elapsed() < 40) {
        QThread::msleep(2);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    qApp->removeEventFilter(&filter);
}

// The primary screen's width in pixels, or 0 when Qt reports no screen.
int TScreen::Width() const {
    EnsureQtApplication();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    EnsureQtApplication();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

// The available geometry leaves out panels and task bars; with no screen the rectangle is empty.
gdi::TRect TScreen::WorkAreaRect() const {
    EnsureQtApplication();
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QRect g = s->availableGeometry();
    return gdi::Bounds(g.x(), g.y(), g.width(), g.height());
}

// One screen object for the process, created on first use.
TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

}  // namespace gui
