// Standard controls over Qt widgets.
#include "platform/gui/StdCtrls.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <functional>

#include "platform/gui/Forms.h"
#include "platform/gui/QtSupport.h"

namespace gui {

using namespace detail;

namespace {
[[noreturn]] void ListIndexError(int index) {
    throw rtl::EStringListError(rtl::Format(rtl::msg::ListIndexError, index));
}
// Maps the alignment to Qt's horizontal flag; taLeftJustify and any value not listed fall to
// AlignLeft.
Qt::Alignment HorizontalAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
}  // namespace

// ---- TLabel -------------------------------------------------------------------------------------

TLabel::TLabel(rtl::TComponent* owner) : TGraphicControl(owner) {
    // AdjustSize runs after the default bounds so an auto-sized label shrinks at once to its text;
    // it does nothing while AutoSize is off.
    SetBounds(0, 0, 65, 13);
    AdjustSize();
}

// display_ is what Paint and AdjustSize read: the caption without its accelerator marks and with
// every line break as LF. For example "&Name\r\nSize" becomes "Name\nSize", which AdjustSize
// measures as two lines.
void TLabel::TextChanged() {
    QString t = StripAccel(caption_);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    display_ = t.toStdString();
    AdjustSize();
    Invalidate();
}

// Only records that Color was set; Paint fills the background only from then on, so a label whose
// colour was never set leaves its parent's background showing.
void TLabel::ApplyColor() { colorSet_ = true; }

void TLabel::ApplyFont() {
    AdjustSize();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment a) {
    alignment_ = a;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
    layout_ = l;
    Invalidate();
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustSize();
}

void TLabel::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustSize();
    Invalidate();
}

// The text as a plain label draws it: the cell filled with Color unless transparent (or Color
// was never set), the text in the font's colour, aligned in the control.
void TLabel::Paint() {
    // Both conditions are needed for a fill: a transparent label never fills, and neither does one
    // whose Color was never set.
    const bool fill = colorSet_ && !transparent_;
    DrawOnSurface([&](QPainter& p) {
        if (fill) p.fillRect(QRect(0, 0, Width(), Height()), gdi::ColorToQColor(Color()));
        if (display_.empty()) return;
        // tlCenter and tlBottom map to their Qt flags; any other layout draws from the top.
        const Qt::Alignment v = layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
        // The text always runs left to right, whatever the application's layout direction is.
        int flags = static_cast<int>(HorizontalAlignment(alignment_) | v) | Qt::TextForceLeftToRight;
        if (wordWrap_) flags |= Qt::TextWordWrap;
        p.setFont(gdi::FontToQFont(font_));
        p.setPen(gdi::ColorToQColor(font_.Color()));
        p.drawText(QRect(0, 0, Width(), Height()), flags, QS(display_));
    });
    TGraphicControl::Paint();
}

// Grows or shrinks the label to its text. Without word wrap the width is the widest line and the
// height is one font height per line. With word wrap the width stays and only the height follows
// the wrapped text.
void TLabel::AdjustSize() {
    if (!autoSize_) return;
    QString t = QS(display_);
    // An empty text is measured as one space, so an empty label keeps the width of a space and the
    // height of one line.
    if (t.isEmpty()) t = QStringLiteral(" ");
    const QFontMetrics fm(gdi::FontToQFont(font_));
    int w = 0, h = 0;
    if (wordWrap_) {
        w = Width();
        // The rectangle is very tall so the bounding box is never cut off at the bottom, and at
        // least 1 wide so a zero-width label still measures.
        h = fm.boundingRect(QRect(0, 0, std::max(1, w), 1 << 20), Qt::TextWordWrap, t).height();
    } else {
        const QStringList lines = t.split(QChar('\n'));
        for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
        h = fm.height() * static_cast<int>(lines.size());
    }
    int left = Left();
    // Without wrap the edge facing the alignment stays fixed. For example, with Left 100, Width 65
    // and a new width of 40, right-justified gives left 125, so the right edge stays at 165, and
    // centered gives 100 + 25/2 = 112.
    if (!wordWrap_) {
        if (alignment_ == taRightJustify) left = Left() + Width() - w;
        else if (alignment_ == taCenter) left = Left() + (Width() - w) / 2;
    }
    SetBounds(left, Top(), w, h);
}

// ---- TGroupBox ----------------------------------------------------------------------------------

namespace {
// The group box widget keeps the title, font and state the style's group-box drawing reads.
class GroupBoxWidget : public Hooked<QGroupBox> {
public:
    // Exposes the protected initStyleOption, so Paint can draw with the title, font and state the
    // widget currently holds.
    void StyleOption(QStyleOptionGroupBox* option) const { initStyleOption(option); }
};
}  // namespace

