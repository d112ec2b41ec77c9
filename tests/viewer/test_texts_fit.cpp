// Every caption and value the fixed-size controls show fits them, measured with the font the
// platform gives the controls and the room their Qt style leaves for text.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

// Returns the advance width in pixels of the text in the font the control draws with, the measure
// every check below compares with a room.
int TextWidth(gui::TControl* c, const std::string& text) {
    // A windowless control has no widget: it draws with its own font on the parent's surface.
    const QFont font = c->Widget() ? c->Widget()->font() : gdi::FontToQFont(*c->Font());
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

// The room QLineEdit draws its text in: the contents less its own 2-pixel margin on each side.
int EditRoom(QLineEdit* w) {
    // The option is filled the way the line edit fills it for painting (frame width from the
    // style, sunken, no mid line), so SE_LineEditContents yields the rectangle the widget draws
    // into.
    QStyleOptionFrame opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    opt.lineWidth = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w);
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = w->style()->subElementRect(QStyle::SE_LineEditContents, &opt, w);
    // Text margins set on the edit narrow the room too: a contents width of 60 with margins 1 and
    // 1 leaves 60 - 2 - 4 = 54 pixels.
    const QMargins m = w->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2;
}

// The style's contents rectangle for a push button of its current size, inside frame and padding;
// the caption must fit its width.
int ButtonRoom(QPushButton* w) {
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    return w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w).width();
}

// A radio item's label gets the button's width less the indicator and the indicator-to-label
// spacing, both asked of the style with no option given.
int RadioRoom(QRadioButton* w) {
    QStyle* s = w->style();
    return w->width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) -
           s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
}

}  // namespace

// Each test starts from a started viewer, so form and FormMessExport hold laid-out controls; the
// helpers use EXPECT, so one test reports every text that does not fit.
class TextsFitTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        StartUp();
    }
    // A width equal to the room passes; the failure message names the text and both widths.
    static void ExpectFits(const std::string& what, int width, int room) {
        EXPECT_LE(width, room) << what << ": " << width << " pixels in " << room;
    }
    void ExpectEditFits(gui::TCustomEdit* e, const std::string& text) {
        // The widget is taken to be a QLineEdit; the text measured need not be the one shown, so
        // longer cases can be checked.
        ExpectFits(text, TextWidth(e, text), EditRoom(static_cast<QLineEdit*>(e->Widget())));
    }
    void ExpectButtonFits(gui::TButton* b) {
        ExpectFits(b->Caption(), TextWidth(b, b->Caption()),
                   ButtonRoom(static_cast<QPushButton*>(b->Widget())));
    }
    // Each radio item is a Qt child widget, so it is measured with that widget's own font and
    // text.
    void ExpectRadioItemsFit(gui::TRadioGroup* g) {
        for (QRadioButton* b : g->Widget()->findChildren<QRadioButton*>())
            ExpectFits(b->text().toStdString(),
                       QFontMetrics(b->font()).horizontalAdvance(b->text()), RadioRoom(b));
    }
    // A label ends before the control beside it (or the group's inner edge).
    void ExpectLabelFits(gui::TLabel* l, const std::string& text, int right) {
        // Left edge plus text width must stay 2 pixels short of right: Left 8 with a 40-pixel
        // caption needs right of at least 50.
        ExpectFits(text, l->Left() + TextWidth(l, text), right - 2);
    }
};

TEST_F(TextsFitTest, LimitsAndTheirUnitsForEveryBandModeAndFieldType) {
    for (int type = 0; type <= 2; ++type) {
        // The field type is set outside both loops, and the band handler runs only after band and
        // mode are both set, so the texts read reflect all three choices.
        form->RGFeldTyp->SetItemIndex(type);
        for (int band = 0; band < form->CBBand->Items()->Count(); ++band)
            for (int mode = 0; mode < form->CBMode->Items()->Count(); ++mode) {
                form->CBBand->SetItemIndex(band);
                form->CBMode->SetItemIndex(mode);
                // Run directly with no sender, before any text or caption is read.
                form->CBBandChange(nullptr);
                ExpectEditFits(form->EditPS, form->EditPS->Text());
                ExpectEditFits(form->EditHsm, form->EditHsm->Text());
                ExpectLabelFits(form->LAPS, form->LAPS->Caption(), form->EditPS->Left());
                ExpectLabelFits(form->LAHSM, form->LAHSM->Caption(), form->EditHsm->Left());
                ExpectRadioItemsFit(form->RGBezug);
            }
    }
    // A pacemaker limit for H of five digits shows in full.
    form->RGFeldTyp->SetItemIndex(1);
    // A given string rather than the edit's current text, so this width is checked whatever the
    // last band and mode show.
    ExpectEditFits(form->EditHsm, "0,07300");
}

