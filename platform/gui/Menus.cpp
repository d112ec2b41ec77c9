// Menu items, main menu and shortcuts.
#include "platform/gui/Menus.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTextEdit>

#include <algorithm>
#include <cctype>

#include "platform/gui/Forms.h"
#include "platform/gui/QtSupport.h"

namespace gui {

using namespace detail;

// ---- Shortcuts ----------------------------------------------------------------------------------
namespace {

struct KeyName {
    unsigned short vk;
    const char* name;
};
// English names first (ShortCutToText uses them), then the German ones TextToShortCut accepts.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},    {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},    {VK_NEXT, "PgDn"},      {VK_END, "End"},
    {VK_HOME, "Home"},    {VK_LEFT, "Left"},     {VK_UP, "Up"},          {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},    {VK_DELETE, "Del"},     {VK_BACK, "Rück"},
    {VK_ESCAPE, "Esc"},   {VK_RETURN, "Eingabe"}, {VK_SPACE, "Leer"},    {VK_PRIOR, "Bild auf"},
    {VK_NEXT, "Bild ab"}, {VK_END, "Ende"},      {VK_HOME, "Pos1"},      {VK_LEFT, "Links"},
    {VK_UP, "Nach oben"}, {VK_RIGHT, "Rechts"},  {VK_DOWN, "Nach unten"}, {VK_INSERT, "Einfg"},
    {VK_DELETE, "Entf"},
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && rtl::SameText(s.substr(0, prefix.size()), prefix);
}

int QtKeyCombination(TShortCut sc) {
    const int key = QtKeyFromVirtualKey(static_cast<unsigned short>(sc & 0xFF));
    if (!key) return 0;
    int k = key;
    if (sc & scShift) k |= Qt::SHIFT;
    if (sc & scCtrl) k |= Qt::CTRL;
    if (sc & scAlt) k |= Qt::ALT;
    return k;
}

}  // namespace

TShortCut ShortCut(unsigned short key, TShiftState shift) {
    if (key & 0xFF00) return scNone;
    TShortCut sc = key;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    return sc;
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    std::string_view s = text;
    for (;;) {
        if (StartsWithNoCase(s, "Shift+")) { mods |= scShift; s.remove_prefix(6); }
        else if (StartsWithNoCase(s, "Umsch+")) { mods |= scShift; s.remove_prefix(6); }
        else if (StartsWithNoCase(s, "Ctrl+")) { mods |= scCtrl; s.remove_prefix(5); }
        else if (StartsWithNoCase(s, "Strg+")) { mods |= scCtrl; s.remove_prefix(5); }
        else if (StartsWithNoCase(s, "Alt+")) { mods |= scAlt; s.remove_prefix(4); }
        else break;
    }
    if (s.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(s[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<TShortCut>(c | mods);
        return scNone;
    }
    if (s.size() >= 2 && (s[0] == 'F' || s[0] == 'f')) {
        int n = 0;
        if (rtl::TryStrToInt(s.substr(1), n) && n >= 1 && n <= 24)
            return static_cast<TShortCut>((VK_F1 + n - 1) | mods);
    }
    for (const KeyName& k : kKeyNames)
        if (rtl::SameText(s, k.name)) return static_cast<TShortCut>(k.vk | mods);
    return scNone;
}

std::string ShortCutToText(TShortCut sc) {
    const unsigned short vk = sc & 0xFF;
    std::string name;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) name = std::string(1, static_cast<char>(vk));
    else if (vk >= VK_F1 && vk <= VK_F1 + 23) name = "F" + rtl::IntToStr(vk - VK_F1 + 1);
    else
        for (const KeyName& k : kKeyNames)
            if (k.vk == vk) {
                name = k.name;
                break;
            }
    if (name.empty()) return {};
    std::string r;
    if (sc & scShift) r += "Shift+";
    if (sc & scCtrl) r += "Ctrl+";
    if (sc & scAlt) r += "Alt+";
    return r + name;
}

// ---- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(rtl::TComponent* owner) : rtl::TComponent(owner) {
    EnsureQtApplication();
    action_ = new QAction;
    QObject::connect(action_, &QAction::triggered, [this] {
        UpdateCheck();  // the item's check mark changes only through Checked
        InvokeHandler(this, [this] { Click(); });
    });
}

TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    // Children still held are freed with the item (they leave their owners as they go).
    while (!items_.empty()) {
        TMenuItem* c = items_.back();
        items_.pop_back();
        c->parent_ = nullptr;
        delete c;
    }
    QObject::disconnect(action_, nullptr, action_, nullptr);  // keeps Qt's destroyed() links
    delete action_;
    delete submenu_;
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    // A line is a plain separator: the style would draw its text.
    action_->setSeparator(IsLine());
    action_->setText(IsLine() ? QString() : QS(caption));
    if (submenu_) submenu_->setTitle(QS(caption));
}

void TMenuItem::SetShortCut(TShortCut sc) {
    shortCut_ = sc;
    const int k = QtKeyCombination(sc);
    action_->setShortcut(k ? QKeySequence(k) : QKeySequence());
}

void TMenuItem::UpdateCheck() {
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
}

void TMenuItem::SetChecked(bool v) {
    checked_ = v;
    UpdateCheck();
}

void TMenuItem::SetVisible(bool v) {
    visible_ = v;
    action_->setVisible(v);
    NotifyTopLevel();
}

void TMenuItem::NotifyTopLevel() {
    if (parent_ && parent_->rootOf_) parent_->rootOf_->TopLevelChanged();
}

void TMenuItem::SetEnabled(bool v) {
    enabled_ = v;
    action_->setEnabled(v);
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) rtl::RaiseListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

QWidget* TMenuItem::Container() {
    if (rootOf_) return rootOf_->RootContainer();
    if (!submenu_) {
        submenu_ = new QMenu;
        submenu_->setTitle(QS(caption_));
        action_->setMenu(submenu_);
    }
    return submenu_;
}

void TMenuItem::AttachAction(TMenuItem* item, int index) {
    QWidget* c = Container();
    QAction* before = index + 1 < Count() ? items_[static_cast<std::size_t>(index + 1)]->action_ : nullptr;
    c->insertAction(before, item->action_);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->parent_) throw rtl::EInvalidOperation("Menüeintrag wird bereits verwendet");
    if (index < 0 || index > Count()) rtl::RaiseListIndexError(index);
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    AttachAction(item, index);
    item->NotifyTopLevel();
}

void TMenuItem::Remove(TMenuItem* item) {
    const int i = IndexOf(item);
    if (i < 0) return;
    items_.erase(items_.begin() + i);
    item->parent_ = nullptr;
    if (rootOf_) {
        if (QWidget* c = rootOf_->RootContainer()) c->removeAction(item->action_);
        rootOf_->TopLevelChanged();
    } else if (submenu_) {
        submenu_->removeAction(item->action_);
    }
}

void TMenuItem::Delete(int index) { Remove(Items(index)); }

void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