TGroupBox::TGroupBox(rtl::TComponent* owner) : TCustomControl(owner, new GroupBoxWidget) {
    // The group box never takes focus; it only frames its children.
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

// Draws the frame and title through the widget's style into the canvas target, not onto the
// widget. Without a target it draws nothing. The canvas clip region and origin place the drawing
// where the canvas is currently painting.
void TGroupBox::Paint() {
    gdi::TCanvas* c = Canvas();
    QImage* target = c->Target();
    if (!target) return;
    auto* w = static_cast<GroupBoxWidget*>(Widget());
    QStyleOptionGroupBox option;
    w->StyleOption(&option);
    option.rect = QRect(0, 0, ClientWidth(), ClientHeight());
    QPainter p(target);
    // As a widget's own painter does: the style scales the frame's pieces smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRegion(c->ClipRegion());
    p.translate(c->Origin().X, c->Origin().Y);
    w->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, w);
}

void TGroupBox::TextChanged() {
    // The title is kept in the widget because Paint reads it from there through the style option.
    static_cast<QGroupBox*>(Widget())->setTitle(QS(caption_));
    Invalidate();
}

// ---- TButton ------------------------------------------------------------------------------------

TButton::TButton(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QPushButton>) {
    // autoDefault is off, so focus alone does not make the button the default button; only
    // SetDefault does.
    colorRole_ = QPalette::Button;
    auto* b = static_cast<QPushButton*>(Widget());
    b->setAutoDefault(false);
    // A user click goes through InvokeHandler to Click. While the control is being destroyed,
    // clicks are dropped.
    QObject::connect(b, &QPushButton::clicked, [this] {
        if (!Destroying()) InvokeHandler(this, [this] { Click(); });
    });
    SetBounds(0, 0, 75, 25);
}

// A button with a ModalResult sets it on its form before the base Click runs, so a modal loop sees
// the result once the handlers return.
void TButton::Click() {
    if (modalResult_ != mrNone)
        if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
    TWinControl::Click();
}

void TButton::SetDefault(bool v) {
    default_ = v;
    static_cast<QPushButton*>(Widget())->setDefault(v);
}

void TButton::TextChanged() { static_cast<QPushButton*>(Widget())->setText(QS(caption_)); }

// ---- TCheckBox ----------------------------------------------------------------------------------

TCheckBox::TCheckBox(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QCheckBox>) {
    // state_ is read from the widget before Click, so an OnClick handler already sees the new
    // state.
    auto* b = static_cast<QCheckBox*>(Widget());
    QObject::connect(b, &QCheckBox::clicked, [this, b] {
        if (Destroying()) return;
        state_ = b->checkState() == Qt::Checked ? cbChecked
                 : b->checkState() == Qt::PartiallyChecked ? cbGrayed
                                                           : cbUnchecked;
        InvokeHandler(this, [this] { Click(); });
    });
    SetBounds(0, 0, 97, 17);
}

// Setting the current state again does nothing and fires no Click. Any other state fires Click as
// a user click does. Once the widget is tristate it stays tristate, so a later cbGrayed can still
// be shown.
void TCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    auto* b = static_cast<QCheckBox*>(Widget());
    b->setTristate(s == cbGrayed || b->isTristate());
    b->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    Click();
}

void TCheckBox::TextChanged() { static_cast<QCheckBox*>(Widget())->setText(QS(caption_)); }

// ---- TCustomEdit --------------------------------------------------------------------------------

namespace {
// MaxLength limits what the user types or pastes, counted in characters (code points); text
// set in code is not cut, as on the original platform.
class LengthValidator : public QValidator {
public:
    // max of 0 or less means no limit. Characters are counted by skipping low surrogates, so "a"
    // followed by one emoji is three QChars but counts as 2.
    explicit LengthValidator(QObject* parent) : QValidator(parent) {}
    int max = 0;
    State validate(QString& input, int&) const override {
        if (max <= 0) return Acceptable;
        int n = 0;
        for (QChar c : input)
            if (!c.isLowSurrogate()) ++n;
        return n > max ? Invalid : Acceptable;
    }
};
}  // namespace

// The widget's own cap of 32767 bounds the text when MaxLength is 0. The validator is parented to
// the edit, so it lives and dies with the widget.
TCustomEdit::TCustomEdit(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QLineEdit>) {
    color_ = gdi::clWindow;
    colorRole_ = QPalette::Base;
    auto* e = static_cast<QLineEdit*>(Widget());
    e->setMaxLength(32767);
    e->setValidator(new LengthValidator(e));
    // Every text change, from typing or from code, reaches Change through InvokeHandler unless the
    // control is being destroyed.
    QObject::connect(e, &QLineEdit::textChanged, [this] {
        if (!Destroying()) InvokeHandler(this, [this] { Change(); });
    });
    SetBounds(0, 0, 121, 21);
}

// Setting destroying_ first makes the textChanged connection drop the signals the widget may still
// send while it is torn down.
TCustomEdit::~TCustomEdit() { destroying_ = true; }

static QLineEdit* LineEdit(const TCustomEdit* e) { return static_cast<QLineEdit*>(e->Widget()); }

std::string TCustomEdit::GetTextValue() const { return SS(LineEdit(this)->text()); }

