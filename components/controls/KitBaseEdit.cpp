/*
 * Implements a single-line text edit that the kit draws itself on top of a bevel panel. The text
 * is held as UTF-32, and the cursor and selection are 1-based positions into it. Keys, mouse,
 * clipboard and edit messages all arrive through WndProc. Edits from typing, deletion, the
 * clipboard, drag and drop, and undo all end in ReplaceSelectionChars, which widens the selection
 * over CR LF pairs, applies overwrite mode and the length limit, pushes an undo record and moves
 * the cursor. Cursor moves go through SetIntProp index 5, which calls UpdateSelection so that
 * Shift or extendSelection_ grows the selection from prevCursorPos_. While the edit has focus,
 * painting goes to an off-screen bitmap created in UpdateBuffer and freed when focus is lost.
 */
#include "components/controls/KitBaseEdit.h"

#include <algorithm>
#include <cstring>

#include "components/base/KitDrawText.h"
#include "components/base/KitXPStyles.h"
#include "components/base/kitapp.h"
#include "components/controls/KitTextCodec.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/OemCodePage.h"

namespace kit {

using namespace gdi;
using namespace gui;

namespace {

// A CR directly followed by LF counts as one line break for cursor steps, deletion and drop
// positions.
constexpr char32_t CR = U'\r';
constexpr char32_t LF = U'\n';

// Key-state bits of the application object.
constexpr std::uint8_t ksInsert = 1, ksShift = 2, ksCtrl = 4, ksAlt = 8;

// Undo records are created with new in ReplaceSelectionChars; this handler deletes one when a
// buffer frees an item.
void FreeUndoRecord(rtl::TObject*, void* Item) { delete static_cast<TKitUndoRecord*>(Item); }

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

TKitBaseEdit::TKitBaseEdit(rtl::TComponent* AOwner) : TKitCustomBevelPanel(AOwner) {
    // Removing csAcceptsControls keeps the panel base from taking child controls.
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    SetControlStyle(style);
    SetHeight(21);
    font3D_ = std::make_unique<TKit3DCaption>();
    // Changes to the 3D caption settings go through BackFXChange, which also raises OnChange.
    font3D_->OnChange = [this](rtl::TObject* s) { BackFXChange(s); };
    Bevel()->SetMode(bmWindows);
    caret_ = std::make_unique<TKitCaret>(this);
    caret_->SetSetting(1, 1);
    undoBuffer_ = std::make_unique<TKitDynLIFOBuffer>();
    // Both the undo and the redo buffer delete their records through the same handler.
    undoBuffer_->OnFreeItem = FreeUndoRecord;
    redoBuffer_ = std::make_unique<TKitDynLIFOBuffer>();
    redoBuffer_->OnFreeItem = FreeUndoRecord;
    SetCursor(crIBeam);
    SetColor(clWhite);
    SetTabStop(true);
}

TKitBaseEdit::~TKitBaseEdit() {
    // Once closing_ is set, WndProc passes every message straight to the base class while members
    // are torn down.
    closing_ = true;
    bufferBitmap_.reset();
    // The timer callback captures this, so the timer is removed before the edit's members go away.
    StopScrollTimer();
    // If the edit is destroyed during a text drag, the screen cursor saved when the drag began is
    // put back.
    if (textDragging_) Screen()->SetCursor(savedScreenCursor_);
    redoBuffer_.reset();
    undoBuffer_.reset();
    caret_.reset();
    // The handler captures this, so it is detached before the caption is freed.
    font3D_->OnChange = nullptr;
    font3D_.reset();
}

// ---- Text ------------------------------------------------------------------------------------

std::string TKitBaseEdit::Text() {
    // The UTF-8 string is built on every call, and the TextRead hook runs after the conversion.
    std::string s = KitUtf32ToUtf8(text_);
    TextRead();
    return s;
}

void TKitBaseEdit::SetText(const std::string& S) {
    std::u32string s = KitUtf8ToUtf32(S);
    // Setting identical text returns early, so the cursor, the selection and the TextReset hook
    // are left alone.
    if (s == text_) return;
    // The length is cut in code points; a maxLength_ of zero or less means no limit. With a limit
    // of 5, "abcdefg" is stored as "abcde".
    if (maxLength_ > 0 && static_cast<int>(s.size()) > maxLength_) s.resize(static_cast<std::size_t>(maxLength_));
    text_ = std::move(s);
    // The cursor goes to position 1 and the selection length to zero before TextReset runs.
    SetIntProp(5, 1);
    SetIntProp(2, 0);
    TextReset();
}

// Positions outside 1..TextLength give 0, so neighbour checks such as CharAt(p - 1) at p = 1 or
// CharAt(len + 1) are harmless.
char32_t TKitBaseEdit::CharAt(int I) const {
    if (I < 1 || I > TextLength()) return 0;
    return text_[static_cast<std::size_t>(I - 1)];
}

std::string TKitBaseEdit::GetSelText() const {
    const int len = TextLength();
    // The selection is clamped to the text before it is cut out. With text "abc", selStart_ 3 and
    // selLength_ 5, s is 3 and n is min(5, 4 - 3) = 1, which gives "c".
    const int s = std::clamp(selStart_, 1, len + 1);
    const int n = std::clamp(selLength_, 0, len + 1 - s);
    return KitUtf32ToUtf8(text_.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(n)));
}

int TKitBaseEdit::MeasureText(const std::string& S) {
    if (S.empty()) return 0;
    TRect r = Rect(0, 0, 0, 0);
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    // The width is measured with the same 3D caption calculation used for drawing, so shadow
    // effects count toward it.
    KitCalcTextRect(*c, S, font3D_.get(), r, *Font(), false, false, 0, 0);
    return r.Right - r.Left;
}

int TKitBaseEdit::GetTextHeight(const std::string& S) {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    int h = c->TextHeight(S);
    const TKitThreeDStyle st = font3D_->Style();
    // Only the three shadow styles add ShadowDepth to the plain font height.
    if (st == tdSunkenShadow || st == tdRaisedShadow || st == tdShadow) h += font3D_->ShadowDepth();
    return h;
}

// ---- Indexed setters -------------------------------------------------------------------------

void TKitBaseEdit::SetIntProp(int Index, int Value) {
    // Index 0 is the maximum length, 1 the selection start, 2 the selection length (repainted only
    // when it changes) and 5 the cursor position; other indexes are ignored.
    switch (Index) {
    case 0: maxLength_ = Value; break;
    case 1: selStart_ = Value; break;
    case 2:
        if (Value != selLength_) {
            selLength_ = Value;
            RepaintText(-1);
        }
        break;
    case 5:
        // The old position is saved first because UpdateSelection uses it as the point the cursor
        // moved from; the new one is clamped to 1..TextLength + 1.
        prevCursorPos_ = cursorPos_;
        cursorPos_ = std::clamp(Value, 1, TextLength() + 1);
        UpdateSelection();
        CursorPosChanged();
        break;
    default: break;
    }
}

// Index 0 is hide selection, 1 read-only, 2 modified, 4 auto-select, 5 OEM conversion and 6 focus
// on mouse over; other indexes are ignored.
void TKitBaseEdit::SetBoolProp(int Index, bool Value) {
    switch (Index) {
    case 0: hideSelection_ = Value; break;
    case 1:
        readOnly_ = Value;
        if (PaintThemed()) Invalidate();
        break;
    case 2:
        if (modified_ != Value) {
            modified_ = Value;
            // OnModified fires only when the flag actually changes.
            if (OnModified) OnModified(this);
        }
        break;
    case 4: autoSelect_ = Value; break;
    case 5: oemConvert_ = Value; break;
    case 6: focusOnMouseAbove_ = Value; break;
    default: break;
    }
}

void TKitBaseEdit::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    // The scroll offset is reset so the text is laid out unscrolled under the new alignment.
    scrollOffset_ = 0;
    AlignmentChanged();
    RepaintText(-1);
    UpdateCaretPos();
}