// ---- Menu shortcuts before the focused control ------------------------------------------------
//
// A form's menu shortcuts take precedence over the focused control's own use of a key (an edit's
// Ctrl+E, which moves to the line's end): before a key press Qt asks the focused widget whether it
// keeps the key (ShortcutOverride); for a key that an enabled item of the window's menu shows,
// the answer is no, and the menu's shortcut runs. The text keys (cut, copy, paste, undo, redo,
// select all) stay with a field that shows text to type or select, read-only or not: there they
// edit the text and never run a menu command such as "end the program".
//
// A key pressed in another non-modal form that the form does not use (no shortcut of its own
// took it) goes on to the main form's menu: its item with that shortcut runs, Alt and the
// letter of a top-level entry open that entry. The text keys stay with a field there as well;
// while a modal window is open it keeps every key.
//
// Alt and a letter open the first top-level entry with that letter whenever the menu is closed.
// Qt's menu bar would cycle through the entries that share a letter at each press (its shortcut
// map takes them as ambiguous), so the key is taken before it: the letter pressed again while
// the entry is open is the open menu's.
//
// Alt and a character type nothing in any window: the key goes on without its text, as the
// original platform sends no character for it; an open menu keeps the letter for its items.
// AltGr (Qt's group switch, or Ctrl+Alt where the keyboard reports it so) still types.
//
// Alt pressed and released alone puts the menu into its keyboard state: its first entry is shown
// selected, the next character opens the first entry with that letter, as Alt and the letter
// would, and never reaches a field. In a window with a menu bar Qt's bar takes the lone Alt (it
// takes the focus and selects its first entry; the letter is taken here, as Qt's bar would go on
// to the next entry with it); in a window whose keys go on to the main form's menu the wait is
// kept here and the main form's bar shows it. Esc, a click, a second lone Alt or leaving the
// window ends the wait. Esc in an open entry closes it and gives the focus back as well (Qt would
// leave the bar selected, where a lone Alt leaves the bar instead of waiting for a letter).
namespace {

// Whether the key press types a character (no Ctrl, Alt or Meta held; AltGr may be).
bool TypesCharacter(const QKeyEvent* ke) {
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = ke->text();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

bool EntryOpen(const QMenuBar* bar) {
    const QAction* a = bar->activeAction();
    return a && a->menu() && a->menu()->isVisible();
}

// Qt's keyboard state of a bar: it has the focus and an entry selected, none open.
bool InKeyboardState(const QMenuBar* bar) { return bar->hasFocus() && bar->activeAction() && !EntryOpen(bar); }

// A main menu's bar. Its keyboard state shows the selected entry as an open one is drawn (the
// style draws a selected entry of a closed bar like any other); so does the first entry while
// another window waits for a letter of this bar's menu.
class MenuBarWidget : public QMenuBar {
public:
    void SetWaiting(bool on) {
        if (waiting_ == on) return;
        waiting_ = on;
        update();
    }

    // The entry shown selected while the bar waits for a letter, or nullptr.
    QAction* WaitingEntry() const {
        if (EntryOpen(this)) return nullptr;
        if (hasFocus() && activeAction()) return activeAction();
        if (!waiting_) return nullptr;
        for (QAction* a : actions())
            if (a->isVisible() && !actionGeometry(a).isEmpty()) return a;
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QMenuBar::paintEvent(e);
        QAction* entry = WaitingEntry();
        if (!entry) return;
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, entry);
        opt.rect = actionGeometry(entry);
        opt.state |= QStyle::State_Selected | QStyle::State_Sunken;
        QPainter p(this);
        style()->drawControl(QStyle::CE_MenuBarItem, &opt, &p, this);
    }
    // Left with the focus once its keyboard state has ended (its window had no control to give
    // it back to), the bar takes no letter: a plain letter opens no entry.
    void keyPressEvent(QKeyEvent* e) override {
        if (!activeAction() && TypesCharacter(e)) {
            e->ignore();
            return;
        }
        QMenuBar::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QMenuBar::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QMenuBar::focusOutEvent(e);
        update();
    }

private:
    bool waiting_ = false;
};

std::vector<TMainMenu*>& LiveMainMenus() {
    static std::vector<TMainMenu*> menus;
    return menus;
}

bool Reachable(const TMenuItem* item) {
    for (; item && item->Parent(); item = item->Parent())
        if (!item->Visible() || !item->Enabled()) return false;
    return item != nullptr;
}

// The item below parent that runs for the key (its shortcut), or the top-level entry that the
// key opens (Alt and its marked letter); nullptr when the key is none of the menu's.
TMenuItem* ItemForKey(const TMenuItem* parent, const QKeySequence& key, bool topLevel) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (item->IsLine() || !item->Visible() || !item->Enabled()) continue;
        if (item->Count() > 0) {
            if (topLevel && QKeySequence::mnemonic(item->Action()->text()) == key) return item;
            if (TMenuItem* found = ItemForKey(item, key, false)) return found;
        } else if (!item->Action()->shortcut().isEmpty() && item->Action()->shortcut() == key &&
                   Reachable(item)) {
            return item;
        }
    }
    return nullptr;
}

bool ItemsTakeKey(const TMenuItem* parent, const QKeySequence& key, bool topLevel) {
    return ItemForKey(parent, key, topLevel) != nullptr;
}

// The top-level entry of the menu that Alt and a letter open (the first with that letter), or
// nullptr when the key opens none or the menu bar is not shown.
TMenuItem* EntryForKey(const TMainMenu* menu, const QKeySequence& key) {
    const QMenuBar* bar = menu->MenuBar();
    if (!bar || !bar->isVisible()) return nullptr;
    TMenuItem* item = ItemForKey(menu->Items(), key, true);
    return item && item->Count() > 0 && item->Parent() == menu->Items() ? item : nullptr;
}