// A read-only edit shows a value: its caret goes to the start, so a text wider than the edit
// shows its beginning and is clipped at the far edge (Qt would scroll to the end and cut off the
// leading digits of a number). An editable one keeps the caret at the end for typing on.
void TCustomEdit::SetTextValue(const std::string& s) {
    QLineEdit* e = LineEdit(this);
    e->setText(QS(s));
    if (e->isReadOnly()) e->setCursorPosition(0);
}

void TCustomEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    LineEdit(this)->setReadOnly(v);
}

void TCustomEdit::SetMaxLength(int n) {
    // A negative length is stored as 0, which the validator reads as no limit.
    maxLength_ = std::max(0, n);
    // validator() hands back a const pointer, but the object is the LengthValidator installed in
    // the constructor, so casting to it is how its max is reached.
    auto* v = const_cast<LengthValidator*>(static_cast<const LengthValidator*>(LineEdit(this)->validator()));
    v->max = maxLength_;
}

void TCustomEdit::SetAlignment(TAlignment a) {
    alignment_ = a;
    LineEdit(this)->setAlignment(HorizontalAlignment(a) | Qt::AlignVCenter);
}

void TCustomEdit::SetPasswordChar(char c) {
    passwordChar_ = c;
    LineEdit(this)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TCustomEdit::SelectAll() { LineEdit(this)->selectAll(); }

// With a selection this is its start; without one it is the caret position.
int TCustomEdit::SelStart() const {
    const QLineEdit* e = LineEdit(this);
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

// A negative start is clamped to 0.
void TCustomEdit::SetSelStart(int start) { LineEdit(this)->setCursorPosition(std::max(0, start)); }

int TCustomEdit::SelLength() const { return static_cast<int>(LineEdit(this)->selectedText().size()); }

// Selects length characters from SelStart; a negative length is clamped to 0.
void TCustomEdit::SetSelLength(int length) {
    QLineEdit* e = LineEdit(this);
    e->setSelection(SelStart(), std::max(0, length));
}

std::string TCustomEdit::SelText() const { return SS(LineEdit(this)->selectedText()); }

bool TCustomEdit::Modified() const { return LineEdit(this)->isModified(); }

void TCustomEdit::SetModified(bool v) { LineEdit(this)->setModified(v); }

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    // Entering by keyboard selects the whole text. Entering with the left button held leaves the
    // caret where the click put it.
    if (AutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) SelectAll();
    TWinControl::DoEnter();
}

// ---- TMemo --------------------------------------------------------------------------------------

// The lines of a memo, read from and written to its document. A trailing empty block is not
// a line (the text "a" CR LF has one line).
//
// Lines added at the end are collected and put into the document together once per turn of the
// event loop, in one edit: the layout, the scroll bars and the scroll to the last line then cost
// once per turn however many lines come and however many the memo holds. Every read and every
// other change puts the collected lines in first, so the lines are always all there to read.
// OnChange still runs for each added line when it is added.
class MemoStrings : public rtl::TStrings {
public:
    // changed_ is the memo's change callback. Add calls it for each added line, because the
    // batched insertion itself is kept from reporting changes.
    MemoStrings(QPlainTextEdit* edit, std::function<void()> changed) : edit_(edit), changed_(std::move(changed)) {}

    // Counts the collected lines without putting them in, so Add can return the new index cheaply.
    int Count() const override { return DocumentCount() + static_cast<int>(pending_.size()); }
    std::string Get(int index) const override {
        Flush();
        if (index < 0 || index >= Count()) ListIndexError(index);
        return SS(edit_->document()->findBlockByNumber(index).text());
    }
    // Replaces the whole text of the block, keeping its separator, so the line count stays the
    // same.
    void Put(int index, const std::string& s) override {
        Flush();
        if (index < 0 || index >= Count()) ListIndexError(index);
        QTextCursor c(edit_->document()->findBlockByNumber(index));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(DisplayText(s));
    }
    // An index equal to Count appends. Before an existing block, the text plus LF goes in at the
    // block's start and the cursor steps back to the new line. For example, with "a\n" (blocks "a"
    // and an empty one), Insert(1,"b") writes "b\n" into the empty block. Only when the last block
    // holds text does the line go after it, led by LF.
    void Insert(int index, const std::string& s) override {
        Flush();
        const int count = Count();
        if (index < 0 || index > count) ListIndexError(index);
        QTextDocument* d = edit_->document();
        QTextCursor c(d);
        if (index < d->blockCount()) {
            c = QTextCursor(d->findBlockByNumber(index));
            c.insertText(DisplayText(s) + QChar('\n'));
            c.movePosition(QTextCursor::PreviousBlock);
        } else {
            c.movePosition(QTextCursor::End);
            c.insertText(QChar('\n') + DisplayText(s));
            c.movePosition(QTextCursor::StartOfBlock);
        }
        // The caret moves to the new line and the memo scrolls to it.
        ShowLine(c);
    }
    // A line with a block after it is removed together with its separator. The last line with text
    // is removed from the end of the line before it, so the separator before it goes too. For
    // example, "a\nb" with index 1 removes "\nb". A sole line clears the document.
    void Delete(int index) override {
        Flush();
        if (index < 0 || index >= Count()) ListIndexError(index);
        QTextDocument* d = edit_->document();
        const QTextBlock b = d->findBlockByNumber(index);
        QTextCursor c(b);
        const QTextBlock next = b.next();
        if (next.isValid()) {
            c.setPosition(next.position(), QTextCursor::KeepAnchor);
        } else if (b.previous().isValid()) {
            c.setPosition(b.previous().position() + b.previous().length() - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }
    void Clear() override {
        // The collected lines are dropped first, so the queued Flush finds nothing to add to the
        // cleared memo.
        pending_.clear();
        edit_->clear();
    }
    int Add(const std::string& s) override {
        const int index = Count();
        // Only the first line of a batch queues a flush. It is queued on flushContext_, so a memo
        // destroyed before the next turn of the event loop drops the call instead of running it on
        // freed lines.
        if (pending_.empty())
            QMetaObject::invokeMethod(&flushContext_, [this] { Flush(); }, Qt::QueuedConnection);
        pending_.push_back(DisplayText(s));
        if (changed_) changed_();
        return index;
    }

    // Puts the collected lines into the document: appended after the last line, the caret on
    // the last of them and the memo scrolled to it, as one line added alone leaves it.
    void Flush() const {
        // Swapping empties pending_ before the insertion, so any read during it (for example from
        // a change handler) does not insert the same lines twice.
        if (pending_.empty()) return;
        QStringList lines;
        lines.swap(pending_);
        QTextDocument* d = edit_->document();
        QTextCursor c(d);
        c.movePosition(QTextCursor::End);
        // An empty last block takes the lines, and a new empty block follows them; after a
        // last line of text they start a new block.
        const bool intoEmptyBlock = DocumentCount() < d->blockCount();
        const QString text = intoEmptyBlock ? lines.join(QChar('\n')) + QChar('\n') : QChar('\n') + lines.join(QChar('\n'));
        // While the insertion runs, the textChanged connection skips Change, because OnChange
        // already ran once per line in Add.
        flushing_ = true;
        // One edit block keeps the whole batch a single document change.
        c.beginEditBlock();
        c.insertText(text);
        c.endEditBlock();
        flushing_ = false;
        c.movePosition(intoEmptyBlock ? QTextCursor::PreviousBlock : QTextCursor::StartOfBlock);
        // The caret moves to the last new line and the memo scrolls to it.
        ShowLine(c);
    }
    // Forgets the collected lines (the whole text is replaced).
    void Discard() { pending_.clear(); }
    // The document changes because collected lines go in; their OnChange has run.
    bool Flushing() const { return flushing_; }

private:
    // Puts the caret at the start of its line and scrolls the memo to show the line, all of a
    // line that wraps (its start first where it is taller than the memo).
    void ShowLine(const QTextCursor& c) const {
        // Scrolls first to the end of the line and then to its start. A wrapped line is shown
        // whole where it fits, and its start wins where it is taller than the memo.
        QTextCursor end = c;
        end.movePosition(QTextCursor::EndOfBlock);
        edit_->setTextCursor(end);
        edit_->ensureCursorVisible();
        edit_->setTextCursor(c);
        edit_->ensureCursorVisible();
    }
    int DocumentCount() const {
        const QTextDocument* d = edit_->document();
        int n = d->blockCount();
        // An empty block's length is 1, for its separator alone, so an empty last block is not
        // counted as a line.
        if (n > 0 && d->lastBlock().length() <= 1) --n;  // length counts the block separator
        return n;
    }

    QPlainTextEdit* edit_;
    std::function<void()> changed_;
    mutable QStringList pending_;
    mutable bool flushing_ = false;
    // Owns the queued flush: it is dropped with the lines.
    QObject flushContext_;
};

TMemo::TMemo(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QPlainTextEdit>) {
    color_ = gdi::clWindow;
    colorRole_ = QPalette::Base;
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    // Mouse tracking on the viewport lets moves without a pressed button reach the control.
    e->viewport()->setMouseTracking(true);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Undo is off, so neither typing nor text set in code builds up undo history.
    e->setUndoRedoEnabled(false);
    auto changed = [this] {
        if (!Destroying()) InvokeHandler(this, [this] { Change(); });
    };
    // lines_ owns the MemoStrings. The raw pointer captured below stays valid because the
    // connection belongs to the memo's own widget.
    auto lines = std::make_unique<MemoStrings>(e, changed);
    MemoStrings* l = lines.get();
    lines_ = std::move(lines);
    QObject::connect(e, &QPlainTextEdit::textChanged, [l, changed] {
        if (!l->Flushing()) changed();
    });
    // The memo starts with no scroll bars; the policies set there are always on or always off,
    // never as needed.
    SetScrollBars(ssNone);
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() { destroying_ = true; }

static QPlainTextEdit* PlainEdit(const TMemo* m) { return static_cast<QPlainTextEdit*>(m->Widget()); }

void TMemo::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    QPlainTextEdit* e = PlainEdit(this);
    const bool h = s == ssHorizontal || s == ssBoth;
    const bool v = s == ssVertical || s == ssBoth;
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetReadOnly(bool v) {
    readOnly_ = v;
    PlainEdit(this)->setReadOnly(v);
}

void TMemo::SetWordWrap(bool v) {
    wordWrap_ = v;
    PlainEdit(this)->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::Clear() { lines_->Clear(); }

std::string TMemo::GetTextValue() const {
    // The collected lines are put in first, then LF is written as CR LF. For example, "a\nb" reads
    // as "a\r\nb".
    static_cast<const MemoStrings*>(lines_.get())->Flush();
    QString t = PlainEdit(this)->toPlainText();
    t.replace(QChar('\n'), QStringLiteral("\r\n"));
    return SS(t);
}

void TMemo::SetTextValue(const std::string& s) {
    // The collected lines are dropped before the whole text is replaced; otherwise the queued
    // flush would append them after the new text.
    static_cast<MemoStrings*>(lines_.get())->Discard();
    PlainEdit(this)->setPlainText(DisplayText(s));
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

// ---- TComboBox ----------------------------------------------------------------------------------

static QComboBox* Combo(const TComboBox* c) { return static_cast<QComboBox*>(c->Widget()); }

// The items of a combo box, kept in the widget. Changing them in code leaves the selection
// where it was (or none) and the edit text as it was.
class ComboStrings : public rtl::TStrings {
public:
    explicit ComboStrings(QComboBox* box) : box_(box) {}

    int Count() const override { return box_->count(); }
    std::string Get(int index) const override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        return SS(box_->itemText(index));
    }
    void Put(int index, const std::string& s) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        // Keep puts back the edit text the item change could have altered in an editable combo.
        const Keep keep(box_);
        box_->setItemText(index, QS(s));
    }
    void Insert(int index, const std::string& s) override {
        if (index < 0 || index > Count()) ListIndexError(index);
        const Keep keep(box_);
        const int current = box_->currentIndex();
        box_->insertItem(index, QS(s));
        // Qt makes the first item current when it is inserted into a box that had none current;
        // resetting keeps "no selection" as it was.
        if (current < 0) box_->setCurrentIndex(-1);
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        const Keep keep(box_);
        const int current = box_->currentIndex();
        box_->removeItem(index);
        // Removing the current item would let Qt choose another item; this leaves the box with no
        // selection instead.
        if (current == index) box_->setCurrentIndex(-1);
    }
    void Clear() override {
        box_->clear();
        // The typed text of an editable combo is cleared along with the items.
        if (box_->isEditable()) box_->clearEditText();
    }
    rtl::TObject* Objects(int index) const override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        // The object pointer is stored as a number under UserRole. The box keeps the pointer only
        // and never deletes the object.
        return reinterpret_cast<rtl::TObject*>(box_->itemData(index, Qt::UserRole).value<quintptr>());
    }
    void PutObject(int index, rtl::TObject* object) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        box_->setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(object)), Qt::UserRole);
    }
    void InsertObject(int index, const std::string& s, rtl::TObject* object) override {
        Insert(index, s);
        PutObject(index, object);
    }
    int AddObject(const std::string& s, rtl::TObject* object) override {
        const int index = Add(s);
        // PutObject uses the index Add returned, so in a sorted box the object lands on the item's
        // sorted position.
        PutObject(index, object);
        return index;
    }
    int Add(const std::string& s) override {
        int index = Count();
        // In a sorted box the scan passes every item that compares less or equal, so a new item
        // goes after its equals. For example, items "a" and "c" with "b" added give index 1.
        if (owner_ && owner_->Sorted()) {
            index = 0;
            while (index < Count() && rtl::CompareText(Get(index), s) <= 0) ++index;
        }
        Insert(index, s);
        return index;
    }
    // Set by the combo box, so Add can read whether the box is sorted.
    TComboBox* owner_ = nullptr;

private:
    // Restores the edit text of an editable combo after an item change.
    struct Keep {
        // The text is captured only for editable boxes; for the others the destructor does
        // nothing.
        explicit Keep(QComboBox* b) : box(b), text(b->isEditable() ? b->currentText() : QString()) {}
        ~Keep() {
            if (box->isEditable() && box->currentText() != text) box->setEditText(text);
        }
        QComboBox* box;
        QString text;
    };
    QComboBox* box_;
};

