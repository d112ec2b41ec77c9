// Each stored height is a plane of its own: planes 0,1 m apart share no point, on the map, in
// the impedance construction and in the vertical section, whose picture shows every plane's row;
// heights off the 0,1 m steps (an unrounded magnetic MMANA pass, a field file) still show under
// their listed height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "foundation/ColorLib.h"
#include "foundation/MathLib.h"
#include "radio/AfuLib.h"
#include "viewer/FeldorVars.h"
#include "viewer/FieldChecks.h"
#include "viewer/SkalarFeld2.h"
#include "viewer/Vertikal.h"

using namespace FeldorU;

namespace {

// One data line of a nec2c near-field block: the place and the peak magnitudes of the three
// components.
struct NecPoint {
    double x, y, z, cx, cy, cz;
    // The effective values (peak / sqrt 2): component 1..3, the total for 0.
    double Effective(int component) const {
        const double s = std::sqrt(2.0);
        const double e[3] = {cx / s, cy / s, cz / s};
        if (component > 0) return e[component - 1];
        return std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    }
};

// nec2c's data lines by field type (true: electric) and height in tenths, in the order written.
using NecPlanes = std::map<std::pair<bool, long>, std::vector<NecPoint>>;

NecPlanes ParseNecReport(const std::string& file) {
    NecPlanes planes;
    std::ifstream in(file);
    int type = -1;  // of the open block: 1 electric, 0 magnetic
    for (std::string line; std::getline(in, line);) {
        if (line.find("NEAR ELECTRIC FIELDS") != std::string::npos) type = 1;
        if (line.find("NEAR MAGNETIC FIELDS") != std::string::npos) type = 0;
        double v[9];
        char rest = 0;
        if (type < 0 || std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %c", &v[0], &v[1],
                                    &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &rest) != 9)
            continue;
        planes[{type == 1, std::lround(v[2] * 10)}].push_back({v[0], v[1], v[2], v[3], v[5], v[7]});
    }
    return planes;
}

double Tenth(double v) { return std::round(v * 10) / 10; }

class PlaneHeightTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        StartUp();
        form->MIDebugMode->SetChecked(false);
        DebugMode = false;
    }
    void Import(gui::TMenuItem* item, const std::string& file) {
        presenter->fileAnswers.push_back({true, {file}, 2});
        item->Click();
    }
    // Shows listed plane I of field type Kind (0 E, 1 H, 2 impedance) as a click in the list does.
    void ShowListed(int kind, int i) {
        if (form->RGFeldTyp->ItemIndex() != kind) form->RGFeldTyp->SetItemIndex(kind);
        form->CBPlanes->SetItemIndex(i);
        form->CBPlaneshange(form->CBPlanes);
    }
    TFormVertikal* OpenSection() {
        form->MIVerticalClick(nullptr);
        TFormVertikal* last = nullptr;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* s = dynamic_cast<TFormVertikal*>(form->Components(i))) last = s;
        return last;
    }
};