TEST_F(TextsFitTest, PowerFieldsButtonsChoicesAndLabels) {
    for (gui::TCustomEdit* e : {static_cast<gui::TCustomEdit*>(form->EditPWRin),
                                static_cast<gui::TCustomEdit*>(form->EditPWRShow)})
        ExpectEditFits(e, "1000 W");
    for (gui::TButton* b : {form->ButToggleMinus, form->ButTooglePlus, form->ButZeigen,
                            form->ButHideOvl, form->But10, form->But100, form->But750,
                            FormMessExport->ButClear, FormMessExport->ButDelete,
                            FormMessExport->ButSave})
        ExpectButtonFits(b);
    ExpectRadioItemsFit(form->RGKomponente);
    ExpectRadioItemsFit(form->RGFeldTyp);
    for (gui::TComboBox* c : {form->CBBand, form->CBMode}) {
        // The combobox's room comes from its line edit, less 2 pixels each side; QComboBox has no
        // line edit unless editable, which stops this test.
        QLineEdit* edit = static_cast<QComboBox*>(c->Widget())->lineEdit();
        ASSERT_NE(edit, nullptr);
        for (int i = 0; i < c->Items()->Count(); ++i)
            ExpectFits(c->Items()->Get(i), TextWidth(c, c->Items()->Get(i)), edit->width() - 4);
    }
    ExpectLabelFits(form->LABand, "Band", form->CBBand->Left());
    ExpectLabelFits(form->LAMode, "Mode", form->CBMode->Left());
    ExpectLabelFits(form->LAPWRin, "File", form->EditPWRin->Left());
    ExpectLabelFits(form->LAPWRShow, "Darst.", form->EditPWRShow->Left());
    ExpectLabelFits(form->laBoden, "Boden", form->laAntenne->Left());
    ExpectLabelFits(form->laAntenne, "Antenne", form->ButZeigen->Left());
    // The read-out lines at their longest within the group "Geometrie".
    const int inner = form->GBGeometrie->Width() - 4;
    for (const char* text : {"x-Intervall: -100,0 m ... 100,0 m",
                             "Koordinaten   x: -100,0 m   y: -100,0 m",
                             "Feldquadrat   x: -100,0 m   y: -100,0 m",
                             "Feldstärke    >100000,0 V/m", "Impedanz      1234,567 Ohm"})
        ExpectLabelFits(form->LAcoords, text, inner);
}

// The file power fits its field at any power a field file may hold, from the smallest Double
// above 0 to the largest, with three significant digits.
TEST_F(TextsFitTest, FilePowerFitsItsFieldAtAnyPower) {
    // The two ends of the double range, the smallest being subnormal, and two fixed values.
    std::vector<double> powers = {std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(), 99999.4, 0.000999};
    // Decades from 1e-320 to 1e307 with mantissas 1, 5.55 and 9.994; 9.994e307 still lies below
    // the largest double, about 1.8e308.
    for (int e = -320; e <= 307; ++e)
        for (double m : {1.0, 5.55, 9.994}) powers.push_back(m * std::pow(10.0, e));
    for (const double p : powers) {
        // The global Power is set and the plane is shown again before the edit's text is read.
        Power = p;
        form->ShowPlane(0);
        const std::string text = form->EditPWRin->Text();
        ExpectEditFits(form->EditPWRin, text);
        EXPECT_TRUE(text.ends_with(" W")) << text;
    }
}

TEST_F(TextsFitTest, MeasuredValuesGridShowsItsHeadingsAndValuesInFull) {
    FormMessExport->add("E [V/m]", -10.5, -10.5, 10.5, 15.3809, 123.4, 99.9);
    FormMessExport->add("H [A/m]", 10, 10, 2, 0.0735, 267.3, 100.7);
    TBKStringGrid& g = *FormMessExport->SGExport;
    auto* view = static_cast<QTableView*>(g.Widget());
    QStyle* s = view->style();
    // Cell text is inset by the focus frame margin plus one pixel each side, headings by the
    // header margin: a margin of 2 gives 50 - 2 * 3 = 44 pixels for a value.
    const int cellMargin = s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int headMargin = s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
    for (int c = 0; c < g.ColCount(); ++c) {
        const int width = view->columnWidth(c);
        // Every column is expected at exactly 50 pixels, so the rooms above do not depend on
        // resizing.
        EXPECT_EQ(width, 50);
        ExpectFits(g.Cells(c, 0), TextWidth(&g, g.Cells(c, 0)), width - 2 * headMargin);
        for (int r = 1; r < g.RowCount(); ++r)
            ExpectFits(g.Cells(c, r), TextWidth(&g, g.Cells(c, r)), width - 2 * cellMargin);
    }
    // The value keeps all four decimals, with a comma as decimal separator.
    EXPECT_EQ(g.Cells(4, 1), "15,3809");
    EXPECT_EQ(g.Cells(6, 0), "%gwHSM");
}

TEST_F(TextsFitTest, LeftColumnFitsTheMainWindowsClientArea) {
    int bottom = 0;
    // Listed top to bottom; each must start at or below the lowest bottom seen so far.
    const std::initializer_list<gui::TControl*> column = {
        form->GBGeometrie, form->RGKomponente, form->RGFeldTyp, form->GBOverLay,
        form->GBLeistung,  form->GBGrenzwerte, form->GBSkala};
    for (gui::TControl* c : column) {
        EXPECT_GE(c->Top(), bottom) << c->Name();  // no overlap
        // The running maximum keeps a shorter later control from lowering the bound.
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    // A title bar and menu bar of 51 pixels (a common frame) leave 585 pixels of the 636.
    EXPECT_LE(bottom, 636 - 51);
    // The field panel must also end within the client height, and its right edge 2 pixels inside
    // the 822-pixel width.
    EXPECT_LE(form->PanelFeld->Top() + form->PanelFeld->Height(), 636 - 51);
    EXPECT_LE(form->PanelFeld->Left() + form->PanelFeld->Width(), 822 - 2);
}