void TKitBaseEdit::SetFont3D(const TKit3DCaption* Value) {
    font3D_->Assign(Value);
    // CM_FONTCHANGED in WndProc re-measures the caret height with the new 3D settings.
    Perform(CM_FONTCHANGED);
}

// A call that finds updateCount_ above zero only lowers it; the text is repainted only when the
// count is already zero on entry.
void TKitBaseEdit::EndUpdate() {
    if (updateCount_ > 0) {
        --updateCount_;
        return;
    }
    RepaintText(-1);
}

// ---- Layout and painting ---------------------------------------------------------------------

// Frame inside the bevel, inner rectangle as the subclass narrows it, text one pixel inside.
void TKitBaseEdit::LayoutRects() {
    frameRect_ = ClientRect();
    // In themed bmWindows mode this draws the themed frame and leaves frameRect_ at the client
    // size instead of shrinking it.
    AdjustFrameRect();
    innerRect_ = frameRect_;
    AdjustInnerRect();
    textRect_ = innerRect_;
    InflateRect(textRect_, -1, -1);
    TextRectChanged();
}

void TKitBaseEdit::UpdateRects() {
    // Layout is skipped while updating or loading; Loaded calls this again once loading ends.
    if (updateCount_ >= 1 || Loading()) return;
    LayoutRects();
}

void TKitBaseEdit::UpdateBuffer() {
    // The buffer is created lazily, sized to the whole control, and refilled with background on
    // every call.
    if (!bufferBitmap_) bufferBitmap_ = std::make_unique<TBitmap>();
    bufferBitmap_->SetSize(Width(), Height());
    PaintBackgroundRect(ClientRect());
    LayoutRects();
}

void TKitBaseEdit::AdjustFrameRect() {
    if (PaintThemed() && Bevel()->Mode() == bmWindows) {
        DrawThemedEditFrame();
        return;
    }
    // The frame shrinks by the bevel extent on every side: an extent of 2 turns a client rect of
    // (0,0,100,21) into (2,2,98,19).
    InflateRect(frameRect_, -Bevel()->BevelExtent(), -Bevel()->BevelExtent());
}

void TKitBaseEdit::DrawThemedEditFrame() {
    const TKitThemeFunctions& f = KitThemeFunctions;
    if (!f.OpenThemeData) return;
    HTHEME theme = f.OpenThemeData(Widget(), "EDIT");
    if (!theme) return;
    // Later checks override earlier ones, so disabled wins over read-only, read-only over mouse
    // inside, and mouse inside over focused.
    int state = 1;
    if (Focused()) state = 5;
    if (MouseInside()) state = 2;
    if (readOnly_) state = 6;
    if (!Enabled()) state = 4;
    if (f.DrawThemeBackground) f.DrawThemeBackground(theme, Canvas(), 1, state, frameRect_, &frameRect_);
    if (f.CloseThemeData) f.CloseThemeData(theme);
}

// While the buffer bitmap exists (between focus gain and loss) painting goes there; otherwise it
// goes to the control's own canvas.
TCanvas* TKitBaseEdit::PaintCanvas() { return bufferBitmap_ ? bufferBitmap_->Canvas() : Canvas(); }

void TKitBaseEdit::PaintBackgroundRect(const TRect& R) {
    TCanvas* c = PaintCanvas();
    // A transparent back is tried first; if DrawBackBitmap reports failure, the solid or themed
    // fill below is used instead.
    if (TransparentBack() && DrawBackBitmap(*c, R, {0, 0}, 0)) return;
    if (!PaintThemed()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(R);
        return;
    }
    // The whole themed frame is drawn into a client-sized temporary bitmap and only R is copied,
    // so a partial repaint matches the full frame.
    TBitmap temp;
    temp.SetSize(ClientWidth(), ClientHeight());
    DrawThemedFrame(*temp.Canvas(), ClientRect());
    c->CopyRect(R, *temp.Canvas(), R);
}

void TKitBaseEdit::Paint() {
    if (updateCount_ >= 1 || Loading()) return;
    PaintBackground();
    // An unfocused flat edit outside the designer and without theming gets the flat frame instead
    // of the bevel; every branch ends by placing the caret.
    if (!Focused() && Flat() && !Designing() && !PaintThemed()) {
        DrawFlatFrame();
        UpdateCaretPos();
        return;
    }
    if (PaintThemed() && Bevel()->Mode() == bmWindows) {
        DrawThemedFrame(*Canvas(), ClientRect());
        UpdateCaretPos();
        return;
    }
    TRect inner;
    Bevel()->PaintBevel(*Canvas(), ClientRect(), Transparent(), inner);
    UpdateCaretPos();
}