// Draws and measures the list items of the owner-drawn styles through the combo box.
class ComboItemDelegate : public QStyledItemDelegate {
public:
    ComboItemDelegate(TComboBox* combo, QObject* parent) : QStyledItemDelegate(parent), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Styles that are not owner-drawn, and a combo being destroyed, use Qt's own item drawing.
        if (!OwnerDrawn() || combo_->Destroying()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        if (r.isEmpty()) return;
        // Each item is drawn through the combo's canvas into its own white RGB32 image, which is
        // then copied into the list. The canvas target is reset afterwards, so the canvas never
        // keeps the address of this local image.
        QImage image(r.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        gdi::TCanvas& canvas = combo_->canvas_;
        canvas.SetTarget(&image);
        canvas.Font()->Assign(*combo_->Font());
        canvas.Brush()->SetColor(combo_->Color());
        // Qt's selected, focused and disabled states become the owner-draw flags DrawItem
        // receives.
        TOwnerDrawState state = 0;
        if (option.state & QStyle::State_Selected) state |= odSelected;
        if (option.state & QStyle::State_HasFocus) state |= odFocused;
        if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
        InvokeHandler(combo_, [&] { combo_->DrawItem(index.row(), gdi::Rect(0, 0, r.width(), r.height()), state); });
        canvas.SetTarget(nullptr);
        painter->drawImage(r.topLeft(), image);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!OwnerDrawn() || combo_->Destroying()) return size;
        // The item starts with ItemHeight, which MeasureItem or OnMeasureItem may change. Any
        // result is raised to at least 1 pixel.
        int height = combo_->ItemHeight();
        combo_->MeasureItem(index.row(), height);
        size.setHeight(std::max(1, height));
        return size;
    }

private:
    bool OwnerDrawn() const {
        return combo_->Style() == csOwnerDrawFixed || combo_->Style() == csOwnerDrawVariable;
    }
    TComboBox* combo_;
};

