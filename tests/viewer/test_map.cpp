// The colour map of a plane: pixels, extent and screen mapping, the reference of the colour
// scale, display power, failures that leave the map as it was, and the plane, component and
// field-type controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

#include "tests/support/FocusKeys.h"
#include "foundation/ColorLib.h"
#include "foundation/MathLib.h"
#include "radio/AfuLib.h"
#include "viewer/FeldorVars.h"
#include "viewer/SkalarFeld2.h"
#include "tests/support/EventLoop.h"
#include "FailingAllocation.h"
#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

using ValueFn = std::function<double(double x, double y)>;

// A regular grid of samples from (x0, y0) to (x1, y1), row by row.
std::unique_ptr<TSkalarFeld2> Grid(double x0, double x1, double dx, double y0, double y1,
                                   double dy, const ValueFn& value) {
    auto p = std::make_unique<TSkalarFeld2>();
    const int nx = static_cast<int>(std::lround((x1 - x0) / dx));
    const int ny = static_cast<int>(std::lround((y1 - y0) / dy));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = x0 + i * dx, y = y0 + j * dy;
            p->Add(x, y, value(x, y));
        }
    return p;
}

gdi::TColor MapPixel(TFormFeldor* form, int x, int y) {
    const gdi::TBitmap* b = form->ImageFeld->Picture()->Graphic();
    const std::uint8_t* p = b->ScanLine(y) + 3 * x;
    return gdi::RGB(p[2], p[1], p[0]);
}

gdi::TBitmap& MapBitmap(TFormFeldor* form) { return *form->ImageFeld->Picture()->Bitmap(); }

// The map's colour of a displayed value against the reference of the scale.
gdi::TColor Expected(double shown, double bezug) {
    return ValueToScaleColor(static_cast<double>(Clip01(shown / bezug)));
}

class MapTest : public ViewerFixture {
protected:
    // Start-up with a field type and reference chosen without a plane being rendered.
    void Ready(int feldTypItem = 0, int bezugItem = 0) {
        StartUp();
        RGSilently(form->RGFeldTyp, feldTypItem);
        form->UpdateGrenzwerte(nullptr);
        RGSilently(form->RGBezug, bezugItem);
    }
    static void RGSilently(gui::TRadioGroup* rg, int item) {
        auto handler = rg->OnClick;
        rg->OnClick = nullptr;
        rg->SetItemIndex(item);
        rg->OnClick = handler;
    }
    // Puts one plane of E points at the given height into the point set.
    static void AddEPlane(double z, int n = 5) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) AppendFieldPoint(i, j, z, z + i, i, j, -1);
    }
};

TEST_F(MapTest, ExamplePlaneGivesOnePixelPerGridPointAndTheScreenMapping) {
    Ready(0, 0);
    ArrowPos = 1.0;
    Power = 100;
    PowerShow = 750;
    // Every sample a value of its own; the maximum sits at (10, 20).
    CurrentPlane = Grid(-10, 10, 0.5, 0, 20, 0.5, [](double x, double y) {
        return 3 + 0.37 * (x + 10) + 0.11 * y * y;
    });
    form->FeldShow2();

    EXPECT_TRUE(FieldShown);
    EXPECT_DOUBLE_EQ(PixelPerMeter, 2);
    EXPECT_DOUBLE_EQ(ScreenScale, 28.45);
    EXPECT_DOUBLE_EQ(ScreenOriginX, -10);
    EXPECT_DOUBLE_EQ(ScreenOriginY, 20);
    EXPECT_DOUBLE_EQ(PlaneXMin, -10);
    EXPECT_DOUBLE_EQ(PlaneXMax, 10);
    EXPECT_DOUBLE_EQ(PlaneYMin, 0);
    EXPECT_DOUBLE_EQ(PlaneYMax, 20);
    EXPECT_EQ(form->LAxRange->Caption(), "x-Intervall: -10,0 m ... 10,0 m");
    EXPECT_EQ(form->LAyRange->Caption(), "y-Intervall: 0,0 m ... 20,0 m");
    ASSERT_EQ(MapBitmap(form).Width(), 41);
    ASSERT_EQ(MapBitmap(form).Height(), 41);

    // Stretched proportionally from the top-left corner over the whole image.
    EXPECT_TRUE(form->ImageFeld->Stretch());
    EXPECT_TRUE(form->ImageFeld->Proportional());
    EXPECT_EQ(form->ImageFeld->DestRect(), gdi::Rect(0, 0, 569, 569));

    // Every pixel: its sample's value at the display power (as ScaleFieldStrength gives it)
    // against the maximum, north up.
    const double fmax = ScaleFieldStrength(3 + 0.37 * 20 + 0.11 * 400, Power, PowerShow);
    EXPECT_DOUBLE_EQ(BezugsFeld, fmax);
    const TSkalarFeld2& p = *CurrentPlane;
    for (int k = 0; k < p.Count(); ++k) {
        const int px = static_cast<int>(std::lround((p.x[k] + 10) * 2));
        const int py = 40 - static_cast<int>(std::lround(p.y[k] * 2));
        ASSERT_EQ(MapPixel(form, px, py),
                  Expected(ScaleFieldStrength(p.Feld[k], Power, PowerShow), BezugsFeld))
            << "sample " << k;
    }
    EXPECT_EQ(MapPixel(form, 40, 0), gdi::TColor{0x0000FF});  // the maximum is full red
    // The sample (-10, 20) is pixel (0, 0), the sample (10, 0) pixel (40, 40).
    EXPECT_EQ(MapPixel(form, 0, 0), Expected(ScaleFieldStrength(3 + 44, Power, PowerShow), fmax));
    EXPECT_EQ(MapPixel(form, 40, 40),
              Expected(ScaleFieldStrength(3 + 0.37 * 20, Power, PowerShow), fmax));
}

TEST_F(MapTest, PowerRescalingMatchesScaleFieldStrengthBitForBit) {
    // The map takes the square root once per plane; that must equal the per-sample call.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mag(-30, 30);
    const double powers[] = {1, 2, 7.5, 100, 333, 750, 1000, 0.3};
    for (double pOld : powers)
        for (double pNew : powers) {
            const long double factor = std::sqrt(static_cast<long double>(pNew) / pOld);
            for (int i = 0; i < 2000; ++i) {
                const double e = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                                            static_cast<int>(mag(rng)));
                ASSERT_EQ(ScaleFieldStrength(e, pOld, pNew), static_cast<double>(e * factor))
                    << e << " " << pOld << " " << pNew;
            }
        }
}