void TKitBaseEdit::Loaded() {
    TKitCustomBevelPanel::Loaded();
    // Rects were skipped during loading by UpdateRects' guard, so they are computed and painted
    // here.
    UpdateRects();
    Paint();
}

void TKitBaseEdit::BackgroundChanged() {
    TKitCustomBevelPanel::BackgroundChanged();
    RecreateWnd();
}

void TKitBaseEdit::BackFXChange(rtl::TObject* Sender) {
    TKitCustomBevelPanel::BackFXChange(Sender);
    if (OnChange) OnChange(this);
}

void TKitBaseEdit::DrawFlatFrameHot() {
    // In themed bmWindows mode no hot frame is drawn by the base: a transparent edit is fully
    // invalidated and a flat one only repaints its text.
    if (PaintThemed() && Bevel()->Mode() == bmWindows) {
        if (Transparent()) Invalidate();
        else if (Flat()) RepaintText(-1);
        return;
    }
    TKitCustomBevelPanel::DrawFlatFrameHot();
}

void TKitBaseEdit::DrawFlatFrame() {
    if (!PaintThemed()) {
        TKitCustomBevelPanel::DrawFlatFrame();
        return;
    }
    if (Transparent()) Invalidate();
    else if (Flat()) RepaintText(-1);
}

void TKitBaseEdit::CursorPosChanged() {
    UpdateCaretPos();
    if (OnCursorPosChanged) OnCursorPosChanged(this);
}

void TKitBaseEdit::TextChanged(int At) {
    // Nothing happens during an update, not even a repaint; during loading the text is repainted
    // but no events fire.
    if (updateCount_ >= 1) return;
    RepaintText(cursorPos_);
    if (Loading()) return;
    if (OnTextChangedAt) OnTextChangedAt(this, At);
    if (OnChange) OnChange(this);
}

// ---- Bound label -----------------------------------------------------------------------------

void TKitBaseEdit::SetBoundLabel(TControl* Value) {
    if (boundLabel_ == Value) return;
    // Free notifications let Notification clear boundLabel_ when the label is destroyed.
    if (boundLabel_) boundLabel_->RemoveFreeNotification(this);
    boundLabel_ = Value;
    if (!boundLabel_) return;
    boundLabel_->FreeNotification(this);
    if (Parent()) boundLabel_->SetParent(Parent());
    PlaceBoundLabel();
}

void TKitBaseEdit::SetLabelPosition(int v) {
    labelPosition_ = v;
    PlaceBoundLabel();
}

void TKitBaseEdit::SetLabelSpacing(int v) {
    labelSpacing_ = v;
    PlaceBoundLabel();
}

void TKitBaseEdit::PlaceBoundLabel() {
    if (!boundLabel_) return;
    const int l = Left(), t = Top(), w = Width(), h = Height();
    const int lw = boundLabel_->Width(), lh = boundLabel_->Height(), s = labelSpacing_;
    // Position 1 puts the label below, 2 to the left, 3 to the right, and any other value above.
    // For an edit at (100,50) sized 120x21, a 40x13 label, spacing 3 and position 2: x = 100 - 40
    // - 3 = 57 and y = 50 + (21 - 13) / 2 = 54.
    int x = l, y = t - lh - s;
    switch (labelPosition_) {
    case 1: y = t + h + s; break;
    case 2: x = l - lw - s; y = t + (h - lh) / 2; break;
    case 3: x = l + w + s; y = t + (h - lh) / 2; break;
    default: break;
    }
    boundLabel_->SetBounds(x, y, lw, lh);
}

void TKitBaseEdit::SetParent(TWinControl* AParent) {
    TKitCustomBevelPanel::SetParent(AParent);
    // The label follows the edit to its new parent and is made visible.
    if (boundLabel_) {
        boundLabel_->SetParent(AParent);
        boundLabel_->SetVisible(true);
    }
}

void TKitBaseEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TKitCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceBoundLabel();
}

void TKitBaseEdit::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TKitCustomBevelPanel::Notification(AComponent, Operation);
    // Only removals matter: a destroyed label or popup menu must not be referenced again.
    if (Operation != rtl::TOperation::opRemove) return;
    if (AComponent == boundLabel_) boundLabel_ = nullptr;
    if (AComponent == popupMenu_) popupMenu_ = nullptr;
}

// ---- Cursor and selection --------------------------------------------------------------------

bool TKitBaseEdit::InsertMode() { return (KitApplication->KeyState() & ksInsert) != 0; }

// Skipped during a key press or a text drag, because those set the selection themselves; with
// neither Shift nor extendSelection_ the selection collapses onto the cursor.
void TKitBaseEdit::UpdateSelection() {
    if (inKeyPress_ || textDragging_) return;
    if (!(KitApplication->KeyState() & ksShift) && !extendSelection_) {
        selLength_ = 0;
        selStart_ = cursorPos_;
        return;
    }
    const int s = selStart_, n = selLength_, c = cursorPos_, p = prevCursorPos_;
    // With no selection, the new selection spans the old and new cursor: from 3 to 7 gives start 3
    // and length 4.
    if (n <= 0) {
        selLength_ = std::abs(p - c);
        selStart_ = c < p ? c : p;
    } else if (c <= s) {
        selLength_ = s == p ? n + (s - c) : s - c;
        selStart_ = c;
    } else if (c >= s + n) {
        if (s >= p) {
            selStart_ = s + n;
            selLength_ = c - (s + n);
        } else {
            selLength_ = c - s;
        }
    } else if (c > p) {
        selStart_ = c;
        selLength_ = s + n - c;
    } else {
        selLength_ = c - s;
    }
}

void TKitBaseEdit::SelectAll() {
    selStart_ = 1;
    selLength_ = TextLength();
    RepaintText(-1);
}