// Hands the mouse presses on the edit part to EditWndProc.
class ComboEditFilter : public QObject {
public:
    ComboEditFilter(TComboBox* combo, QObject* parent) : QObject(parent), combo_(combo) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && !combo_->Destroying() &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // lParam packs the press position as the y value in the high 16 bits and x in the low
            // ones. For example, (5,12) becomes 0x000C0005.
            TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((p.y() & 0xFFFF) << 16 | (p.x() & 0xFFFF)), 0};
            InvokeHandler(combo_, [&] { combo_->EditWndProc(m); });
        }
        // Returning the base result lets the edit still handle the press itself.
        return QObject::eventFilter(watched, e);
    }

private:
    TComboBox* combo_;
};

TComboBox::TComboBox(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QComboBox>) {
    color_ = gdi::clWindow;
    colorRole_ = QPalette::Base;
    QComboBox* box = Combo(this);
    // NoInsert keeps Return from adding the typed text to the items.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(8);
    auto strings = std::make_unique<ComboStrings>(box);
    strings->owner_ = this;
    items_ = std::move(strings);
    box->setItemDelegate(new ComboItemDelegate(this, box));
    // Only a choice by the user emits activated. It goes through Perform as CN_COMMAND with
    // CBN_SELCHANGE in the high word, which WndProc turns into Click and Change.
    QObject::connect(box, &QComboBox::activated, [this](int) {
        if (Destroying()) return;
        InvokeHandler(this, [this] { Perform(CN_COMMAND, WPARAM(CBN_SELCHANGE) << 16, 0); });
    });
    // A combo box that keeps a surface shows its look from there: a new item or text is drawn
    // into it again.
    QObject::connect(box, &QComboBox::currentIndexChanged, [this](int) {
        if (!Destroying()) Invalidate();
    });
    QObject::connect(box, &QComboBox::editTextChanged, [this](const QString&) {
        if (!Destroying()) Invalidate();
    });
    // The widget starts not editable, so csDropDown differs from it and SetStyle makes it editable
    // and hooks its edit.
    SetStyle(csDropDown);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() { destroying_ = true; }

void TComboBox::SetStyle(TComboBoxStyle s) {
    style_ = s;
    QComboBox* box = Combo(this);
    // csDropDown and csSimple are editable; the other styles are not. Only a change in editability
    // rebuilds the widget side, although style_ is stored every time.
    const bool editable = s == csDropDown || s == csSimple;
    if (box->isEditable() == editable) return;
    box->setEditable(editable);
    if (editable) {
        // With no completer, the typed text is never completed or replaced by an item.
        box->setCompleter(nullptr);
        HookEdit();
        // textEdited comes only from typing, not from setEditText, so text set in code does not
        // run Change here.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, [this] {
            if (Destroying()) return;
            SyncIndexToText();
            InvokeHandler(this, [this] { Change(); });
        });
    }
}