// Opens a top-level entry as from the keyboard: its first item is selected.
void OpenEntry(const TMainMenu* menu, TMenuItem* entry) {
    menu->MenuBar()->setActiveAction(entry->Action());
    if (QMenu* sub = entry->Action()->menu(); sub && sub->isVisible())
        for (QAction* a : sub->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                sub->setActiveAction(a);
                break;
            }
}

// The main menu whose bar sits in w's window.
TMainMenu* MenuOfWindow(const QWidget* w) {
    const QWidget* window = w->window();
    for (TMainMenu* m : LiveMainMenus()) {
        const QMenuBar* bar = m->MenuBar();
        if (bar && bar->parentWidget() && bar->window() == window) return m;
    }
    return nullptr;
}

// Alt and a letter pressed in a window with a menu bar: opens the first entry with the letter;
// while an entry with the letter is open (the open menu hands on a key it has no item for), the
// next entry with it.
bool OpenOwnEntry(QWidget* w, const QKeySequence& key) {
    TMainMenu* menu = MenuOfWindow(w);
    TMenuItem* entry = menu ? EntryForKey(menu, key) : nullptr;
    if (!entry) return false;
    const QAction* current = menu->MenuBar()->activeAction();
    if (current && current->menu() && current->menu()->isVisible()) {
        const TMenuItem* root = menu->Items();
        int at = -1;
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Action() == current) at = i;
        for (int step = 1; at >= 0 && step < root->Count(); ++step) {
            TMenuItem* next = root->Items((at + step) % root->Count());
            if (next->Count() > 0 && next->Visible() && next->Enabled() &&
                QKeySequence::mnemonic(next->Action()->text()) == key) {
                entry = next;
                break;
            }
        }
    }
    OpenEntry(menu, entry);
    return true;
}

bool IsTextKey(Qt::KeyboardModifiers mods, int key) {
    if (mods == Qt::ControlModifier)
        switch (key) {
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_Z:
        case Qt::Key_A:
        case Qt::Key_Y:
        case Qt::Key_Insert: return true;
        default: return false;
        }
    if (mods == Qt::ShiftModifier) return key == Qt::Key_Delete || key == Qt::Key_Insert;
    return false;
}

// A self-drawn control asks for typed characters the way a native edit does (WM_GETDLGCODE).
constexpr LRESULT kWantsChars = 0x80;

// Whether w shows text that the user types or selects: an edit, an editable combo box, a spin
// box, a memo, or a self-drawn control that wants the typed characters.
bool IsTextField(QWidget* w) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable();
    if (HookBase* h = HookOf(w))
        if (auto* c = dynamic_cast<TWinControl*>(h->control); c && !c->Destroying())
            return (c->Perform(WM_GETDLGCODE) & kWantsChars) != 0;
    return false;
}

// A read-only field cannot cut: its cut copies, as the self-drawn edit's does.
bool CopyFromReadOnlyField(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly()) {
        if (line->hasSelectedText() && line->echoMode() == QLineEdit::Normal) line->copy();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && plain->isReadOnly()) {
        plain->copy();
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(w); rich && rich->isReadOnly()) {
        rich->copy();
        return true;
    }
    return false;
}

// Ctrl+Y redoes in Qt's fields as Ctrl+Shift+Z does (the X11 key scheme binds redo to the
// latter only). False when w is no such field.
bool RedoInQtField(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) w = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (!line->isReadOnly()) line->redo();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (!plain->isReadOnly()) plain->redo();
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        if (!rich->isReadOnly()) rich->redo();
        return true;
    }
    return false;
}

bool ModalWindowOpen() {
    if (QApplication::activeModalWidget()) return true;
    for (const QPointer<QWidget>& m : ModalWindows())
        if (m && m->isVisible()) return true;
    return false;
}

// The widget a key press delivered to w was pressed in: the focus widget when w is it or one of
// its parents (a key that a field ignores, as a read-only memo its undo, goes on to the parents).
QWidget* KeyOrigin(QWidget* w) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus)) ? focus : w;
}