TEST_F(MapTest, AValueEqualToTheReferenceTakesTheColourAtTheArrow) {
    Ready(0, 0);
    Power = PowerShow = 1;
    // One row: 0, 10, ..., 100 against the plane maximum.
    CurrentPlane = Grid(0, 10, 1, 0, 0, 1, [](double x, double) { return 10 * x; });
    for (double arrow : {1.0, 0.8, 0.5}) {
        ArrowPos = arrow;
        form->FeldShow2();
        EXPECT_DOUBLE_EQ(BezugsFeld, 100 * (1 / arrow));
        EXPECT_EQ(MapPixel(form, 10, 0), ValueToScaleColor(arrow)) << arrow;
        EXPECT_EQ(MapPixel(form, 0, 0), gdi::clBlack);
    }
    EXPECT_NE(MapPixel(form, 10, 0), gdi::TColor{0x0000FF});

    // Against the fixed 10 V/m with the arrow at 0.8: 10 V/m in the arrow's colour, red from
    // 12.5 V/m on.
    RGSilently(form->RGBezug, 6);
    ArrowPos = 0.8;
    CurrentPlane = Grid(0, 3, 1, 0, 0, 1, [](double x, double) { return 7.5 + 2.5 * x; });
    form->FeldShow2();
    EXPECT_EQ(MapPixel(form, 1, 0), ValueToScaleColor(0.8));
    EXPECT_EQ(MapPixel(form, 2, 0), gdi::TColor{0x0000FF});
    EXPECT_EQ(MapPixel(form, 3, 0), gdi::TColor{0x0000FF});
    EXPECT_EQ(MapPixel(form, 0, 0), ValueToScaleColor(0.6));
}

TEST_F(MapTest, DisplayPowerChangesEAndHButNotImpedance) {
    // E against the fixed 10 V/m: doubling the display power multiplies values by sqrt 2.
    Ready(0, 6);
    ArrowPos = 0.8;
    Power = 100;
    PowerShow = 100;
    CurrentPlane = Grid(0, 1, 1, 0, 1, 1, [](double, double) { return 5; });
    form->FeldShow2();
    EXPECT_DOUBLE_EQ(BezugsFeld, 12.5);
    EXPECT_EQ(MapPixel(form, 0, 0), Expected(5, 12.5));
    PowerShow = 200;
    form->FeldShow2();
    EXPECT_EQ(MapPixel(form, 0, 0), Expected(5 * std::sqrt(2.0), 12.5));
    EXPECT_NE(Expected(5, 12.5), Expected(5 * std::sqrt(2.0), 12.5));

    // Impedance against 377 Ohm: the power plays no part.
    RGSilently(form->RGFeldTyp, 2);
    form->UpdateGrenzwerte(nullptr);
    RGSilently(form->RGBezug, 6);
    CurrentPlane = Grid(0, 1, 1, 0, 1, 1, [](double, double) { return 200; });
    PowerShow = 100;
    form->FeldShow2();
    const gdi::TColor at100 = MapPixel(form, 1, 1);
    PowerShow = 1000;
    form->FeldShow2();
    EXPECT_EQ(MapPixel(form, 1, 1), at100);
    EXPECT_EQ(at100, Expected(200, 377 * (1 / 0.8)));
}

TEST_F(MapTest, ReferenceThatIsNotAboveZeroDrawsBlack) {
    Ready(0, 1);
    GrenzwertPS = NoValue;  // no limit for this band
    Power = PowerShow = 1;
    ArrowPos = 0.8;
    CurrentPlane = Grid(0, 2, 1, 0, 2, 1, [](double x, double) { return x - 1; });
    form->FeldShow2();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(MapPixel(form, x, y), gdi::clBlack) << x << "," << y;

    // A plane whose maximum is 0 under "max. Feldstärke".
    RGSilently(form->RGBezug, 0);
    CurrentPlane = Grid(0, 2, 1, 0, 2, 1, [](double, double) { return 0; });
    form->FeldShow2();
    EXPECT_EQ(MapPixel(form, 2, 2), gdi::clBlack);
    EXPECT_FALSE(std::isnan(ScreenScale));

    // Negative components under a positive reference are black as well.
    RGSilently(form->RGBezug, 3);
    CurrentPlane = Grid(0, 2, 1, 0, 2, 1, [](double x, double) { return x == 0 ? -3 : 1; });
    form->FeldShow2();
    EXPECT_EQ(MapPixel(form, 0, 0), gdi::clBlack);
    EXPECT_NE(MapPixel(form, 1, 0), gdi::clBlack);
}

TEST_F(MapTest, CoarseRowsAndSingleRowPlanes) {
    Ready(0, 0);
    ArrowPos = 1;
    Power = PowerShow = 1;
    // y step (1 m) twice the x step (0.5 m): two pixel rows per metre, every second row without
    // a sample. Such a row lies midway between two sample rows and takes the colour of the
    // earlier sample (the southern one, as the plane lists them).
    CurrentPlane = Grid(0, 2, 0.5, 0, 2, 1, [](double x, double y) { return 1 + x + 4 * y; });
    form->FeldShow2();
    ASSERT_EQ(MapBitmap(form).Width(), 5);
    ASSERT_EQ(MapBitmap(form).Height(), 5);
    for (int x = 0; x < 5; ++x) {
        const gdi::TColor north = Expected(1 + 0.5 * x + 8, BezugsFeld);  // y = 2: row 0
        const gdi::TColor middle = Expected(1 + 0.5 * x + 4, BezugsFeld);  // y = 1: row 2
        const gdi::TColor south = Expected(1 + 0.5 * x, BezugsFeld);  // y = 0: row 4
        ASSERT_NE(north, middle);
        EXPECT_EQ(MapPixel(form, x, 0), north) << x;
        EXPECT_EQ(MapPixel(form, x, 1), middle) << x;
        EXPECT_EQ(MapPixel(form, x, 2), middle) << x;
        EXPECT_EQ(MapPixel(form, x, 3), south) << x;
        EXPECT_EQ(MapPixel(form, x, 4), south) << x;
    }

    // All samples in one row: a bitmap one pixel high and a finite scale set by x alone.
    CurrentPlane = Grid(-2, 2, 0.5, 3, 3, 1, [](double x, double) { return x + 3; });
    form->FeldShow2();
    EXPECT_EQ(MapBitmap(form).Height(), 1);
    EXPECT_EQ(MapBitmap(form).Width(), 9);
    EXPECT_DOUBLE_EQ(ScreenScale, 569 * 2.0 / 8);
    EXPECT_DOUBLE_EQ(ScreenOriginY, 3);
}