int TComboBox::ItemIndex() const {
    QComboBox* box = Combo(this);
    const int current = box->currentIndex();
    // Typed away from the chosen item, the box keeps its index (SyncIndexToText).
    if (current >= 0 && box->isEditable() && !rtl::SameText(SS(box->currentText()), SS(box->itemText(current))))
        return -1;
    return current;
}

void TComboBox::SetItemIndex(int index) {
    QComboBox* box = Combo(this);
    // Any index out of range means no selection, and an editable box then also loses its text.
    if (index < 0 || index >= box->count()) index = -1;
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable()) box->clearEditText();
}

int TComboBox::DropDownCount() const { return Combo(this)->maxVisibleItems(); }

// Fewer than one visible item is raised to one.
void TComboBox::SetDropDownCount(int n) { Combo(this)->setMaxVisibleItems(std::max(1, n)); }

void TComboBox::Clear() { items_->Clear(); }

void TComboBox::SyncIndexToText() {
    QComboBox* box = Combo(this);
    const QString text = box->currentText();
    const std::string s = SS(text);
    int match = -1;
    // Takes the first item matching the text with SameText.
    for (int i = 0; i < box->count(); ++i)
        if (rtl::SameText(SS(box->itemText(i)), s)) {
            match = i;
            break;
        }
    if (match == box->currentIndex()) return;
    if (!box->isEditable()) {
        box->setCurrentIndex(match);
        return;
    }
    // A text that is no item leaves the box's index alone: a new index sets the edit's text
    // anew, which would drop its undo steps. ItemIndex reads -1 for it.
    if (match < 0) return;
    // Making the match current writes the item's text into the edit (for example "Apple" over a
    // typed "apple"), so the typed text and the caret are put back afterwards.
    const int cursor = box->lineEdit()->cursorPosition();
    box->setCurrentIndex(match);
    if (box->currentText() != text) box->setEditText(text);
    box->lineEdit()->setCursorPosition(cursor);
}