// A 20 m dipole in free space with the near field asked 0,1 m apart below it, as a ham asks for a
// fine vertical section: three NE cards of one height each and one NH card of three heights, on an
// 11 x 11 grid of 0,2 m. Read through "4nec2 Öffnen", every plane holds the 121 points of its own
// height with nec2c's effective values, the impedance planes are formed from them, and the
// vertical section takes each height's own values.
TEST_F(PlaneHeightTest, HeightsATenthApartFromNec2cAreEachTheirOwnPlane) {
    if (std::system("command -v nec2c >/dev/null 2>&1") != 0) GTEST_SKIP() << "nec2c is not installed";
    const std::string deck = dir + "/fein.nec", report = dir + "/fein.out";
    {
        std::ofstream f(deck);
        f << "CM 20 m dipole, free space, near field 0.1 m apart\nCE\n"
             "GW 1 21 -5.05 0 0 5.05 0 0 0.001\nGE 0\nFR 0 1 0 0 14.15 0\nEX 0 1 11 0 1 0\n"
             "NE 0 11 11 1 -1 -1 -0.8 0.2 0.2 0\n"
             "NE 0 11 11 1 -1 -1 -0.7 0.2 0.2 0\n"
             "NE 0 11 11 1 -1 -1 -0.6 0.2 0.2 0\n"
             "NH 0 11 11 3 -1 -1 -0.8 0.2 0.2 0.1\nEN\n";
    }
    ASSERT_EQ(std::system(("nec2c -i '" + deck + "' -o '" + report + "' >/dev/null 2>&1").c_str()), 0);
    const NecPlanes nec = ParseNecReport(report);
    const long tenths[3] = {-8, -7, -6};
    for (bool electric : {true, false})
        for (long t : tenths) ASSERT_EQ(nec.at({electric, t}).size(), 121u) << electric << " " << t;

    Import(form->MI4nec2open, report);
    ASSERT_TRUE(FieldShown);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes.front().text;

    // The map's plane of every listed height, and every component of it.
    for (int kind : {0, 1}) {
        ShowListed(kind, 0);
        ASSERT_EQ(PlaneList.Length(), 3) << kind;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(PlaneList[i], tenths[i] / 10.0, 1e-12);
            ShowListed(kind, i);
            ASSERT_TRUE(FieldShown);
            const std::vector<NecPoint>& want = nec.at({kind == 0, tenths[i]});
            ASSERT_EQ(CurrentPlane->Count(), 121) << kind << ", plane " << i;
            for (int c = 0; c <= 3; ++c) {
                std::unique_ptr<TSkalarFeld2> loaded;
                const TSkalarFeld2* plane = CurrentPlane.get();
                if (c > 0) {
                    loaded = form->LoadPlane(CurrentHeight, c);
                    plane = loaded.get();
                }
                ASSERT_EQ(plane->Count(), 121);
                for (int k = 0; k < 121; ++k) {
                    const NecPoint& p = want[static_cast<std::size_t>(k)];
                    ASSERT_EQ(plane->x[k], Tenth(p.x)) << k;
                    ASSERT_EQ(plane->y[k], Tenth(p.y)) << k;
                    const double e = p.Effective(c);
                    ASSERT_NEAR(plane->Feld[k], e, 1e-15 + 1e-12 * e)
                        << "type " << kind << ", plane " << i << ", component " << c << ", point " << k;
                }
            }
        }
    }

    // The impedance planes: E / H of each height's own points.
    ASSERT_TRUE(HasZPlanes);
    ASSERT_EQ(FieldPlanes(tz, 3).Length(), 3);
    for (int i = 0; i < 3; ++i) {
        ShowListed(2, i);
        ASSERT_TRUE(FieldShown);
        ASSERT_EQ(CurrentPlane->Count(), 121) << i;
        const std::vector<NecPoint>& e = nec.at({true, tenths[i]});
        const std::vector<NecPoint>& h = nec.at({false, tenths[i]});
        for (int k = 0; k < 121; ++k) {
            const double z = e[static_cast<std::size_t>(k)].Effective(0) / h[static_cast<std::size_t>(k)].Effective(0);
            ASSERT_NEAR(CurrentPlane->Feld[k], z, 1e-12 * z) << i << ", " << k;
        }
    }

    // The vertical section across the grid: at each height the value of the grid point nearest
    // to each cut point, from that height's own points.
    for (int kind : {0, 1}) {
        ShowListed(kind, 1);
        CutP1x = -0.97;
        CutP1y = -0.87;
        CutP2x = 0.93;
        CutP2y = 0.53;
        CutPointCount = 20;
        TFormVertikal* s = OpenSection();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->SampleValue.Length(), 60);
        for (int i = 0; i < 60; ++i) {
            const std::vector<NecPoint>& plane = nec.at({kind == 0, tenths[i / 20]});
            EXPECT_NEAR(s->SampleZ[i], tenths[i / 20] / 10.0 + (kind == 1 ? 100 : 0), 1e-9);
            double best = 1e9, want = -1;
            for (const NecPoint& p : plane) {
                const double d = std::hypot(Tenth(p.x) - s->SampleX[i], Tenth(p.y) - s->SampleY[i]);
                if (d < best) {
                    best = d;
                    want = p.Effective(0);
                }
            }
            EXPECT_NEAR(s->SampleValue[i], want, 1e-12 * want) << "type " << kind << ", sample " << i;
        }
        // The map's plane is back.
        EXPECT_EQ(CurrentPlane->Count(), 121);
        s->Close();
    }
}