void TKitBaseEdit::SelectWord() {
    // The scan runs left to just after the previous delimiter, then right to the first delimiter
    // at or after the cursor.
    if (text_.empty()) return;
    int p = cursorPos_;
    if (IsDelimiter(p)) --p;
    while (p >= 2 && !IsDelimiter(p)) --p;
    // The left scan stops on a delimiter, so one step forward is needed, except when it reached
    // position 1 and that character belongs to the word.
    if (p != 1 || IsDelimiter(p)) ++p;
    p = std::clamp(p, 1, TextLength() + 1);
    selStart_ = p;
    int q = cursorPos_;
    while (q <= TextLength() && !IsDelimiter(q)) ++q;
    // The length is never negative, and SetIntProp repaints only if it changed.
    SetIntProp(2, std::max(0, q - selStart_));
}

void TKitBaseEdit::CursorLineHome() {
    int p = cursorPos_;
    while (p >= 2 && CharAt(p - 1) != LF) --p;
    SetIntProp(5, p);
}

void TKitBaseEdit::CursorLineEnd() {
    int p = cursorPos_;
    while (p <= TextLength() && CharAt(p) != CR) ++p;
    SetIntProp(5, p);
}

void TKitBaseEdit::CursorWordRight() {
    int p = cursorPos_;
    // If the cursor sits on a delimiter it first steps past it, then runs to the next delimiter.
    if (IsDelimiter(p) && p < TextLength()) ++p;
    while (p <= TextLength() && !IsDelimiter(p)) ++p;
    SetIntProp(5, p);
}

void TKitBaseEdit::CursorWordLeft() {
    int p = cursorPos_;
    if (IsDelimiter(p) && p > 1) --p;
    while (p >= 2 && !IsDelimiter(p)) --p;
    SetIntProp(5, p);
}

void TKitBaseEdit::PlaceCaret(int X, int Y) {
    // Underline caret styles are moved down toward the bottom of the text line, measured with a
    // sample that has both ascenders and descenders.
    if (caret_->Style() == csUnder) Y += Canvas()->TextHeight("Qp") - 3;
    else if (caret_->Style() == csUnderBlock) Y += Canvas()->TextHeight("Qp") - caret_->Height() - 2;
    // The one caret of the process may belong to another window by now.
    if (GetCaretOwner() == this) SetCaretPos(X, Y);
}

// ---- Keys ------------------------------------------------------------------------------------

void TKitBaseEdit::SetKeyStateBits(TShiftState Shift) {
    // The Insert bit is kept and Shift, Ctrl and Alt are rebuilt from this event, so the overwrite
    // toggle survives every key.
    std::uint8_t ks = KitApplication->KeyState() & ksInsert;
    if (Shift & ssShift) ks |= ksShift;
    if (Shift & ssCtrl) ks |= ksCtrl;
    if (Shift & ssAlt) ks |= ksAlt;
    KitApplication->SetKeyState(ks);
}

void TKitBaseEdit::KeyDown(unsigned short& Key, TShiftState Shift) {
    TKitCustomBevelPanel::KeyDown(Key, Shift);
    SetKeyStateBits(Shift);
    // The base handler may set Key to 0 to consume it.
    if (Key != 0) EditKeyDown(Key, Shift);
}

void TKitBaseEdit::KeyUp(unsigned short& Key, TShiftState Shift) {
    TKitCustomBevelPanel::KeyUp(Key, Shift);
    SetKeyStateBits(Shift);
}

void TKitBaseEdit::EditKeyDown(unsigned short& Key, TShiftState Shift) {
    if (!Enabled()) return;
    // The text is repainted at the end only if the selection length changed.
    const int oldLength = selLength_;
    const bool shift = Shift & ssShift, ctrl = Shift & ssCtrl, alt = Shift & ssAlt;
    switch (Key) {
    case VK_LEFT:
        if (cursorPos_ > 1) {
            int p = cursorPos_ - 1;
            if (CharAt(p) == LF && CharAt(p - 1) == CR) --p;  // a CR LF pair is one step
            SetIntProp(5, p);
        }
        // Ctrl+Left first steps one character, then runs to the word boundary from there.
        if (ctrl) CursorWordLeft();
        break;
    case VK_RIGHT:
        if (!text_.empty() && cursorPos_ <= TextLength()) {
            int p = cursorPos_ + 1;
            // Stepping right over a CR LF pair moves past both.
            if (CharAt(p) == LF && CharAt(p - 1) == CR) ++p;
            SetIntProp(5, p);
        }
        if (ctrl) CursorWordRight();
        break;
    case VK_HOME:
        if (ctrl) SetIntProp(5, 1);
        else CursorLineHome();
        break;
    case VK_END: CursorLineEnd(); break;
    case VK_BACK:
        if (readOnly_) break;
        if (selLength_ > 0) {
            // During completion the selection is moved to start one to the left of the cursor and
            // grown by one, so the character before the cursor goes with it.
            if (CompletionActive()) {
                selStart_ = cursorPos_ - 1;
                ++selLength_;
            }
            ClearSelection();
        } else if (cursorPos_ > 1) {
            selStart_ = cursorPos_ - 1;
            selLength_ = 1;
            ClearSelection();
        }
        break;
    case VK_DELETE:
        // Shift+Delete cuts; otherwise the selection, or the character at the cursor, is deleted.
        if (shift) {
            CutToClipboard();
        } else if (!readOnly_ && !text_.empty()) {
            if (selLength_ == 0) {
                selStart_ = cursorPos_;
                selLength_ = 1;
            }
            ClearSelection();
        }
        break;
    case VK_INSERT:
        if (shift) PasteFromClipboard();
        else if (ctrl) CopyToClipboard();
        else if (!alt) KitApplication->SetKeyState(KitApplication->KeyState() ^ ksInsert);
        break;
    case VK_RETURN:
        // Enter without Ctrl moves focus to the next control on the form when tabOnEnter_ is set.
        if (!ctrl && tabOnEnter_) {
            if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
        }
        break;
    case VK_ESCAPE:
        selStart_ = cursorPos_;
        SetIntProp(2, 0);
        break;
    // Ctrl shortcuts set Key to 0 so no further handling sees them.
    case 'A':
        if (ctrl) {
            SelectAll();
            Key = 0;
        }
        break;
    case 'C':
        if (ctrl) {
            CopyToClipboard();
            Key = 0;
        }
        break;
    case 'V':
        if (ctrl) {
            PasteFromClipboard();
            Key = 0;
        }
        break;
    case 'X':
        if (ctrl) {
            CutToClipboard();
            Key = 0;
        }
        break;
    case 'Z':
        if (ctrl) {
            Undo();
            Key = 0;
        }
        break;
    default: break;
    }
    if (selLength_ != oldLength) RepaintText(cursorPos_);
}