std::string TComboBox::GetTextValue() const { return SS(Combo(this)->currentText()); }

void TComboBox::SetTextValue(const std::string& s) {
    QComboBox* box = Combo(this);
    if (box->isEditable()) {
        box->setEditText(QS(s));
        SyncIndexToText();
        return;
    }
    // A box that is not editable can only show items: a text that matches none leaves it with no
    // selection.
    int match = -1;
    for (int i = 0; i < box->count(); ++i)
        if (rtl::SameText(SS(box->itemText(i)), s)) {
            match = i;
            break;
        }
    box->setCurrentIndex(match);
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::HookEdit() {
    QLineEdit* edit = Combo(this)->lineEdit();
    if (!edit) return;
    // The filter is parented to the edit, so it goes with the edit when the style replaces it. A
    // MaxLength of 0 falls back to the 32767 cap.
    edit->installEventFilter(new ComboEditFilter(this, edit));
    edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TComboBox::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        // CN_COMMAND is handled here in full and never reaches the base WndProc.
        if ((message.WParam >> 16) == CBN_SELCHANGE) {
            Click();
            Change();
        }
        return;
    case CB_SETDROPPEDWIDTH:
        // A negative width is stored as 0. The width becomes the minimum width of the drop-down
        // list and is returned as the result.
        droppedWidth_ = std::max(0, int(message.WParam));
        Combo(this)->view()->setMinimumWidth(droppedWidth_);
        message.Result = droppedWidth_;
        return;
    case CB_GETDROPPEDWIDTH:
        // The reported width is never less than the control's own width.
        message.Result = std::max(droppedWidth_, Width());
        return;
    default: break;
    }
    TWinControl::WndProc(message);
    // Focus messages also go to EditWndProc for an editable box, after the base handling.
    if ((message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS) && Combo(this)->isEditable()) {
        TMessage m{message.Msg, message.WParam, message.LParam, 0};
        EditWndProc(m);
    }
}

void TComboBox::EditWndProc(TMessage&) {}

void TComboBox::DrawItem(int index, gdi::TRect rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    // Without an OnDrawItem handler, a selected item uses the highlight colours. The text is drawn
    // 2 pixels in from the left.
    if (state & odSelected) {
        canvas_.Brush()->SetColor(gdi::clHighlight);
        canvas_.Font()->SetColor(gdi::clHighlightText);
    }
    canvas_.FillRect(rect);
    if (index >= 0 && index < items_->Count()) canvas_.TextOut(rect.Left + 2, rect.Top, items_->Get(index));
}

void TComboBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TComboBox::SetSorted(bool v) {
    // Turning sorting off keeps the present order; only turning it on reorders the items.
    if (sorted_ == v) return;
    sorted_ = v;
    if (!v) return;
    QComboBox* box = Combo(this);
    const QString text = box->currentText();
    const int current = box->currentIndex();
    const QVariant currentData = current >= 0 ? box->itemData(current, Qt::UserRole) : QVariant();
    std::vector<std::pair<std::string, QVariant>> lines;
    for (int i = 0; i < box->count(); ++i) lines.emplace_back(SS(box->itemText(i)), box->itemData(i, Qt::UserRole));
    // The sort is stable, so items that compare equal keep their relative order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return rtl::CompareText(a.first, b.first) < 0; });
    // Signals are blocked while the items are rebuilt, so no change, index or redraw handlers see
    // the intermediate empty box.
    const QSignalBlocker block(box);
    box->clear();
    int newCurrent = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        box->addItem(QS(lines[i].first), lines[i].second);
        // The first item matching the old current item's text and object becomes current again.
        if (current >= 0 && newCurrent < 0 && QS(lines[i].first) == text && lines[i].second == currentData)
            newCurrent = int(i);
    }
    box->setCurrentIndex(newCurrent);
    // The rebuild changes the edit text, so the typed text is written back.
    if (box->isEditable()) box->setEditText(text);
}