// The section of three planes 0,1 m apart from nec2c (one NE card of three heights, three NH
// cards of one height each, 21 x 21 points of 0,1 m) is 570 x 55 cells: with the interpolation
// off, the window shows every cell, so each plane's row carries nec2c's effective value of the
// grid point nearest to each cut point and every other pixel is black; the pointer over any pixel,
// the last row and column too, reads the cell under it.
TEST_F(PlaneHeightTest, SectionShowsEveryPlaneRowAndReadsOutEveryCell) {
    if (std::system("command -v nec2c >/dev/null 2>&1") != 0) GTEST_SKIP() << "nec2c is not installed";
    const std::string deck = dir + "/schnitt.nec", report = dir + "/schnitt.out";
    {
        std::ofstream f(deck);
        f << "CM 20 m dipole, free space, three near-field planes 0.1 m apart\nCE\n"
             "GW 1 21 -5.05 0 0 5.05 0 0 0.001\nGE 0\nFR 0 1 0 0 14.15 0\nEX 0 1 11 0 1 0\n"
             "NE 0 21 21 3 -1 -1 -0.8 0.1 0.1 0.1\n"
             "NH 0 21 21 1 -1 -1 -0.8 0.1 0.1 0\n"
             "NH 0 21 21 1 -1 -1 -0.7 0.1 0.1 0\n"
             "NH 0 21 21 1 -1 -1 -0.6 0.1 0.1 0\nEN\n";
    }
    ASSERT_EQ(std::system(("nec2c -i '" + deck + "' -o '" + report + "' >/dev/null 2>&1").c_str()), 0);
    const NecPlanes nec = ParseNecReport(report);
    const long tenths[3] = {-8, -7, -6};
    for (bool electric : {true, false})
        for (long t : tenths) ASSERT_EQ(nec.at({electric, t}).size(), 441u) << electric << " " << t;
    Import(form->MI4nec2open, report);
    ASSERT_TRUE(FieldShown);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes.front().text;

    // 20 cut points over 2,106 m: 569 / 2,106 * 0,2 m gives 54 rows below the top one.
    const int points = 20;
    const double x0 = -1, y0 = -0.3, x1 = 1, y1 = 0.36;
    const auto cutPoint = [&](int k) {
        const double t = static_cast<double>(k) / (points - 1);
        return std::pair<double, double>{x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
    };
    // The rows of -0,8, -0,7 and -0,6 m.
    const int rowOf[3] = {54, 27, 0};

    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "E" : "H");
        ShowListed(kind, 1);
        form->RGBezug->SetItemIndex(0);  // the plane maximum: the values spread over the scale
        ASSERT_GT(BezugsFeld, 0);
        CutP1x = x0;
        CutP1y = y0;
        CutP2x = x1;
        CutP2y = y1;
        CutPointCount = points;
        TFormVertikal* s = OpenSection();
        ASSERT_NE(s, nullptr);
        s->MIIntPolOnOffClick(nullptr);
        ASSERT_FALSE(s->Interpolation);
        ASSERT_EQ(s->VertWidth, 569);
        ASSERT_EQ(s->VertHeight, 54);

        // nec2c's value (at display power) and its colour at each sample's cell.
        std::map<std::pair<int, int>, double> want;
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < points; ++k) {
                const auto [x, y] = cutPoint(k);
                double best = 1e9, e = -1;
                for (const NecPoint& n : nec.at({kind == 0, tenths[p]})) {
                    const double d = std::hypot(Tenth(n.x) - x, Tenth(n.y) - y);
                    if (d < best) {
                        best = d;
                        e = n.Effective(0);
                    }
                }
                const int c = static_cast<int>(std::lround(569.0 * k / (points - 1)));
                want[{c, rowOf[p]}] = ScaleFieldStrength(e, Power, PowerShow);
            }
        ASSERT_EQ(want.size(), 3u * points);
        const auto colorOf = [](double v) {
            const gdi::TColor c = ValueToScaleColor(static_cast<double>(Clip01(v / BezugsFeld)));
            return qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
        };

        // What the window paints where the picture lies: one pixel per cell.
        gui::TImage* image = s->ImageVertFeld;
        ASSERT_EQ(image->Picture()->Width(), 570);
        ASSERT_EQ(image->Picture()->Height(), 55);
        EXPECT_EQ(image->Width(), 570);
        EXPECT_EQ(image->Height(), 55);
        QWidget* panel = s->PanelFeld->Widget();
        const QImage shot = panel->grab(QRect(image->Left(), image->Top(), 570, 55))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(570, 55));
        for (int r = 0; r <= 54; ++r)
            for (int c = 0; c <= 569; ++c) {
                const auto it = want.find({c, r});
                const QRgb expected = it == want.end() ? qRgb(0, 0, 0) : colorOf(it->second);
                ASSERT_EQ(shot.pixel(c, r) & 0xFFFFFF, expected & 0xFFFFFF) << "pixel " << c << ", " << r;
            }

        // The pointer over the corners and over the middle plane, moved as the window system
        // moves it: the read-out names that cell, its place and nec2c's value.
        struct Over {
            int x, y;
            const char *pixel, *px, *py, *z;
        };
        const Over cases[] = {
            {0, 0, "Pixel X:   0  Y:   0", "X: -1,00  ", "Y: -0,30  ", "Z: -0,60  "},
            {569, 0, "Pixel X: 569  Y:   0", "X: 1,00  ", "Y: 0,36  ", "Z: -0,60  "},
            {0, 54, "Pixel X:   0  Y:  54", "X: -1,00  ", "Y: -0,30  ", "Z: -0,80  "},
            {569, 54, "Pixel X: 569  Y:  54", "X: 1,00  ", "Y: 0,36  ", "Z: -0,80  "},
            {299, 27, "Pixel X: 299  Y:  27", "X: 0,05  ", "Y: 0,05  ", "Z: -0,70  "},
        };
        const char* unit = kind == 0 ? "V/m" : "A/m";
        for (const Over& o : cases) {
            SCOPED_TRACE(o.pixel);
            s->LaIntCoords->SetCaption("");
            const QPoint at(image->Left() + o.x, image->Top() + o.y);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), panel->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &move);
            EXPECT_EQ(s->LaIntCoords->Caption(), o.pixel);
            EXPECT_EQ(s->LaX->Caption(), o.px);
            EXPECT_EQ(s->LaY->Caption(), o.py);
            EXPECT_EQ(s->LaZ->Caption(), o.z);
            const double v = want.at({o.x, o.y});
            EXPECT_NEAR(s->VertGrid[o.x][o.y], v, 1e-12 * v);
            EXPECT_EQ(s->LaField->Caption(), rtl::Format("Feldstärke    %4.3f ", v) + unit);
            EXPECT_EQ(shot.pixel(o.x, o.y) & 0xFFFFFF, colorOf(v) & 0xFFFFFF);
        }
        // One past the last row and column is outside the grid: the read-out stays.
        s->updateCoordsInfo(569, 54);
        EXPECT_THROW(s->updateCoordsInfo(570, 54), rtl::ERangeError);
        EXPECT_THROW(s->updateCoordsInfo(569, 55), rtl::ERangeError);
        EXPECT_EQ(s->LaIntCoords->Caption(), "Pixel X: 569  Y:  54");
        s->Close();
    }
}