void TKitBaseEdit::HandleChar(TMessage& m) {
    // The base handler runs OnKeyPress, which may destroy the edit; the life token and Destroying
    // are checked before any member is used.
    std::weak_ptr<void> life = LifeToken();
    TKitCustomBevelPanel::WndProc(m);  // key-press processing (OnKeyPress)
    if (life.expired() || Destroying()) return;
    char32_t ch = TWMChar{m}.CharCode();
    // Control characters and DEL are not inserted; Backspace and the other editing keys are
    // handled in EditKeyDown.
    if (ch <= 31 || ch == 127) return;
    // Case mapping covers ASCII letters only.
    if (charCase_ == ecUpperCase && ch >= U'a' && ch <= U'z') ch -= 32;
    else if (charCase_ == ecLowerCase && ch >= U'A' && ch <= U'Z') ch += 32;
    // inKeyPress_ keeps UpdateSelection from turning the cursor move after insertion into a
    // selection when Shift is held for a capital letter.
    inKeyPress_ = true;
    ReplaceSelectionChars(std::u32string(1, ch));
    inKeyPress_ = false;
}

// ---- Text changes and undo -------------------------------------------------------------------

void TKitBaseEdit::ReplaceSelection(const std::string& S) { ReplaceSelectionChars(KitUtf8ToUtf32(S)); }

void TKitBaseEdit::ClearSelection() { ReplaceSelectionChars({}); }

// S is taken by value so that OEM conversion can replace it in place.
void TKitBaseEdit::ReplaceSelectionChars(std::u32string S) {
    // CanModify can veto the change before anything is touched.
    if (!CanModify(S)) return;
    if (oemConvert_ && !S.empty()) S = KitUtf8ToUtf32(rtl::OemRoundTrip(KitUtf32ToUtf8(S)));
    BeforeChange();
    const int cursorBefore = cursorPos_;
    const int len = TextLength();
    // Every position is kept inside the text.
    selStart_ = std::clamp(selStart_, 1, len + 1);
    selLength_ = std::clamp(selLength_, 0, len + 1 - selStart_);
    const int at = selStart_;

    // Undo skips the widening and the overwrite handling, so a record is replayed exactly as
    // stored.
    if (!undoing_) {
        // Line breaks go as a whole; overwrite mode replaces the next character or line break.
        if (selLength_ > 0) {
            // If the selection ends on the CR of a pair, the LF is taken too: in "a\r\nb",
            // selecting just the CR (start 2, length 1) becomes length 2.
            if (CharAt(selStart_ + selLength_ - 1) == CR && CharAt(selStart_ + selLength_) == LF) ++selLength_;
            if (CharAt(selStart_) == LF && CharAt(selStart_ - 1) == CR) {
                --selStart_;
                ++selLength_;
            }
        } else {
            if (CharAt(selStart_) == LF && CharAt(selStart_ - 1) == CR) --selStart_;
            // Overwrite with no selection replaces the next character, or both halves of a CR LF
            // pair; at the end of the text there is nothing to replace.
            if (!InsertMode() && selStart_ <= len) {
                selLength_ = CharAt(selStart_) == CR && CharAt(selStart_ + 1) == LF ? 2 : 1;
            }
        }
    }

    // The removed text is captured before erasing, for BeforeDelete and for the undo record.
    const std::u32string deleted = text_.substr(static_cast<std::size_t>(selStart_ - 1),
                                                static_cast<std::size_t>(selLength_));
    BeforeDelete(selStart_, deleted);
    text_.erase(static_cast<std::size_t>(selStart_ - 1), static_cast<std::size_t>(selLength_));
    selLength_ = 0;
    int p = selStart_;
    if (!undoing_) BeforeInsert(selStart_, S);
    bool inserted = false;
    // Undo always restores: the limit applies to new text only.
    if (undoing_ || maxLength_ <= 0 || TextLength() + static_cast<int>(S.size()) <= maxLength_) {
        text_.insert(static_cast<std::size_t>(selStart_ - 1), S);
        p = selStart_ + static_cast<int>(S.size());
        inserted = true;
    }

    // The record says what was done, so that undo restores the text exactly.
    auto* r = new TKitUndoRecord;
    r->SelStart = selStart_;
    r->Deleted = deleted;
    r->DeletedLength = static_cast<int>(deleted.size());
    if (inserted) r->Inserted = S;
    r->InsertedLength = static_cast<int>(r->Inserted.size());
    r->CursorPos = cursorBefore;
    // A record made during undo goes on the redo stack; any new edit clears redo.
    if (undoing_) {
        canRedo_ = true;
        redoBuffer_->Add(r);
    } else {
        canUndo_ = true;
        undoBuffer_->Add(r);
        redoBuffer_->Clear();
        canRedo_ = false;
    }

    SetBoolProp(2, true);
    // at is the selection start before CR LF widening.
    TextChanged(at);
    // The cursor lands after the inserted text, or at the deletion point if the insertion was
    // refused.
    SetIntProp(5, p);
    BeginUpdate();
    SetIntProp(2, 0);
    EndUpdate();
    // The selection anchor follows the cursor so that the next Shift move starts from here.
    selStart_ = cursorPos_;
    AfterChange();
}

// Undo selects the record's inserted text and replaces it with the deleted text. Typing "x" at 4
// gives a record with SelStart 4, Deleted "" and InsertedLength 1; undo selects position 4 with
// length 1 and replaces it with nothing.
void TKitBaseEdit::Undo() {
    if (!canUndo_ || undoBuffer_->IsEmpty()) return;
    if (!CanModify({})) return;
    undoing_ = true;
    // Pop hands ownership of the record to the unique_ptr.
    std::unique_ptr<TKitUndoRecord> r(static_cast<TKitUndoRecord*>(undoBuffer_->Pop()));
    selStart_ = r->SelStart;
    SetIntProp(2, r->InsertedLength);
    ReplaceSelectionChars(r->Deleted);
    undoing_ = false;
    if (undoBuffer_->IsEmpty()) canUndo_ = false;
    // The cursor returns to where it was before the edit, then the restored text is selected
    // again.
    SetIntProp(5, r->CursorPos);
    selStart_ = r->SelStart;
    SetIntProp(2, r->DeletedLength);
}