TEST_F(MapTest, FailedRenderingLeavesMapAndMappingAsTheyWere) {
    Ready(0, 0);
    CurrentPlane = Grid(0, 4, 1, 0, 4, 1, [](double x, double) { return x; });
    form->FeldShow2();
    const gdi::TColor corner = MapPixel(form, 4, 0);
    const double scale = ScreenScale, bezug = BezugsFeld;
    const std::string xRange = form->LAxRange->Caption();

    auto unchanged = [&] {
        EXPECT_EQ(MapBitmap(form).Width(), 5);
        EXPECT_EQ(MapPixel(form, 4, 0), corner);
        EXPECT_DOUBLE_EQ(ScreenScale, scale);
        EXPECT_DOUBLE_EQ(BezugsFeld, bezug);
        EXPECT_DOUBLE_EQ(PlaneXMax, 4);
        EXPECT_DOUBLE_EQ(PixelPerMeter, 1);
        EXPECT_EQ(form->LAxRange->Caption(), xRange);
    };

    CurrentPlane = std::make_unique<TSkalarFeld2>();  // empty plane
    EXPECT_THROW(form->FeldShow2(), rtl::ERangeError);
    unchanged();


    // 0.1 m steps over 1 km: 10001 pixels wide is refused.
    CurrentPlane = std::make_unique<TSkalarFeld2>();
    CurrentPlane->Add(0, 0, 1);
    CurrentPlane->Add(0.1, 0, 1);
    CurrentPlane->Add(1000, 0.1, 1);
    try {
        form->FeldShow2();
        ADD_FAILURE() << "an oversized plane was drawn";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("10001 x 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("8192 x 8192"), std::string::npos) << e.what();
    }
    unchanged();

    // Not-a-number coordinates cannot make a bitmap either.
    CurrentPlane = std::make_unique<TSkalarFeld2>();
    CurrentPlane->Add(0, 0, 1);
    CurrentPlane->Add(1, 0, 1);
    CurrentPlane->Add(2, std::numeric_limits<double>::infinity(), 1);
    EXPECT_THROW(form->FeldShow2(), rtl::Exception);
    unchanged();

    // Up to 8192 pixels is fine.
    CurrentPlane = std::make_unique<TSkalarFeld2>();
    CurrentPlane->Add(0, 0, 1);
    CurrentPlane->Add(1, 0, 1);
    CurrentPlane->Add(8191, 0, 1);
    form->FeldShow2();
    EXPECT_EQ(MapBitmap(form).Width(), 8192);
}

class PlaneControlsTest : public MapTest {
protected:
    // Three E planes at 1, 2 and 3 m, listed in the plane combo, and a first rendering.
    void Loaded() {
        Ready(0, 1);
        for (double z : {1.0, 2.0, 3.0}) AddEPlane(z);
        ShowFirstEPlane();
    }
};

TEST_F(PlaneControlsTest, PlusAndMinusWrapAround) {
    Loaded();
    ASSERT_EQ(form->CBPlanes->Items()->Count(), 3);
    EXPECT_DOUBLE_EQ(CurrentHeight, 1.0);
    EXPECT_EQ(CurrentPlane->Count(), 25);

    form->ButToggleMinusClick(nullptr);  // first -> last
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 2);
    EXPECT_DOUBLE_EQ(CurrentHeight, 3.0);
    EXPECT_DOUBLE_EQ(CurrentPlane->Value(1), 4.0);  // z + x of the plane at 3 m
    form->ButTooglePlusClick(nullptr);  // last -> first
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 0);
    EXPECT_DOUBLE_EQ(CurrentHeight, 1.0);
    form->ButTooglePlusClick(nullptr);
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 1);

    // From no selection "+" gives the first item, "-" the last but one.
    form->CBPlanes->SetItemIndex(-1);
    form->ButTooglePlusClick(nullptr);
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 0);
    form->CBPlanes->SetItemIndex(-1);
    form->ButToggleMinusClick(nullptr);
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 1);
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(PlaneControlsTest, PlusAndMinusOnAnEmptyComboDoNothing) {
    Ready();
    ASSERT_EQ(form->CBPlanes->Items()->Count(), 0);
    EXPECT_NO_THROW(form->ButTooglePlusClick(nullptr));
    EXPECT_NO_THROW(form->ButToggleMinusClick(nullptr));
    EXPECT_EQ(form->CBPlanes->Text(), "-keine-");
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(PlaneControlsTest, PlaneTextThatIsNoNumber) {
    Ready();
    form->UpdatePicture(nullptr);  // "-keine-"
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text,
              "Fehler in TFormFeldor.UpdatePicture: CBPlanes.Text nicht vom Typ Float!");
    EXPECT_EQ(presenter->boxes[0].type, gui::TMsgDlgType::mtError);

    // Number characters that are no number: the conversion error reaches the caller.
    form->CBPlanes->SetText("1-2");
    EXPECT_THROW(form->UpdatePicture(nullptr), rtl::EConvertError);
}