// A magnetic MMANA pass keeps its coordinates: heights 1,04 and 1,14 m stay as read and are
// listed as "1,0" and "1,1". Each listed plane shows the points of its own height, after the
// import and after the field file saved from it is opened again.
TEST_F(PlaneHeightTest, HeightsOffTheTenthsShowUnderTheirListedHeight) {
    const std::string file = dir + "/magnetisch.txt";
    {
        std::ofstream f(file);
        f << "X(m),Y(m),Z(m),Hx(AT/m),Hy(AT/m),Hz(AT/m),H(AT/m)\n";
        for (double z : {1.04, 1.14})
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    f << i << "," << j << "," << z << ",0,0,0," << (z < 1.1 ? 1 : 2) * (1 + i + 3 * j) << "\n";
    }
    Import(form->MIMMANAOpen, file);
    ASSERT_TRUE(FieldShown);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes.front().text;

    const auto expectOwnPlanes = [&](const std::string& when) {
        ShowListed(1, 0);
        ASSERT_EQ(form->CBPlanes->Items()->Count(), 2) << when;
        EXPECT_EQ(form->CBPlanes->Items()->Get(0), "1,0") << when;
        EXPECT_EQ(form->CBPlanes->Items()->Get(1), "1,1") << when;
        for (int i = 0; i < 2; ++i) {
            ShowListed(1, i);
            ASSERT_TRUE(FieldShown) << when;
            ASSERT_EQ(CurrentPlane->Count(), 9) << when << ", plane " << i;
            for (int k = 0; k < 9; ++k)
                EXPECT_NEAR(CurrentPlane->Feld[k], (i + 1) * (1 + k) / std::sqrt(2.0), 1e-12)
                    << when << ", plane " << i << ", point " << k;
        }
        // A typed height names the plane as the list does.
        form->CBPlanes->SetText("1,1");
        form->CBPlaneshange(form->CBPlanes);
        ASSERT_EQ(CurrentPlane->Count(), 9);
        EXPECT_NEAR(CurrentPlane->Feld[0], 2 / std::sqrt(2.0), 1e-12) << when;
        EXPECT_TRUE(presenter->boxes.empty()) << when << ": " << presenter->boxes.front().text;
    };
    expectOwnPlanes("after the import");

    const std::string saved = dir + "/magnetisch.fdr";
    form->SaveFDRDatei(saved);
    form->InitApplication();
    form->LoadFDRDatei(saved);
    expectOwnPlanes("after opening the field file");
}

