// Each stored height is a plane of its own: planes 0,1 m apart share no point, on the map, in
// the impedance construction and in the vertical section; heights off the 0,1 m steps (an
// unrounded magnetic MMANA pass, a field file) still show under their listed height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ViewerFixture.h"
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