// The main form's menu that the keys of w's window go on to: w lies in a non-modal form other
// than the main form and no modal window is open. nullptr otherwise.
TMainMenu* MenuKeysGoOnTo(QWidget* w) {
    TCustomForm* form = FormOfWindow(w);
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (!form || form->Destroying() || !main || form == main || main->Destroying() || !main->Menu())
        return nullptr;
    if (form->Modal() || w->window()->isModal() || ModalWindowOpen()) return nullptr;
    if (!main->Widget()->isEnabled()) return nullptr;
    return main->Menu();
}

// Runs the main form's menu for a key that another non-modal form did not use: the item with
// that shortcut, or the top-level entry opened by Alt and its letter. False when the key stays
// where it was pressed.
bool HandOnToMainMenu(QWidget* w, const QKeySequence& key, bool textKey) {
    TMainMenu* menu = MenuKeysGoOnTo(w);
    if (!menu) return false;
    if (textKey && IsTextField(KeyOrigin(w))) return false;
    TMenuItem* item = ItemForKey(menu->Items(), key, true);
    if (!item) return false;
    if (item->Count() > 0) {
        TMenuItem* entry = EntryForKey(menu, key);
        if (!entry) return false;
        OpenEntry(menu, entry);
    } else {
        item->Action()->trigger();
    }
    return true;
}

// Whether the key press would type its text although Alt is held (without Ctrl: Ctrl+Alt is
// AltGr where the keyboard reports it so).
bool AltWouldType(const QKeyEvent* ke) {
    const Qt::KeyboardModifiers mods = ke->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
    const QString t = ke->text();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

// Delivers the key press to w (and on to its parents, as Qt does) without its text: the key
// with its modifiers stays, nothing is typed.
void DeliverWithoutText(QWidget* w, QKeyEvent* ke) {
    QKeyEvent plain(ke->type(), ke->key(), ke->modifiers(), ke->nativeScanCode(), ke->nativeVirtualKey(),
                    ke->nativeModifiers(), QString(), ke->isAutoRepeat(), static_cast<quint16>(ke->count()),
                    ke->device());
    QCoreApplication::sendEvent(w, &plain);
}

TMainMenu* MenuOfBar(const QMenuBar* bar) {
    for (TMainMenu* m : LiveMainMenus())
        if (m->MenuBar() == bar) return m;
    return nullptr;
}

// The lone Alt: the window where Alt went down with no other key or click since, and the window
// that waits for a letter of the main form's menu (whose bar shows the wait).
struct LoneAlt {
    QPointer<QWidget> downIn;
    QPointer<QWidget> waiting;
    QPointer<QMenuBar> bar;
};

LoneAlt& Alt() {
    static LoneAlt alt;
    return alt;
}

void EndWait() {
    LoneAlt& alt = Alt();
    if (auto* b = dynamic_cast<MenuBarWidget*>(alt.bar.data())) b->SetWaiting(false);
    alt.waiting = nullptr;
    alt.bar = nullptr;
}

// Alt released with nothing pressed since it went down, in w. A window with a bar of its own is
// left to it; in another window whose keys go on to the main form's menu the wait begins, or ends
// when it was waiting.
void LoneAltReleased(QWidget* w) {
    LoneAlt& alt = Alt();
    QWidget* window = w->window();
    if (alt.waiting == window) {
        EndWait();
        return;
    }
    EndWait();
    if (MenuOfWindow(w)) return;
    TMainMenu* menu = MenuKeysGoOnTo(w);
    if (!menu || !menu->MenuBar()->isVisible()) return;
    alt.waiting = window;
    alt.bar = menu->MenuBar();
    if (auto* b = dynamic_cast<MenuBarWidget*>(menu->MenuBar())) b->SetWaiting(true);
}

// A key pressed while a menu waits for a letter (Qt's bar in its keyboard state with the focus,
// or a window's wait kept here): a character opens the first top-level entry with that letter
// and goes no further; Esc ends a window's wait. Any other key ends a window's wait and goes on
// (Alt alone ends it when released); in Qt's bar it is the bar's. True when the key is taken.
bool TakeWaitingKey(QWidget* w, const QKeyEvent* ke, bool press) {
    auto* bar = qobject_cast<QMenuBar*>(w);
    const bool barWaits = bar && InKeyboardState(bar);
    LoneAlt& alt = Alt();
    if (!barWaits && !alt.waiting) return false;
    TMainMenu* menu = barWaits ? MenuOfBar(bar)
                      : alt.waiting == w->window() && alt.bar ? MenuOfBar(alt.bar)
                                                              : nullptr;
    if (!barWaits) {
        const bool escape = ke->key() == Qt::Key_Escape && !(ke->modifiers() & ~Qt::KeypadModifier);
        if (!menu || (!escape && !TypesCharacter(ke))) {
            if (press && ke->key() != Qt::Key_Alt) EndWait();
            return false;
        }
        if (escape) {
            if (press) EndWait();
            return true;
        }
    } else if (!TypesCharacter(ke)) {
        return false;
    }
    if (!press) return true;
    const QKeySequence key(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(ke->key())));
    if (TMenuItem* entry = menu ? EntryForKey(menu, key) : nullptr) {
        EndWait();
        OpenEntry(menu, entry);
    }
    return true;
}