// Heights 0,1 m apart are checked each on its own before a field is shown: two planes that each
// fit the largest map, side by side, are no plane too large.
TEST_F(PlaneHeightTest, PlanesATenthApartAreCheckedEachOnItsOwn) {
    for (int i = 0; i <= 5000; i += 50) {
        AppendFieldPoint(i * 0.1, 0, 2.0, 1, 1, 1, 1);
        AppendFieldPoint(500 + i * 0.1, 1, 2.1, 2, 2, 2, 2);
    }
    AppendFieldPoint(0.1, 0, 2.0, 1, 1, 1, 1);
    AppendFieldPoint(500.1, 1, 2.1, 2, 2, 2, 2);
    const DoubleArray* values[4] = {&tE, &tEx, &tEy, &tEz};
    EXPECT_EQ(CheckFieldCanBeShown(tx, ty, tz, values, 100).Reason, "");

    // Two more points of 2,1 m at x = 0 and 0,1 m make that plane 10001 pixels wide.
    AppendFieldPoint(0, 1, 2.1, 2, 2, 2, 2);
    AppendFieldPoint(0.1, 1, 2.1, 2, 2, 2, 2);
    const FieldFault fault = CheckFieldCanBeShown(tx, ty, tz, values, 100);
    EXPECT_NE(fault.Reason.find("in 2,1 m Höhe"), std::string::npos) << fault.Reason;
    EXPECT_EQ(fault.Points.size(), 104u);  // the points of 2,1 m
}

}  // namespace
