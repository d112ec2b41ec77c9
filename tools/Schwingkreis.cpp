/*
 * Builds a resonance calculator in code, with three groups that each solve f = 1/(2π√(LC)) for one
 * quantity from the other two. Each group has two inputs, each with a unit box, plus an arrow and
 * a read-only result field. Every input is wrapped in a TTypedNumberField, which reads its text
 * and also times the warnings about bad text. A change to any input or unit box runs its group's
 * Calc, which reads both inputs scaled by their unit factors. ShowGroupResult then fills, clears
 * or keeps the result. No Calc does anything while the form is still loading.
 */
#include "tools/Schwingkreis.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "radio/UnitConversionLib.h"

namespace {

constexpr double TwoPi = 6.283185307179586;
const gdi::TColor clLime = 0x00FF00;

gui::TGroupBox* MakeGroup(gui::TForm* form, const char* caption, int top) {
    auto* g = new gui::TGroupBox(form);
    g->SetParent(form);
    g->SetCaption(caption);
    g->SetBounds(8, top, 440, 96);
    return g;
}

void MakeLetter(gui::TGroupBox* g, const char* text, int top) {
    auto* l = new gui::TLabel(g->Owner());
    l->SetParent(g);
    l->SetCaption(text);
    l->Font()->SetName("Arial");
    l->Font()->SetHeight(-15);
    l->Font()->SetStyle(gdi::fsBold);
    l->SetBounds(12, top + 3, 14, 18);
}

gui::TEdit* MakeInput(gui::TGroupBox* g, int top) {
    auto* e = new gui::TEdit(g->Owner());
    e->SetParent(g);
    e->SetBounds(30, top, 100, 25);
    e->SetColor(clLime);
    e->Font()->SetName("Arial");
    e->Font()->SetHeight(-15);
    e->Font()->SetStyle(gdi::fsBold);
    return e;
}

// The start index picks the unit shown first: with the lists below, 2 selects "µH" in kInductance
// and "MHz" in kFrequency, and 4 selects "pF" in kCapacitance.
gui::TComboBox* MakeUnit(gui::TGroupBox* g, int top, std::initializer_list<const char*> units, int start) {
    auto* c = new gui::TComboBox(g->Owner());
    c->SetParent(g);
    c->SetBounds(136, top, 64, 23);
    c->SetColor(gdi::clYellow);
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-13);
    for (const char* u : units) c->Items()->Add(u);
    c->SetItemIndex(start);
    return c;
}

gui::TEdit* MakeResult(gui::TGroupBox* g) {
    auto* e = new gui::TEdit(g->Owner());
    e->SetParent(g);
    e->SetBounds(280, 35, 148, 25);
    e->SetColor(gdi::clYellow);
    e->SetReadOnly(true);
    e->SetTabStop(false);
    e->Font()->SetName("Arial");
    e->Font()->SetHeight(-15);
    e->Font()->SetStyle(gdi::fsBold);
    return e;
}

kit::TKitTechnicalLine* MakeArrow(gui::TGroupBox* g, int left, int width) {
    auto* t = new kit::TKitTechnicalLine(g->Owner());
    t->SetParent(g);
    t->SetBounds(left, 35, width, 25);
    t->SetSignSize(20);
    t->SetFillColor(gdi::clYellow);
    return t;
}

// The order of these names sets what the start indexes given to MakeUnit select. The selected name
// is passed to the unit-factor functions, which turn it into a factor.
const std::initializer_list<const char*> kInductance = {"H", "mH", "µH", "nH"};
const std::initializer_list<const char*> kCapacitance = {"F", "mF", "µF", "nF", "pF", "fF"};
const std::initializer_list<const char*> kFrequency = {"Hz", "kHz", "MHz", "GHz"};

// A group's result from its two inputs: empty while one of them is not a number, or is 0 or
// negative (no resonance); kept while one is empty; else the formula's text.
template <class Formula>
void ShowGroupResult(gui::TEdit& result, const TFieldNumber& a, const TFieldNumber& b, Formula text) {
    if (a.Bad || b.Bad) {
        result.SetText("");
        return;
    }
    if (a.Empty || b.Empty) return;
    if (a.Value <= 0 || b.Value <= 0) {
        result.SetText("");
        return;
    }
    result.SetText(" " + text(a.Value, b.Value));
}

}  // namespace