// The plane combo typed into key by key, as the window system delivers the keys: a text on the
// way to a height leaves the map as it is and shows no box; a height of the list shows its plane
// at once; Return or leaving the combo brings back the height of the plane shown.
TEST_F(PlaneControlsTest, TypingIntoThePlaneComboShowsNoBoxPerKey) {
    Ready(0, 1);
    for (double z : {0.5, 2.0, 12.5}) AddEPlane(z);
    ShowFirstEPlane();
    ASSERT_DOUBLE_EQ(CurrentHeight, 0.5);
    form->Show();
    form->CBPlanes->SetFocus();
    ASSERT_TRUE(ProcessUntil([this] { return form->CBPlanes->Focused(); }));

    const auto key = [](int k, const QString& text = QString()) { PressKeyOnFocus(k, text); };
    const auto type = [&](const char* chars) {
        for (const char* c = chars; *c; ++c) {
            const int k = *c == ',' ? Qt::Key_Comma : *c == '-' ? Qt::Key_Minus
                                                                 : Qt::Key_0 + (*c - '0');
            key(*c >= 'a' ? Qt::Key_A + (*c - 'a') : k, QString(QChar(*c)));
        }
    };
    const auto erase = [&] {
        form->CBPlanes->SetSelStart(0);
        form->CBPlanes->SetSelLength(static_cast<int>(form->CBPlanes->Text().size()));
        key(Qt::Key_Backspace);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;  // the combo's text afterwards
        double shown;      // height of the plane on the map
        bool newPlane;     // the map was drawn anew
    };
    const Step steps[] = {
        {"text deleted", erase, "", 0.5, false},
        {"1", [&] { type("1"); }, "1", 0.5, false},
        {"12", [&] { type("2"); }, "12", 0.5, false},
        {"12,", [&] { type(","); }, "12,", 0.5, false},
        {"12,5", [&] { type("5"); }, "12,5", 12.5, true},
        {"deleted again", erase, "", 12.5, false},
        {"0", [&] { type("0"); }, "0", 12.5, false},
        {"0,", [&] { type(","); }, "0,", 12.5, false},
        {"0,1", [&] { type("1"); }, "0,1", 12.5, false},
        {"0,5", [&] { key(Qt::Key_Backspace); type("5"); }, "0,5", 0.5, true},
        {"0,57", [&] { type("7"); }, "0,57", 0.5, false},
        {"Return", [&] { key(Qt::Key_Return); }, "0,5", 0.5, false},
        {"2", [&] { erase(); type("2"); }, "2", 2.0, true},
        {"2-x", [&] { type("-x"); }, "2-x", 2.0, false},
        {"focus left", [&] {
             form->ButTooglePlus->SetFocus();
             ProcessUntil([this] { return !form->CBPlanes->Focused(); });
         }, "2,0", 2.0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const TSkalarFeld2* before = CurrentPlane.get();
        step.act();
        EXPECT_EQ(form->CBPlanes->Text(), step.text);
        EXPECT_DOUBLE_EQ(CurrentHeight, step.shown);
        EXPECT_EQ(CurrentPlane.get() != before, step.newPlane);
        EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes.front().text;
    }
    // The height brought back is the selected item again: "+" goes on from it.
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 1);
    form->ButTooglePlus->Click();
    EXPECT_DOUBLE_EQ(CurrentHeight, 12.5);

    // Without planes the combo's own text comes back.
    form->MIClearAllClick(nullptr);
    form->CBPlanes->SetFocus();
    ASSERT_TRUE(ProcessUntil([this] { return form->CBPlanes->Focused(); }));
    erase();
    type("3");
    key(Qt::Key_Return);
    EXPECT_EQ(form->CBPlanes->Text(), "-keine-");
    EXPECT_TRUE(presenter->boxes.empty());
}

// A height typed into the plane combo, which shows its plane, is where "+", "-", Return,
// leaving the combo and a change of the field type go on from, as if it had been chosen from
// the list (written as the list writes it once the typing is over).
TEST_F(PlaneControlsTest, TypedHeightIsThePlaneTheControlsGoOnFrom) {
    Ready(0, 1);
    for (double z : {0.5, 1.0, 1.5, 2.0}) AddEPlane(z);
    for (double z : {100.5, 101.0, 101.5, 102.0}) AddEPlane(z);  // H planes at the same heights
    HasHPlanes = true;
    ShowFirstEPlane();
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    ASSERT_TRUE(ProcessUntil([this] { return form->Active(); }));

    const auto typeIntoCombo = [&](const char* text) {
        form->CBPlanes->SetFocus();
        ASSERT_TRUE(ProcessUntil([this] { return form->CBPlanes->Focused(); }));
        form->CBPlanes->SetSelStart(0);
        form->CBPlanes->SetSelLength(static_cast<int>(form->CBPlanes->Text().size()));
        PressKeyOnFocus(Qt::Key_Backspace);
        for (const char* c = text; *c; ++c)
            PressKeyOnFocus(*c == ',' ? Qt::Key_Comma : Qt::Key_0 + (*c - '0'), QString(QChar(*c)));
    };
    struct Case {
        const char* typed;
        double typedShown;  // the plane shown once the text is typed
        const char* what;
        std::function<void()> act;
        double shown;  // the plane shown afterwards
        const char* text;
    };
    const Case cases[] = {
        {"1", 1.0, "+", [&] { form->ButTooglePlus->Click(); }, 1.5, "1,5"},
        {"1", 1.0, "-", [&] { form->ButToggleMinus->Click(); }, 0.5, "0,5"},
        {"2", 2.0, "+ on the last", [&] { form->ButTooglePlus->Click(); }, 0.5, "0,5"},
        {"0,50", 0.5, "- on the first", [&] { form->ButToggleMinus->Click(); }, 2.0, "2,0"},
        {"1", 1.0, "Return", [&] { PressKeyOnFocus(Qt::Key_Return); }, 1.0, "1,0"},
        {"1,50", 1.5, "focus left", [&] {
             form->ButTooglePlus->SetFocus();
             ProcessUntil([this] { return !form->CBPlanes->Focused(); });
         }, 1.5, "1,5"},
        {"1", 1.0, "field type H", [&] { form->RGFeldTyp->SetItemIndex(1); }, 101.0, "1,0"},
        {"2", 102.0, "field type E", [&] { form->RGFeldTyp->SetItemIndex(0); }, 2.0, "2,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then " + c.what);
        typeIntoCombo(c.typed);
        EXPECT_EQ(form->CBPlanes->Text(), c.typed);  // the text stays as typed
        EXPECT_DOUBLE_EQ(CurrentHeight, c.typedShown);
        c.act();
        EXPECT_DOUBLE_EQ(CurrentHeight, c.shown);
        EXPECT_EQ(form->CBPlanes->Text(), c.text);
        const int item = form->CBPlanes->ItemIndex();  // selected, not only written
        EXPECT_EQ(item >= 0 ? form->CBPlanes->Items()->Get(item) : "(none)", c.text);
    }
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes.front().text;
}