// Set while a key is delivered again from the filter, which leaves it alone then.
bool& Redelivering() {
    static bool on = false;
    return on;
}

// Esc in an open top-level entry of a bar: the entry closes and the bar leaves its keyboard
// state, so the focus goes back to the control it came from. True when the key is taken.
bool CloseEntryWithEscape(QWidget* w, const QKeyEvent* ke) {
    auto* open = qobject_cast<QMenu*>(w);
    if (!open || ke->key() != Qt::Key_Escape || (ke->modifiers() & ~Qt::KeypadModifier)) return false;
    QPointer<QMenuBar> bar;
    for (TMainMenu* m : LiveMainMenus())
        if (QMenuBar* b = m->MenuBar(); b && b->activeAction() && b->activeAction()->menu() == open) bar = b;
    if (!bar) return false;
    // The control the bar's window gives the focus to; an inactive window's (the bar opened from
    // another window) would keep the bar instead.
    const QPointer<QWidget> kept = bar->window()->focusWidget();
    Redelivering() = true;
    QKeyEvent again(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->nativeScanCode(), ke->nativeVirtualKey(),
                    ke->nativeModifiers(), ke->text(), ke->isAutoRepeat(), static_cast<quint16>(ke->count()),
                    ke->device());
    QCoreApplication::sendEvent(open, &again);
    // Qt's menu leaves its entry selected in the bar: Esc there leaves the bar.
    if (bar && bar->activeAction() && !EntryOpen(bar)) {
        QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &leave);
    }
    Redelivering() = false;
    if (bar && kept && kept != bar && bar->window()->focusWidget() == bar) kept->setFocus();
    return true;
}

class MenuShortCutFilter : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            Alt().downIn = nullptr;
            if (Alt().waiting) EndWait();
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            // Alt and a key the window system keeps (Alt+Tab to another window) is no lone Alt.
            Alt().downIn = nullptr;
            return false;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            Alt().downIn = nullptr;
            if (Alt().waiting && o == Alt().waiting.data()) EndWait();
            return false;
        case QEvent::KeyRelease:
            if (auto* w = qobject_cast<QWidget*>(o);
                w && !Redelivering() && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt && Alt().downIn &&
                Alt().downIn == w->window()) {
                Alt().downIn = nullptr;
                LoneAltReleased(w);
            }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: break;
        default: return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || Redelivering()) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress) {
            // Alt goes down alone (on some systems the press already carries Alt).
            const bool aloneAlt = ke->key() == Qt::Key_Alt && !(ke->modifiers() & ~Qt::AltModifier);
            Alt().downIn = aloneAlt ? w->window() : nullptr;
        }
        if (TakeWaitingKey(w, ke, e->type() == QEvent::KeyPress)) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress && CloseEntryWithEscape(w, ke)) {
            e->accept();
            return true;
        }
        const Qt::KeyboardModifiers mods =
            ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (ke->key() == 0 || ke->key() == Qt::Key_unknown) return false;
        const QKeySequence key(QKeyCombination(mods, static_cast<Qt::Key>(ke->key())));
        if (e->type() == QEvent::KeyPress) {
            const bool cut = (mods == Qt::ControlModifier && ke->key() == Qt::Key_X) ||
                             (mods == Qt::ShiftModifier && ke->key() == Qt::Key_Delete);
            const bool redo = mods == Qt::ControlModifier && ke->key() == Qt::Key_Y;
            const bool done = (cut && CopyFromReadOnlyField(w)) || (redo && RedoInQtField(w)) ||
                              OpenOwnEntry(w, key) || HandOnToMainMenu(w, key, IsTextKey(mods, ke->key()));
            if (!done) {
                if (!AltWouldType(ke) || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) return false;
                DeliverWithoutText(w, ke);
            }
            ke->accept();
            return true;
        }
        const QWidget* window = w->window();
        for (const TMainMenu* m : LiveMainMenus()) {
            const QMenuBar* bar = m->MenuBar();
            if (!bar || !bar->parentWidget()) continue;
            // An open menu of the bar hands on a key that none of its items takes: to the bar,
            // which moves on to the next entry with the letter (OpenOwnEntry).
            if (qobject_cast<QMenu*>(w) && bar->activeAction() && bar->activeAction()->menu() &&
                bar->activeAction()->menu()->isVisible() && EntryForKey(m, key)) {
                e->accept();
                return true;
            }
            if (bar->window() != window) continue;
            if (EntryForKey(m, key)) {
                e->accept();  // the key press opens the entry (OpenOwnEntry), not Qt's menu bar
                return true;
            }
            if (!ItemsTakeKey(m->Items(), key, true)) continue;
            if (IsTextKey(mods, ke->key()) && IsTextField(w)) {
                e->accept();  // the field keeps the key
                return true;
            }
            e->ignore();  // the focused control does not keep the key
            return true;
        }
        return false;
    }
};

}  // namespace