void TKitBaseEdit::ClearUndo() {
    redoBuffer_->Clear();
    undoBuffer_->Clear();
}

int TKitBaseEdit::UndoCount() { return undoBuffer_->Count(); }

// ---- Clipboard -------------------------------------------------------------------------------

void TKitBaseEdit::CopyToClipboard() {
    if (CanCopy()) Clipboard()->SetAsText(GetSelText());
}

void TKitBaseEdit::CutToClipboard() {
    if (!CanCopy()) return;
    Clipboard()->SetAsText(GetSelText());
    ClearSelection();
}

void TKitBaseEdit::PasteFromClipboard() {
    if (CanCopy()) ReplaceSelection(Clipboard()->AsText());
}

void TKitBaseEdit::Clear() {
    SelectAll();
    ClearSelection();
}

// Negative sizes count as zero; the result is cut to BufSize code points and their count is
// returned.
int TKitBaseEdit::GetSelTextBuf(std::u32string& Buffer, int BufSize) {
    std::u32string sel = KitUtf8ToUtf32(GetSelText());
    if (BufSize < 0) BufSize = 0;
    if (static_cast<int>(sel.size()) > BufSize) sel.resize(static_cast<std::size_t>(BufSize));
    Buffer = sel;
    return static_cast<int>(sel.size());
}

// ---- Context menu ----------------------------------------------------------------------------

TPopupMenu* TKitBaseEdit::BuildContextMenu() {
    // The menu is owned by the edit and rebuilt on every call, so each item's enabled state
    // reflects the moment it was built.
    auto* menu = new TPopupMenu(this);
    auto add = [&](const char* caption, bool enabled, std::function<void()> action) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetEnabled(enabled);
        if (action) item->OnClick = [action](rtl::TObject*) { action(); };
        menu->Items()->Add(item);
    };
    const bool sel = selLength_ >= 1;
    add("&Undo", canUndo_, [this] { Undo(); });
    // A caption of "-" makes a separator.
    add("-", true, nullptr);
    add("&Cut", sel && !readOnly_, [this] { CutToClipboard(); });
    add("&Copy", sel, [this] { CopyToClipboard(); });
    // Insert is enabled only when the clipboard holds text and the edit is not read-only.
    add("&Insert", Clipboard()->HasFormat(CF_TEXT) && !readOnly_, [this] { PasteFromClipboard(); });
    add("&Delete", sel, [this] { ClearSelection(); });
    add("-", true, nullptr);
    add("Select all", !text_.empty(), [this] { SelectAll(); });
    return menu;
}

void TKitBaseEdit::SetPopupMenu(TPopupMenu* Value) {
    if (popupMenu_ == Value) return;
    // Free notifications let Notification clear popupMenu_ when the menu is destroyed.
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
    gui::SetPopupMenu(this, popupMenu_);
}

void TKitBaseEdit::WMRButtonUp(TMessage& m) {
    std::weak_ptr<void> life = LifeToken();
    TKitCustomBevelPanel::WndProc(m);
    // The platform shows a menu of the edit's own.
    if (life.expired() || Destroying() || !Enabled() || popupMenu_) return;
    // LParam carries signed client coordinates, which are converted to screen coordinates for the
    // popup.
    const TPoint at = ClientToScreen(TPoint{LoWordSigned(m.LParam), HiWordSigned(m.LParam)});
    // The unique_ptr frees the menu after Popup returns, unless the edit was destroyed meanwhile.
    std::unique_ptr<TPopupMenu> menu(BuildContextMenu());
    menu->Popup(at.X, at.Y);
    if (life.expired()) {
        (void)menu.release();  // freed with the edit
        return;
    }
    Application->ProcessMessages();
}

// ---- Mouse -----------------------------------------------------------------------------------

void TKitBaseEdit::TrackMouse() {
    // Pressing inside the current selection (not at its edges) starts a text drag: the screen
    // cursor is saved and the drag cursor shown.
    const int p = CharIndexAt(lastMouseX_);
    if (!textDragging_ && selStart_ < p && p < selStart_ + selLength_) {
        savedScreenCursor_ = Screen()->Cursor();
        textDragging_ = true;
        Screen()->SetCursor(crDrag);
    }
    // The cursor moves with the mouse, and UpdateSelection decides from the key state whether the
    // selection grows.
    const int oldLength = selLength_;
    SetIntProp(5, p);
    if (selLength_ != oldLength) RepaintText(cursorPos_);
}

void TKitBaseEdit::ScrollTimerTick() {
    // Each tick tracks the last mouse X again; with a selection present, extendSelection_ makes
    // the move grow it even without Shift.
    if (selLength_ != 0) {
        extendSelection_ = true;
        TrackMouse();
        extendSelection_ = false;
    } else {
        TrackMouse();
    }
}

void TKitBaseEdit::StopScrollTimer() {
    // An ID of -1 means no timer is running.
    if (scrollTimerID_ == -1) return;
    KitApplication->RemoveTimer(static_cast<std::uint16_t>(scrollTimerID_));
    scrollTimerID_ = -1;
}

void TKitBaseEdit::WMLButtonDown(TMessage& m) {
    std::weak_ptr<void> life = LifeToken();
    TKitCustomBevelPanel::WndProc(m);
    if (life.expired() || Destroying() || !Enabled()) return;
    // Focus is taken first so the focus handling runs before tracking starts.
    if (!Focused()) SetFocus();
    // The press's own position (the platform reports it with the press).
    lastMouseX_ = LoWordSigned(m.LParam);
    // Modifier flags come from WParam, so a Shift-click extends the selection.
    SetKeyStateBits((m.WParam & MK_SHIFT ? ssShift : 0u) | (m.WParam & MK_CONTROL ? ssCtrl : 0u) |
                    (m.WParam & MK_ALT ? ssAlt : 0u));
    TrackMouse();
    if (scrollTimerID_ == -1)
        scrollTimerID_ = KitApplication->AddTimer(200, [this](rtl::TObject*) { ScrollTimerTick(); }) & 0xFFFF;
}