TEST_F(PlaneControlsTest, ComponentAndFieldTypeChooseThePlane) {
    Loaded();
    form->CBPlanes->SetItemIndex(1);
    form->RGKomponente->SetItemIndex(2);  // Y component, runs UpdatePicture
    EXPECT_DOUBLE_EQ(CurrentHeight, 2.0);
    EXPECT_DOUBLE_EQ(CurrentPlane->Value(5), 1.0);  // the y of the sample (0, 1)
    form->RGKomponente->SetItemIndex(0);

    // H planes get the offset of 100.
    for (double z : {101.0, 102.0}) AddEPlane(z);
    HasHPlanes = true;
    form->RGFeldTyp->SetItemIndex(1);
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 1);
    EXPECT_EQ(PlaneList.Length(), 2);
    EXPECT_DOUBLE_EQ(CurrentHeight, 102.0);  // item 1 is kept
    EXPECT_EQ(FeldTyp, 2);
    EXPECT_EQ(form->RGBezug->ItemIndex(), 1);

    // "Z=E/H" without impedance planes while H planes exist selects "H-Feld".
    form->RGFeldTyp->SetItemIndex(0);
    form->RGFeldTyp->SetItemIndex(2);
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 1);
    EXPECT_EQ(FeldTyp, 2);
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(PlaneControlsTest, ImpedancePlanesSwitchTheReferenceTo377Ohm) {
    Loaded();
    for (double z : {201.0, 202.0}) AddEPlane(z);
    HasZPlanes = true;
    form->RGFeldTyp->SetItemIndex(2);
    EXPECT_EQ(FeldTyp, 3);
    EXPECT_EQ(form->RGBezug->ItemIndex(), 6);
    EXPECT_EQ(form->RGBezug->Items()->Get(6), " 377 Ohm");
    EXPECT_DOUBLE_EQ(BezugsFeld, 377 / 0.8);
    EXPECT_GE(CurrentHeight, 200);
}

}  // namespace

namespace {

// The whole picture of scattered samples (several on one pixel, values beyond the reference,
// below 0 and not a number) against a rendering sample by sample with the library's rounding
// and colour calls.
TEST_F(MapTest, PictureEqualsASampleBySampleRendering) {
    Ready(0, 0);
    Power = 100;
    PowerShow = 750;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cell(2, 60);  // the two smallest x stay 0 and 0.5
    std::uniform_real_distribution<double> jitter(-0.24, 0.24), value(-5, 120);
    auto plane = std::make_unique<TSkalarFeld2>();
    for (int i = 0; i < 61; ++i) plane->Add(0.5 * i, 0, 1);  // the grid step 0.5 m
    for (int k = 0; k < 20000; ++k) {
        const double v = k % 997 == 0 ? std::nan("") : value(rng);
        plane->Add(0.5 * cell(rng) + jitter(rng), 0.5 * cell(rng) + jitter(rng), v);
    }
    const TSkalarFeld2 samples = *plane;
    CurrentPlane = std::move(plane);
    form->FeldShow2();

    double xMin = samples.x[0], xMax = xMin, yMin = samples.y[0], yMax = yMin, fMax = samples.Feld[0];
    for (int k = 0; k < samples.Count(); ++k) {
        xMin = std::min(xMin, samples.x[k]);
        xMax = std::max(xMax, samples.x[k]);
        yMin = std::min(yMin, samples.y[k]);
        yMax = std::max(yMax, samples.y[k]);
        fMax = std::max(fMax, samples.Feld[k]);
    }
    const double ppm = 2;
    const double bezug = ScaleFieldStrength(fMax, Power, PowerShow) * (1 / ArrowPos);
    const int h = static_cast<int>(std::nearbyint((yMax - yMin) * ppm)) + 1;
    std::map<std::pair<int, int>, gdi::TColor> expected;
    for (int k = 0; k < samples.Count(); ++k) {
        const int px = static_cast<int>(std::nearbyint((samples.x[k] - xMin) * ppm));
        const int py = h - static_cast<int>(std::nearbyint((samples.y[k] - yMin) * ppm)) - 1;
        expected[{px, py}] = ValueToScaleColor(static_cast<double>(
            Clip01(ScaleFieldStrength(samples.Feld[k], Power, PowerShow) / bezug)));
    }
    ASSERT_EQ(MapBitmap(form).Height(), h);
    for (const auto& [at, color] : expected)
        ASSERT_EQ(MapPixel(form, at.first, at.second), color) << at.first << ", " << at.second;
}

// Values over the whole range of a double (tiny, huge, beyond the 1e300 that the rescaling
// leaves alone, infinite, -0 and not a number), several display powers, samples off the picture
// (a coordinate that is not a number) and later samples on a pixel already drawn, against a
// rendering sample by sample. The count is odd, so the last block ends in a part-filled group.
TEST_F(MapTest, ExtremeValuesMatchASampleBySampleRendering) {
    Ready(0, 1);  // the reference is a limit, not the plane maximum
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {0.0, -0.0, std::numeric_limits<double>::denorm_min(), -1e-310,
                              1e-300, 0.5, 1, 1e300, std::nextafter(1e300, inf), 1e301,
                              std::numeric_limits<double>::max(), inf, -inf, std::nan(""), -7};
    const std::pair<double, double> powers[] = {{100, 750}, {750, 100}, {3, 3}, {0, 50}};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> mantissa(-1, 2);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    constexpr int nx = 61, ny = 41;
    for (const auto& [pOld, pNew] : powers) {
        for (const double limit : {37.25, 2e300}) {
            Power = pOld;
            PowerShow = pNew;
            GrenzwertPS = limit;
            auto plane = std::make_unique<TSkalarFeld2>();
            std::map<std::pair<int, int>, double> last;  // pixel -> the value drawn there
            const auto add = [&](int i, int j, double v) {
                plane->Add(0.5 * i, 0.5 * j, v);
                last[{i, ny - 1 - j}] = v;
            };
            int k = 0;
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i, ++k)
                    add(i, j, k % 3 == 0 ? special[(k / 3) % std::size(special)]
                                         : std::ldexp(mantissa(rng), exponent(rng)));
            for (int r = 0; r < 5; ++r) plane->Add(std::nan(""), 0.5 * r, 1e6);  // off the picture
            for (int r = 0; r < 8; ++r) add(r, r, special[r]);                    // drawn again
            plane->Add(0.5 * 3, std::nan(""), 2e6);                              // off the picture
            ASSERT_EQ(plane->Count() % 2, 1);
            CurrentPlane = std::move(plane);
            form->FeldShow2();

            const double bezug = limit * (1 / ArrowPos);
            ASSERT_EQ(MapBitmap(form).Width(), nx);
            ASSERT_EQ(MapBitmap(form).Height(), ny);
            for (const auto& [at, v] : last)
                ASSERT_EQ(MapPixel(form, at.first, at.second),
                          Expected(ScaleFieldStrength(v, Power, PowerShow), bezug))
                    << at.first << ", " << at.second << " " << std::hexfloat << v << " " << pOld << " "
                    << limit;
        }
    }
}