void TComboBox::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    if (QLineEdit* edit = Combo(this)->lineEdit()) edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

int TComboBox::SelStart() const {
    QLineEdit* edit = Combo(this)->lineEdit();
    // With no line edit (a box that is not editable) there is no selection, so both start and
    // length read 0.
    if (!edit) return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TComboBox::SetSelStart(int start) {
    // The start is clamped to the text, from 0 to its length.
    if (QLineEdit* edit = Combo(this)->lineEdit()) edit->setCursorPosition(std::clamp(start, 0, int(edit->text().size())));
}

int TComboBox::SelLength() const {
    QLineEdit* edit = Combo(this)->lineEdit();
    return edit ? int(edit->selectedText().size()) : 0;
}

void TComboBox::SetSelLength(int length) {
    QLineEdit* edit = Combo(this)->lineEdit();
    if (!edit) return;
    const int start = SelStart();
    // The length is clamped to what is left after the start. For example, with "hello", start 3
    // and length 10, n is 2. An n of 0 only places the caret, which drops any selection.
    const int n = std::clamp(length, 0, int(edit->text().size()) - start);
    if (n == 0)
        edit->setCursorPosition(start);
    else
        edit->setSelection(start, n);
}

// Open means the popup's list view is visible.
bool TComboBox::DroppedDown() const { return Combo(this)->view()->isVisible(); }

void TComboBox::SetDroppedDown(bool v) {
    if (v == DroppedDown()) return;
    if (v) {
        // OnDropDown runs before the list opens, so the handler can still change the items.
        if (OnDropDown) OnDropDown(this);
        Combo(this)->showPopup();
    } else {
        Combo(this)->hidePopup();
    }
}

void TComboBox::SetItemHeight(int h) {
    // A height of 0 or less is ignored.
    if (h > 0) itemHeight_ = h;
}

// ---- TScrollBar ---------------------------------------------------------------------------------

static QScrollBar* Bar(const TScrollBar* s) { return static_cast<QScrollBar*>(s->Widget()); }

TScrollBar::TScrollBar(rtl::TComponent* owner) : TWinControl(owner, new Hooked<QScrollBar>) {
    QScrollBar* b = Bar(this);
    b->setOrientation(Qt::Horizontal);
    b->setRange(min_, max_);
    b->setValue(position_);
    b->setSingleStep(smallChange_);
    b->setPageStep(largeChange_);
    // Only moves by the user reach UserMoved; changes made in code set updating_ so the signal is
    // ignored.
    QObject::connect(b, &QScrollBar::valueChanged, [this](int v) {
        if (!updating_ && !Destroying()) UserMoved(v);
    });
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::SetKind(TScrollBarKind k) {
    if (k == kind_) return;
    kind_ = k;
    Bar(this)->setOrientation(k == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // Width and height are swapped, so a horizontal bar of 121x17 becomes a vertical one of
    // 17x121.
    SetBounds(Left(), Top(), Height(), Width());
}

void TScrollBar::SetParams(int position, int min, int max) {
    // A range with max below min throws before anything is changed.
    if (max < min) throw rtl::EInvalidOperation("Eigenschaftswert der Bildlaufleiste außerhalb des gültigen Bereichs");
    position = std::clamp(position, min, max);
    min_ = min;
    max_ = max;
    const bool changed = position != position_;
    position_ = position;
    updating_ = true;
    QScrollBar* b = Bar(this);
    // Qt's maximum is lowered by PageSize - 1, so at the far end the thumb covers max. For
    // example, min 0, max 100 and PageSize 10 give a Qt range of 0 to 91.
    b->setRange(min_, std::max(min_, max_ - std::max(0, pageSize_ - 1)));
    b->setValue(position_);
    updating_ = false;
    // Change is called directly, and only when the position really moved.
    if (changed) Change();
}

void TScrollBar::SetLargeChange(int v) {
    // Steps below 1 are raised to 1.
    largeChange_ = std::max(1, v);
    Bar(this)->setPageStep(largeChange_);
}

void TScrollBar::SetSmallChange(int v) {
    smallChange_ = std::max(1, v);
    Bar(this)->setSingleStep(smallChange_);
}

void TScrollBar::SetPageSize(int v) {
    pageSize_ = std::max(0, v);
    // While updating_ is set, a value Qt clamps to the new range does not reach UserMoved, so
    // position_ stays as it was.
    updating_ = true;
    Bar(this)->setRange(min_, std::max(min_, max_ - std::max(0, pageSize_ - 1)));
    updating_ = false;
}

void TScrollBar::UserMoved(int value) {
    // A value equal to the stored position fires no Change.
    if (value == position_) return;
    position_ = value;
    InvokeHandler(this, [this] { Change(); });
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

}  // namespace gui