void TKitBaseEdit::WMMouseMove(TMessage& m) {
    std::weak_ptr<void> life = LifeToken();
    TKitCustomBevelPanel::WndProc(m);
    if (life.expired() || Destroying() || !Enabled()) return;
    lastMouseX_ = LoWordSigned(m.LParam);
    // Only a drag with the left button alone (Alt ignored) moves the cursor, and extendSelection_
    // makes it grow the selection.
    if ((m.WParam & ~MK_ALT) == MK_LBUTTON) {
        const int old = cursorPos_;
        extendSelection_ = true;
        SetIntProp(5, CharIndexAt(lastMouseX_));
        extendSelection_ = false;
        if (cursorPos_ != old) RepaintText(cursorPos_);
    }
}

void TKitBaseEdit::WMLButtonUp(TMessage& m) {
    std::weak_ptr<void> life = LifeToken();
    TKitCustomBevelPanel::WndProc(m);
    if (life.expired() || Destroying()) return;
    StopScrollTimer();
    // Without a text drag, releasing the button only stops the timer.
    if (!textDragging_) return;
    Screen()->SetCursor(savedScreenCursor_);
    textDragging_ = false;
    int t = cursorPos_;
    if (selStart_ <= t && t <= selStart_ + selLength_) {
        // Dropped onto itself.
        selLength_ = 0;
        selStart_ = cursorPos_;
        RepaintText(-1);
        return;
    }
    // The dragged text is taken, deleted and inserted at the drop point. In "abcdef" with "bc"
    // selected (start 2) dropped at 6, the target becomes 6 - 2 = 4 in "adef", which gives
    // "adebcf".
    const std::string s = GetSelText();
    const int moved = static_cast<int>(KitUtf8ToUtf32(s).size());
    ClearSelection();
    if (t > selStart_) t -= moved;
    // The drop point is kept outside a CR LF pair.
    if (CharAt(t) == LF && CharAt(t - 1) == CR) --t;
    SetIntProp(5, t);
    ReplaceSelection(s);
    RepaintText(t);
    // The cursor ends at the start of the dropped text.
    SetIntProp(5, t);
}

// ---- Focus -----------------------------------------------------------------------------------

void TKitBaseEdit::WMSetFocus() {
    // Focus creates the paint buffer and, for the default caret style, sizes the caret to the text
    // height.
    UpdateBuffer();
    if (caret_->Style() == csDefault) {
        Canvas()->Font()->Assign(*Font());
        caret_->SetLineHeight(static_cast<std::uint16_t>(GetTextHeight("Qp")));
    }
    caret_->CreateCaretShape();
    caret_->Show();
    if (RepaintOnFocus()) RepaintText(-1);
    if (Flat()) {
        DrawFlatFrameHot();
        if (PaintThemed()) RepaintText(-1);
    }
    // Auto-select selects everything on focus; selectionHidden_ is cleared so the selection is
    // drawn again.
    if (hideSelection_ || autoSelect_) {
        if (autoSelect_) SelectAll();
        selectionHidden_ = false;
        if (selLength_ != 0) RepaintText(-1);
    }
    UpdateCaretPos();
}

void TKitBaseEdit::WMKillFocus() {
    if (ThemedFlat()) RepaintText(-1);
    caret_->DestroyCaretShape();
    // Freeing the buffer sends unfocused painting straight to the control canvas.
    bufferBitmap_.reset();
}

// ---- Messages --------------------------------------------------------------------------------

void TKitBaseEdit::GetSel(int& Start, int& End) {
    // Converts to 0-based with an exclusive end: selStart_ 3 and length 2 gives 2 and 4.
    Start = selStart_ - 1;
    End = selStart_ + selLength_ - 1;
}

void TKitBaseEdit::SetSel(int Start, int End) {
    // Start -1 clears the selection, and (0, -1) selects all; otherwise a negative End means the
    // end of the text.
    if (Start == -1) {
        SetIntProp(2, 0);
        return;
    }
    if (Start == 0 && End == -1) {
        SelectAll();
        return;
    }
    const int len = TextLength();
    if (End < 0) End = len;
    Start = std::clamp(Start, 0, len);
    End = std::clamp(End, 0, len);
    // The range is ordered and made 1-based: on ten characters, (5, 2) becomes cursor 3, start 3
    // and length 3, which covers 0-based 2 to 4.
    if (End < Start) std::swap(Start, End);
    SetIntProp(5, Start + 1);
    selStart_ = Start + 1;
    SetIntProp(2, End - selStart_ + 1);
}

TPoint TKitBaseEdit::PosFromChar(int Index) { return CharPoint(Index); }

TPoint TKitBaseEdit::CharPoint(int Index) {
    const int n = std::clamp(Index, 0, TextLength());
    const std::string head = KitUtf32ToUtf8(text_.substr(0, static_cast<std::size_t>(n)));
    // X is the width of the text before the index, shifted by the text rect and the scroll offset;
    // Y is always 0 on one line.
    return TPoint{MeasureText(head) + textRect_.Left - scrollOffset_, 0};
}