// The extent, the grid step and the plane maximum over short planes of 0, -0, values that are
// not numbers and odd counts: as std::min / std::max in sample order (the first of equal values
// stays, so 0 and -0 keep their order) and as getSteps.
TEST_F(MapTest, ExtentKeepsTheFirstOfEqualValuesAndTheStepOfGetSteps) {
    Ready(0, 0);
    Power = 100;
    PowerShow = 100;
    const double nan = std::nan("");
    const double coords[] = {-0.0, 0.0, 0.5, 1.0, -0.5, nan};
    const double values[] = {-0.0, 0.0, nan, 1.0};
    std::mt19937 rng(3);
    const auto same = [](double a, double b) {
        return a == b && std::signbit(a) == std::signbit(b);
    };
    for (int round = 0; round < 400; ++round) {
        const int n = 2 + round % 9;
        auto plane = std::make_unique<TSkalarFeld2>();
        for (int k = 0; k < n; ++k)
            plane->Add(coords[rng() % 6], coords[rng() % 3], values[rng() % 4]);
        const int a = static_cast<int>(rng() % n);
        const int b = (a + 1 + static_cast<int>(rng() % (n - 1))) % n;
        plane->x[a] = 0.5;  // two distinct x for a step of 0.5 m
        plane->x[b] = 1.0;
        const TSkalarFeld2 samples = *plane;
        double xMin = samples.x[0], xMax = xMin, yMin = samples.y[0], yMax = yMin;
        double fMax = samples.Feld[0];
        for (int k = 1; k < n; ++k) {
            // std::min / std::max keep a value that is not a number at the start: skip it.
            xMin = std::isnan(xMin) ? samples.x[k] : std::min(xMin, samples.x[k]);
            xMax = std::isnan(xMax) ? samples.x[k] : std::max(xMax, samples.x[k]);
            yMin = std::isnan(yMin) ? samples.y[k] : std::min(yMin, samples.y[k]);
            yMax = std::isnan(yMax) ? samples.y[k] : std::max(yMax, samples.y[k]);
            fMax = std::isnan(fMax) ? samples.Feld[k] : std::max(fMax, samples.Feld[k]);
        }
        CurrentPlane = std::move(plane);
        form->FeldShow2();
        const std::string at = "round " + std::to_string(round);
        ASSERT_TRUE(same(PlaneXMin, xMin)) << at;
        ASSERT_TRUE(same(PlaneXMax, xMax)) << at;
        ASSERT_TRUE(same(PlaneYMin, yMin)) << at;
        ASSERT_TRUE(same(PlaneYMax, yMax)) << at;
        ASSERT_EQ(PixelPerMeter, 1 / samples.getSteps(1)) << at;
        if (!std::isnan(fMax)) {
            ASSERT_TRUE(same(BezugsFeld, fMax * (1 / ArrowPos))) << at;
        }
    }
}

}  // namespace

namespace {

// A plane as a reader stores it: nx x ny points from (x0, y0) at dx and dy, row by row from the
// south, each coordinate rounded to 0,1 m; Keep leaves points out.
std::unique_ptr<TSkalarFeld2> ReadGrid(double x0, double dx, int nx, double y0, double dy, int ny,
                                       const ValueFn& value,
                                       const std::function<bool(double, double)>& keep = {}) {
    auto p = std::make_unique<TSkalarFeld2>();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x = static_cast<double>(RoundDigits(1, x0 + i * dx));
            const double y = static_cast<double>(RoundDigits(1, y0 + j * dy));
            if (!keep || keep(x, y)) p->Add(x, y, value(x, y));
        }
    return p;
}

int WhitePixels(gdi::TBitmap& bmp) {
    int white = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) white += bmp.Canvas()->Pixels(x, y) == gdi::clWhite;
    return white;
}

// Every pixel of the map against the samples, by brute force from the pixel's centre: with a
// sample within one grid step (StepX along x and StepY along y) the pixel shows the colour of a
// sample nearest to its centre, without one it is white. Returns the first pixel that does not,
// or "".
std::string MapAgainstSamples(TFormFeldor* form, const TSkalarFeld2& plane, double stepX,
                              double stepY) {
    gdi::TBitmap& bmp = MapBitmap(form);
    const int h = bmp.Height();
    const bool scaled = FeldTyp == 1 || FeldTyp == 2;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < bmp.Width(); ++c) {
            const double cx = PlaneXMin + c / PixelPerMeter;
            const double cy = PlaneYMin + (h - 1 - r) / PixelPerMeter;
            double nearest = std::numeric_limits<double>::infinity();
            bool inReach = false;
            for (int k = 0; k < plane.Count(); ++k) {
                nearest = std::min(nearest, std::hypot(plane.x[k] - cx, plane.y[k] - cy));
                inReach = inReach || (std::fabs(plane.x[k] - cx) <= stepX + 1e-9 &&
                                      std::fabs(plane.y[k] - cy) <= stepY + 1e-9);
            }
            const gdi::TColor got = MapPixel(form, c, r);
            bool ok = !inReach && got == gdi::clWhite;
            for (int k = 0; inReach && !ok && k < plane.Count(); ++k) {
                if (std::hypot(plane.x[k] - cx, plane.y[k] - cy) > nearest + 1e-9) continue;
                const double v = scaled ? ScaleFieldStrength(plane.Feld[k], Power, PowerShow)
                                        : plane.Feld[k];
                ok = got == Expected(v, BezugsFeld);
            }
            if (!ok)
                return "pixel " + std::to_string(c) + "," + std::to_string(r) +
                       (inReach ? " lacks the colour of its nearest sample" : " is not white");
        }
    return "";
}