TFormSchwingkreis::TFormSchwingkreis(rtl::TComponent* owner) : gui::TForm(owner) {
    SetName("FormSchwingkreis");
    SetCaption("Schwingkreis");
    SetBorderStyle(gui::bsSingle);
    SetBorderIcons(gui::biSystemMenu);
    SetPosition(gui::poScreenCenter);
    SetClientWidth(456);
    SetClientHeight(320);

    GBFrequenz = MakeGroup(this, "Frequenz gesucht", 8);
    MakeLetter(GBFrequenz, "L", 22);
    EditL1 = MakeInput(GBFrequenz, 22);
    CBLUnit1 = MakeUnit(GBFrequenz, 23, kInductance, 2);
    MakeLetter(GBFrequenz, "C", 56);
    EditC1 = MakeInput(GBFrequenz, 56);
    CBCUnit1 = MakeUnit(GBFrequenz, 57, kCapacitance, 4);
    TechnicalLine1 = MakeArrow(GBFrequenz, 210, 60);
    EditF1 = MakeResult(GBFrequenz);

    GBKapazitaet = MakeGroup(this, "Kapazität gesucht", 112);
    MakeLetter(GBKapazitaet, "L", 22);
    EditL2 = MakeInput(GBKapazitaet, 22);
    CBLunit2 = MakeUnit(GBKapazitaet, 23, kInductance, 2);
    MakeLetter(GBKapazitaet, "f", 56);
    editF2 = MakeInput(GBKapazitaet, 56);
    CBFUnit2 = MakeUnit(GBKapazitaet, 57, kFrequency, 2);
    TechnicalLine2 = MakeArrow(GBKapazitaet, 214, 52);
    EditC2 = MakeResult(GBKapazitaet);

    GBInduktivitaet = MakeGroup(this, "Induktivität gesucht", 216);
    MakeLetter(GBInduktivitaet, "C", 22);
    EditC3 = MakeInput(GBInduktivitaet, 22);
    CBCunit3 = MakeUnit(GBInduktivitaet, 23, kCapacitance, 4);
    MakeLetter(GBInduktivitaet, "f", 56);
    EditF3 = MakeInput(GBInduktivitaet, 56);
    CBFunit3 = MakeUnit(GBInduktivitaet, 57, kFrequency, 2);
    TechnicalLine3 = MakeArrow(GBInduktivitaet, 214, 52);
    EditL3 = MakeResult(GBInduktivitaet);

    // Each wrapper hooks the window messages of its edit, so it has to be made after the edit
    // exists.
    numL1_ = std::make_unique<TTypedNumberField>(EditL1);
    numC1_ = std::make_unique<TTypedNumberField>(EditC1);
    numL2_ = std::make_unique<TTypedNumberField>(EditL2);
    numF2_ = std::make_unique<TTypedNumberField>(editF2);
    numC3_ = std::make_unique<TTypedNumberField>(EditC3);
    numF3_ = std::make_unique<TTypedNumberField>(EditF3);
    auto calc1 = [this](rtl::TObject* s) { Calc1(s); };
    auto calc2 = [this](rtl::TObject* s) { Calc2(s); };
    auto calc3 = [this](rtl::TObject* s) { Calc3(s); };
    // The chained assignment gives the edit and the unit box of a group the same handler, so
    // changing a unit recomputes the result just as typing does.
    EditL1->OnChange = CBLUnit1->OnChange = EditC1->OnChange = CBCUnit1->OnChange = calc1;
    EditL2->OnChange = CBLunit2->OnChange = editF2->OnChange = CBFUnit2->OnChange = calc2;
    EditC3->OnChange = CBCunit3->OnChange = EditF3->OnChange = CBFunit3->OnChange = calc3;

    OnCreate = [this](rtl::TObject* s) { FormCreate(s); };
}

void TFormSchwingkreis::FormCreate(rtl::TObject*) {
    // Runs as the OnCreate handler and appends the version and subject to the caption set in the
    // constructor.
    SetCaption(Caption() + " v1.1 - Resonanz eines LC-Kreises");
}

// Each group reads both of its inputs on every change, so that a bad text is warned about when
// its field comes to hold it, whatever the other field holds.
void TFormSchwingkreis::Calc1(rtl::TObject*) {
    // True while the component state holds csLoading, so no input is read and no warning is posted
    // before the form is complete.
    if (Building()) return;
    const TFieldNumber C = numC1_->Read(CapacitanceFactor(CBCUnit1->Text()));
    const TFieldNumber L = numL1_->Read(InductanceFactor(CBLUnit1->Text()));
    // C goes in as the first input and L as the second, so the lambda gets them in that order.
    ShowGroupResult(*EditF1, C, L, [](double C, double L) {
        // Example: L = 1 µH (1e-6) and C = 100 pF (1e-10) give LC = 1e-16 and √(LC) = 1e-8.
        // Multiplied by 2π this is 6.283e-8, so f ≈ 15.9 MHz, which is formatted with the unit
        // "Hz".
        return FormatWithPrefix("Hz", 1 / (std::sqrt(L * C) * TwoPi));
    });
}

void TFormSchwingkreis::Calc2(rtl::TObject*) {
    if (Building()) return;
    const TFieldNumber L = numL2_->Read(InductanceFactor(CBLunit2->Text()));
    const TFieldNumber f = numF2_->Read(FrequencyFactor(CBFUnit2->Text()));
    ShowGroupResult(*EditC2, L, f, [](double L, double f) {
        // Solves the resonance formula for C = (1/(2πf))² / L. Example: f = 15.915 MHz gives x ≈
        // 1e-8 and x² ≈ 1e-16, and with L = 1 µH this gives C ≈ 1e-10 F (100 pF).
        const double x = 1 / (TwoPi * f);
        return FormatWithPrefix("F", x * x * (1 / L));
    });
}

void TFormSchwingkreis::Calc3(rtl::TObject*) {
    if (Building()) return;
    const TFieldNumber C = numC3_->Read(CapacitanceFactor(CBCunit3->Text()));
    const TFieldNumber f = numF3_->Read(FrequencyFactor(CBFunit3->Text()));
    ShowGroupResult(*EditL3, C, f, [](double C, double f) {
        // The same rearrangement with C in place of L gives L = (1/(2πf))² / C.
        const double x = 1 / (TwoPi * f);
        return FormatWithPrefix("H", x * x * (1 / C));
    });
}