void TKitBaseEdit::WndProc(TMessage& m) {
    if (closing_) {
        TKitCustomBevelPanel::WndProc(m);
        return;
    }
    // Many handlers call the base first; the token and Destroying show whether the edit survived
    // that call.
    std::weak_ptr<void> life = LifeToken();
    auto inherited = [&] { TKitCustomBevelPanel::WndProc(m); };
    auto alive = [&] { return !life.expired() && !Destroying(); };
    switch (m.Msg) {
    // The background is reported as erased because painting fills its own background.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_GETDLGCODE:
        inherited();
        m.Result |= 0x81;  // arrows and characters
        return;
    case WM_SETTEXT:
        inherited();
        if (!alive()) return;
        TextReset();
        BackFXChange(nullptr);
        return;
    case WM_GETTEXT:
        inherited();
        if (alive()) TextRead();
        return;
    // The length is counted in code points, not bytes.
    case WM_GETTEXTLENGTH: m.Result = TextLength(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR: ClearSelection(); return;
    case WM_CHAR: HandleChar(m); return;
    case WM_LBUTTONDOWN: WMLButtonDown(m); return;
    case WM_LBUTTONUP: WMLButtonUp(m); return;
    case WM_MOUSEMOVE: WMMouseMove(m); return;
    case WM_RBUTTONUP: WMRButtonUp(m); return;
    // The word is selected inside an update, then repainted once.
    case WM_LBUTTONDBLCLK:
        inherited();
        if (!alive() || !Enabled()) return;
        BeginUpdate();
        SelectWord();
        EndUpdate();
        RepaintText(cursorPos_);
        return;
    case WM_SETFOCUS:
        inherited();
        if (alive()) WMSetFocus();
        return;
    case WM_KILLFOCUS:
        // The selection is hidden before the base handler runs.
        if (hideSelection_ && selLength_ >= 1) {
            selectionHidden_ = true;
            RepaintText(-1);
        }
        inherited();
        if (alive()) WMKillFocus();
        return;
    case WM_SIZE:
        inherited();
        if (!alive()) return;
        // A focused edit resizes its paint buffer; an unfocused one only recomputes rects.
        if (Focused()) UpdateBuffer();
        else UpdateRects();
        return;
    case CM_FONTCHANGED:
        inherited();
        if (!alive()) return;
        caret_->SetLineHeight(static_cast<std::uint16_t>(GetTextHeight("Qp")));
        // The one caret of the process belongs to the focused window.
        if (Focused()) caret_->CreateCaretShape();
        return;
    case CM_ENABLEDCHANGED:
        inherited();
        if (!alive()) return;
        if (boundLabel_) boundLabel_->SetEnabled(Enabled());
        RepaintText(-1);
        return;
    case CM_VISIBLECHANGED:
        inherited();
        if (alive() && boundLabel_) boundLabel_->SetVisible(Visible());
        return;
    case CM_MOUSEENTER:
        inherited();
        if (!alive() || Designing()) return;
        if (focusOnMouseAbove_ && Enabled()) SetFocus();
        else if (PaintThemed() && Flat()) Invalidate();
        return;
    case CM_MOUSELEAVE:
        inherited();
        if (alive() && !Designing() && PaintThemed() && Flat()) RepaintText(-1);
        return;

    case EM_GETSEL: {
        int s = 0, e = 0;
        GetSel(s, e);
        // Each out pointer is written only if it was given.
        if (m.WParam) *reinterpret_cast<int*>(m.WParam) = s;
        if (m.LParam) *reinterpret_cast<int*>(m.LParam) = e;
        m.Result = MakeLParam(s, e);
        return;
    }
    case EM_SETSEL:
        // Casting WParam through LPARAM lets -1 arrive as a negative Start.
        SetSel(static_cast<int>(static_cast<LPARAM>(m.WParam)), static_cast<int>(m.LParam));
        return;
    case EM_REPLACESEL:
        ReplaceSelection(m.LParam ? reinterpret_cast<const char*>(m.LParam) : "");
        // A WParam of 0 means the replacement cannot be undone, so both stacks are emptied.
        if (m.WParam == 0) ClearUndo();
        return;
    case EM_GETMODIFY: m.Result = modified_ ? 1 : 0; return;
    case EM_SETMODIFY: SetBoolProp(2, m.WParam != 0); return;
    case EM_SETREADONLY:
        SetReadOnly(m.WParam != 0);
        m.Result = 1;
        return;
    // A limit of 0 means no limit here.
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(m.WParam)); return;
    case EM_GETLIMITTEXT: m.Result = maxLength_; return;
    case EM_CANUNDO: m.Result = canUndo_ ? 1 : 0; return;
    case EM_UNDO:
        Undo();
        m.Result = canUndo_ ? 1 : 0;
        return;
    case EM_EMPTYUNDOBUFFER:
        undoBuffer_->Clear();
        canUndo_ = false;
        return;
    case EM_GETRECT:
        if (m.LParam) *reinterpret_cast<TRect*>(m.LParam) = textRect_;
        return;
    case EM_POSFROMCHAR: {
        const TPoint p = PosFromChar(static_cast<int>(m.WParam));
        m.Result = MakeLParam(p.X, p.Y);
        return;
    }
    case EM_CHARFROMPOS:
        m.Result = MakeLParam(GetCharAt(LoWordSigned(m.LParam)), GetLineAt(HiWordSigned(m.LParam)));
        return;
    case EM_GETLINE: {
        // WParam is the buffer's size in bytes; whole characters only.
        const std::string all = KitUtf32ToUtf8(text_);
        std::size_t n = std::min<std::size_t>(all.size(), m.WParam);
        while (n > 0 && n < all.size() && (static_cast<unsigned char>(all[n]) & 0xC0) == 0x80) --n;
        // No terminator is written; the result is the byte count.
        if (m.LParam && n > 0) std::memcpy(reinterpret_cast<char*>(m.LParam), all.data(), n);
        m.Result = static_cast<LRESULT>(n);
        return;
    }
    // Single line: the line length is the whole text, and there is always one line.
    case EM_LINELENGTH: m.Result = TextLength(); return;
    case EM_GETLINECOUNT: m.Result = 1; return;
    // Unsupported queries answer 0, and unsupported setters below are ignored.
    case EM_LINEINDEX: case EM_LINEFROMCHAR: case EM_GETFIRSTVISIBLELINE: case EM_GETHANDLE:
    case EM_GETMARGINS: case EM_GETPASSWORDCHAR: case EM_GETTHUMB: case EM_GETWORDBREAKPROC:
        m.Result = 0;
        return;
    case EM_FMTLINES: case EM_LINESCROLL: case EM_SCROLL: case EM_SCROLLCARET: case EM_SETHANDLE:
    case EM_SETMARGINS: case EM_SETPASSWORDCHAR: case EM_SETRECT: case EM_SETRECTNP:
    case EM_SETTABSTOPS: case EM_SETWORDBREAKPROC:
        return;
    default: break;
    }
    inherited();
}

}  // namespace kit