class MapHoleTest : public MapTest {
protected:
    // 41 x 41 points 0.25 m apart from (-5, -5), as read: x and y 0, 0.2, 0.5, 0.8, 1.0 ... m
    // from the corner. The map takes 0.2 m a pixel, 51 x 51 pixels.
    void ShowQuarterMetreGrid() {
        Ready(0, 0);
        Power = PowerShow = 1;
        CurrentPlane = ReadGrid(-5, 0.25, 41, -5, 0.25, 41,
                                [](double x, double y) { return 20 + x + 2 * y; });
        form->FeldShow2();
        ASSERT_EQ(MapBitmap(form).Width(), 51);
        ASSERT_EQ(MapBitmap(form).Height(), 51);
    }
};

// Of the 51 x 51 pixels 920 receive no sample (every fifth row and column); each takes the
// colour of the sample nearest to its centre, the colour the read-out's value there has. The
// read-out itself still names the nearest sample.
TEST_F(MapHoleTest, QuarterMetreGridHasNoHolesAndTheReadOutStays) {
    ShowQuarterMetreGrid();
    const TSkalarFeld2& plane = *CurrentPlane;
    EXPECT_EQ(WhitePixels(MapBitmap(form)), 0);
    EXPECT_EQ(MapAgainstSamples(form, plane, 0.2, 0.2), "");

    // Pixel (3, 3), centre (-4.4, 4.4), had no sample. The image point (34, 34) over it is
    // (-4.4025, 4.4025): the nearest sample is (-4.5, 4.5) with 20 - 4.5 + 9 = 24.5 V/m.
    ASSERT_DOUBLE_EQ(ScreenScale, 569 * 5.0 / 50);
    form->ImageFeld->OnMouseMove(form->ImageFeld, 0, 34, 34);
    EXPECT_EQ(form->LAcoords->Caption(), "Koordinaten   x: -4,4 m   y: 4,4 m");
    EXPECT_EQ(form->LATest->Caption(), "Feldquadrat   x: -4,5 m   y: 4,5 m");
    EXPECT_EQ(form->LAField->Caption(), "Feldstärke    24,5 V/m");
    EXPECT_EQ(MapPixel(form, 3, 3), Expected(24.5, BezugsFeld));
    EXPECT_EQ(plane.Count(), 41 * 41);  // the plane itself is as read
}

// A pixel farther than one grid step from every sample stays white: the middle of a gap of three
// missing columns, the inside of a missing corner; those within one step are filled. With a y
// step of twice the x step the reach along y is two pixel rows.
TEST_F(MapHoleTest, FartherThanOneGridStepStaysWhite) {
    Ready(0, 0);
    Power = PowerShow = 1;
    const ValueFn value = [](double x, double y) { return 5 + x + 2 * y; };
    // 0.5 m grid over 0..10 m without the columns 4.5, 5 and 5.5 m and without x > 7, y > 7.
    CurrentPlane = ReadGrid(0, 0.5, 21, 0, 0.5, 21, value, [](double x, double y) {
        return (x < 4.4 || x > 5.6) && !(x > 7.1 && y > 7.1);
    });
    form->FeldShow2();
    ASSERT_EQ(MapBitmap(form).Width(), 21);
    EXPECT_EQ(MapAgainstSamples(form, *CurrentPlane, 0.5, 0.5), "");
    for (int r = 0; r < 21; ++r) {
        EXPECT_EQ(MapPixel(form, 10, r), gdi::clWhite) << r;                         // x = 5
        EXPECT_EQ(MapPixel(form, 9, r), Expected(value(4, 10 - 0.5 * r), BezugsFeld)) << r;
        EXPECT_EQ(MapPixel(form, 11, r), Expected(value(6, 10 - 0.5 * r), BezugsFeld)) << r;
    }
    // (7.5, 7.5) is 0.5 m from (7, 7.5) and from (7.5, 7): the earlier sample, (7.5, 7).
    EXPECT_EQ(MapPixel(form, 15, 5), Expected(value(7.5, 7), BezugsFeld));
    EXPECT_EQ(MapPixel(form, 16, 4), gdi::clWhite);  // (8, 8)
    EXPECT_EQ(WhitePixels(MapBitmap(form)), 21 + 5 * 5);

    // y step 1 m, x step 0.5 m, the sample rows at 3 and 4 m missing: the pixel rows at 2.5,
    // 3, 4 and 4.5 m lie within 1 m of a sample row, the row at 3.5 m does not.
    CurrentPlane = ReadGrid(0, 0.5, 5, 0, 1, 8, value,
                            [](double, double y) { return y != 3 && y != 4; });
    form->FeldShow2();
    ASSERT_EQ(MapBitmap(form).Height(), 15);
    EXPECT_EQ(MapAgainstSamples(form, *CurrentPlane, 0.5, 1), "");
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(MapPixel(form, x, 7), gdi::clWhite) << x;                           // 3.5 m
        EXPECT_EQ(MapPixel(form, x, 6), Expected(value(0.5 * x, 5), BezugsFeld)) << x;  // 4 m
        EXPECT_EQ(MapPixel(form, x, 8), Expected(value(0.5 * x, 2), BezugsFeld)) << x;  // 3 m
    }
    EXPECT_EQ(WhitePixels(MapBitmap(form)), 5);
}

// The layer picture of the map and the composed picture show the filled map.
TEST_F(MapHoleTest, PicturesShowTheMapWithoutHoles) {
    ShowQuarterMetreGrid();
    presenter->fileAnswers.push_back({true, {dir + "/plan.bmp"}, 2});
    form->MIEinzelbilderSpeichernClick(nullptr);
    const QImage feld(QString::fromStdString(dir + "/plan Feld.bmp"), "BMP");
    ASSERT_EQ(feld.size(), QSize(51, 51));
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 51; ++x) {
            const QRgb p = feld.pixel(x, y);
            ASSERT_EQ(gdi::RGB(qRed(p), qGreen(p), qBlue(p)), MapPixel(form, x, y)) << x << "," << y;
        }

    presenter->fileAnswers.push_back({true, {dir + "/draufsicht.bmp"}, 2});
    form->MISavePictureClick(nullptr);
    const QImage composed(QString::fromStdString(dir + "/draufsicht.bmp"), "BMP");
    ASSERT_EQ(composed.size(), QSize(569, 569));
    int white = 0;
    for (int y = 0; y < 569; ++y)
        for (int x = 0; x < 569; ++x) white += composed.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(white, 0);
}