void detail::InstallKeyFilter() {
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    static MenuShortCutFilter* filter = new MenuShortCutFilter;
    app->installEventFilter(filter);
    installedOn = app;
}

// ---- TMenu / TMainMenu --------------------------------------------------------------------------

TMenu::TMenu(rtl::TComponent* owner) : rtl::TComponent(owner) {
    items_ = new TMenuItem(nullptr);
    items_->rootOf_ = this;
}

TMenu::~TMenu() {
    // Free the items before the container they sit in.
    delete items_;
    items_ = nullptr;
}

TMainMenu::TMainMenu(rtl::TComponent* owner) : TMenu(owner) {
    bar_ = new MenuBarWidget;
    bar_->setNativeMenuBar(false);
    bar_->hide();
    LiveMainMenus().push_back(this);
    InstallKeyFilter();
    if (auto* f = dynamic_cast<TCustomForm*>(owner))
        if (!f->Menu()) f->SetMenu(this);
}

TMainMenu::~TMainMenu() {
    auto& live = LiveMainMenus();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The root item (and with it every top-level action) goes first, while the bar exists.
    delete items_;
    items_ = nullptr;
    if (form_) form_->SetMenu(nullptr);
    delete bar_;
    bar_ = nullptr;
}

QMenuBar* TMainMenu::MenuBar() const { return bar_; }

QWidget* TMainMenu::RootContainer() { return bar_; }

void TMainMenu::TopLevelChanged() {
    if (form_) form_->LayoutFrame();
}

// ---- TPopupMenu ---------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(rtl::TComponent* owner) : TMenu(owner) { menu_ = new QMenu; }

TPopupMenu::~TPopupMenu() {
    // The items (and their actions) go first, while the menu exists.
    delete items_;
    items_ = nullptr;
    delete menu_;
    menu_ = nullptr;
}

QWidget* TPopupMenu::RootContainer() { return menu_; }

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup) OnPopup(this);
    menu_->exec(QPoint(X, Y));
}

void SetPopupMenu(TControl* Control, TPopupMenu* Menu) {
    if (!Control || !Control->Widget()) return;
    QWidget* w = Control->Widget();
    QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!Menu) {
        w->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tied to the menu's widget: the connection ends when either side is freed.
    QObject::connect(w, &QWidget::customContextMenuRequested, Menu->Menu(),
                     [Control, Menu, w](const QPoint& pos) {
                         // A scroll area reports the position in its viewport.
                         const auto* area = qobject_cast<QAbstractScrollArea*>(w);
                         const QPoint global = area ? area->viewport()->mapToGlobal(pos)
                                                    : w->mapToGlobal(pos);
                         Menu->PopupComponent = Control;
                         InvokeHandler(Menu, [&] { Menu->Popup(global.x(), global.y()); });
                     });
}

}  // namespace gui