// Samples in clusters far apart on one map: the pixels within one grid step of a sample (0,1 m
// along x, 0,3 m along y) take its colour, all others stay white, also in the rows and columns
// between the clusters and where two samples of a column lie just more than two steps apart.
TEST_F(MapHoleTest, ClustersFarApartAgainstTheSamples) {
    Ready(0, 0);
    Power = PowerShow = 1;
    const ValueFn value = [](double x, double y) { return 3 + x / 7 + y / 5; };
    auto plane = std::make_unique<TSkalarFeld2>();
    const auto add = [&](double x, double y) {
        x = static_cast<double>(RoundDigits(1, x));
        y = static_cast<double>(RoundDigits(1, y));
        plane->Add(x, y, value(x, y));
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i) add(0.1 * i, 0.3 * j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) add(20 + 0.1 * i, 10 + 0.4 * j);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {5, 30}, {40, 0.3}, {40.1, 1.3}, {12.5, 17.2}, {12.5, 18.0}, {12.8, 17.2}})
        add(x, y);
    CurrentPlane = std::move(plane);
    form->FeldShow2();
    ASSERT_EQ(MapBitmap(form).Width(), 402);
    ASSERT_EQ(MapBitmap(form).Height(), 301);
    EXPECT_EQ(MapAgainstSamples(form, *CurrentPlane, 0.1, 0.3), "");
}

// Nine samples up to 819 m apart with a 0,1 m step between two of them: a map of 8192 x 8192
// pixels, nearly all white. The filling keeps to the few columns within reach of a sample: no
// table of the whole map (the largest block it asks for is the map's mark of reached pixels,
// 64 MiB), and every pixel in reach of a sample filled.
TEST_F(MapHoleTest, FewSamplesOnTheLargestMapFillOnlyNearThem) {
    Ready(0, 0);
    Power = PowerShow = 1;
    const ValueFn value = [](double x, double y) { return 10 + x / 100 + y / 50; };
    auto plane = std::make_unique<TSkalarFeld2>();
    const std::vector<std::pair<double, double>> samples = {
        {0, 0}, {0.1, 0}, {819.1, 0}, {0, 409.5}, {409.5, 409.5}, {819.1, 409.5},
        {0, 819.1}, {409.5, 819.1}, {819.1, 819.1}};
    for (const auto& [x, y] : samples) plane->Add(x, y, value(x, y));
    CurrentPlane = std::move(plane);
    {
        FailLargeAllocations limit(96u << 20);
        ASSERT_NO_THROW(form->FeldShow2());
    }
    gdi::TBitmap& bmp = MapBitmap(form);
    ASSERT_EQ(bmp.Width(), 8192);
    ASSERT_EQ(bmp.Height(), 8192);
    const int reachY = 4095;  // the y step, 409,5 m, in pixel rows of 0,1 m

    // The pixels in reach: within one column and 4095 rows of a sample's pixel.
    std::vector<std::pair<int, int>> pixels;  // column, row
    for (const auto& [x, y] : samples)
        pixels.emplace_back(static_cast<int>(std::lround(x * 10)), 8191 - static_cast<int>(std::lround(y * 10)));
    long long inReach = 0;
    for (int c = 0; c < 8192; ++c) {
        std::vector<char> row(8192, 0);
        for (const auto& [pc, pr] : pixels)
            if (std::abs(pc - c) <= 1)
                for (int r = std::max(0, pr - reachY); r <= std::min(8191, pr + reachY); ++r) row[static_cast<std::size_t>(r)] = 1;
        for (char v : row) inReach += v;
    }
    long long coloured = 0;
    for (int r = 0; r < 8192; ++r) {
        const std::uint8_t* p = bmp.ScanLine(r);
        for (int c = 0; c < 8192; ++c, p += 3) coloured += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
    }
    EXPECT_EQ(coloured, inReach);

    // Pixels beside a sample take its colour: (0, 100 m) is nearest to (0, 0), (409,6 m, 400 m)
    // to (409,5 m, 409,5 m), (819 m, 819,1 m) to (819,1 m, 819,1 m); (0,5 m, 100 m) is more than
    // a step from every sample along x.
    EXPECT_EQ(MapPixel(form, 0, 8191 - 1000), Expected(value(0, 0), BezugsFeld));
    EXPECT_EQ(MapPixel(form, 4096, 8191 - 4000), Expected(value(409.5, 409.5), BezugsFeld));
    EXPECT_EQ(MapPixel(form, 8190, 0), Expected(value(819.1, 819.1), BezugsFeld));
    EXPECT_EQ(MapPixel(form, 5, 8191 - 1000), gdi::clWhite);
}

// A field nec2c computes on a 0.25 m grid (a dipole 10 m over real ground), read through the
// 4nec2 import.
TEST_F(MapHoleTest, QuarterMetreGridFromNec2cHasNoHoles) {
    if (std::system("command -v nec2c >/dev/null 2>&1") != 0) GTEST_SKIP() << "nec2c is not installed";
    Ready(0, 0);
    const std::string deck = dir + "/dipol.nec", report = dir + "/dipol.out";
    {
        std::ofstream f(deck);
        f << "CM 20 m dipole 10 m over real ground\nCE\n"
             "GW 1 21 -5.05 0 10 5.05 0 10 0.001\nGE 1\nGN 2 0 0 0 13 0.005\n"
             "FR 0 1 0 0 14.15 0\nEX 0 1 11 0 100 0\n"
             "NE 0 41 41 1 -5 -5 1.5 0.25 0.25 0\nEN\n";
    }
    ASSERT_EQ(std::system(("nec2c -i '" + deck + "' -o '" + report + "' >/dev/null 2>&1").c_str()), 0);
    presenter->fileAnswers.push_back({true, {report}, 2});
    form->MI4nec2open->Click();
    ASSERT_TRUE(FieldShown);
    ASSERT_EQ(CurrentPlane->Count(), 41 * 41);
    ASSERT_EQ(MapBitmap(form).Width(), 51);
    ASSERT_EQ(MapBitmap(form).Height(), 51);
    EXPECT_EQ(WhitePixels(MapBitmap(form)), 0);
    EXPECT_EQ(MapAgainstSamples(form, *CurrentPlane, 0.2, 0.2), "");
}

}  // namespace
