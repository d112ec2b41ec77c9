// The impedance field Z = E/H built from electric and magnetic planes of the same grid.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ViewerFixture.h"
#include "viewer/FieldChecks.h"

using namespace FeldorU;

namespace {

class ImpedanceTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        StartUp();
    }
    // A 21 x 21 grid at height h: E components (e, 2e, 3e) and H components (h0, h0, h0) at
    // stored height h + 100. The point (0, 0) carries E 10 V/m and H 0.1 A/m.
    static void AddPlanes(double h, int n = 21) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 21; ++j) {
                const double x = i - 10, y = j - 10;
                const double e = (x == 0 && y == 0) ? 10 : 1 + i + j;
                AppendFieldPoint(x, y, h, e, e, 2 * e, 3 * e);
            }
        for (int i = 0; i < 21; ++i)
            for (int j = 0; j < 21; ++j) {
                const double x = i - 10, y = j - 10;
                AppendFieldPoint(x, y, h + 100, 0.1, 0.1, 0.2, x == 10 && y == 10 ? 0 : 0.5);
            }
    }
    static int Count(double storedHeight) {
        int n = 0;
        for (double z : tz) n += z == storedHeight;
        return n;
    }
    static int IndexOf(double x, double y, double z) {
        for (int i = 0; i < PointCount(); ++i)
            if (tx[i] == x && ty[i] == y && tz[i] == z) return i;
        return -1;
    }
    static void ExpectEqualLengths() {
        for (const DoubleArray* a : {&tx, &ty, &tz, &tEx, &tEy, &tEz}) EXPECT_EQ(a->Length(), tE.Length());
    }
    int AdvdWarnings() const {
        int n = 0;
        for (const auto& b : presenter->boxes)
            n += b.text.find("Fehler (ADvd): Felder haben verschiedene Länge!") != std::string::npos;
        return n;
    }
};

TEST_F(ImpedanceTest, QuotientsPointByPointAndComponentByComponent) {
    AddPlanes(2);
    AddPlanes(7);
    const int before = PointCount();
    PlaneList = FieldPlanes(tz, 1);
    form->constructZPlane();

    EXPECT_EQ(PointCount(), before + 882);
    EXPECT_EQ(Count(202), 441);
    EXPECT_EQ(Count(207), 441);
    ExpectEqualLengths();

    const int p = IndexOf(0, 0, 202);
    ASSERT_GE(p, 0);
    EXPECT_DOUBLE_EQ(tE[p], 100.0);
    EXPECT_DOUBLE_EQ(tEx[p], 100.0);
    EXPECT_DOUBLE_EQ(tEy[p], 100.0);  // 20 / 0.2
    EXPECT_DOUBLE_EQ(tEz[p], 60.0);   // 30 / 0.5

    // A magnetic value of 0 gives 1.7e308.
    const int q = IndexOf(10, 10, 207);
    ASSERT_GE(q, 0);
    EXPECT_EQ(tEz[q], 1.7e308);
    EXPECT_DOUBLE_EQ(tE[q], 41 / 0.1);
    EXPECT_EQ(AdvdWarnings(), 0);
}

TEST_F(ImpedanceTest, HeightWithoutMatchingMagneticPlaneIsLeftOut) {
    AddPlanes(2);
    AddPlanes(7, 20);  // the electric plane at 7 m lacks a row: 420 against 441 samples
    for (int i = 0; i < 5; ++i) AppendFieldPoint(i, 0, 12, 1, 1, 1, 1);  // no magnetic plane
    const int before = PointCount();
    PlaneList = FieldPlanes(tz, 1);
    ASSERT_EQ(PlaneList.Length(), 3);
    form->constructZPlane();

    EXPECT_EQ(PointCount(), before + 441);
    EXPECT_EQ(Count(202), 441);
    EXPECT_EQ(Count(207), 0);
    EXPECT_EQ(Count(212), 0);
    ExpectEqualLengths();
    // Remembered for the one box after the work, none shown during it.
    EXPECT_TRUE(presenter->boxes.empty());
    EXPECT_EQ(UnformedZPlanes(), (std::vector<std::string>{"7,0", "12,0"}));
}

TEST_F(ImpedanceTest, NothingIsBuiltForAnEmptyPlaneList) {
    AddPlanes(2);
    const int before = PointCount();
    PlaneList.clear();  // e.g. the impedance type was selected: its (missing) heights
    form->constructZPlane();
    EXPECT_EQ(PointCount(), before);
}

TEST_F(ImpedanceTest, MenuCommandBuildsOnceAndSwitchesToImpedance) {
    AddPlanes(2);
    HasEPlanes = HasHPlanes = true;
    HasZPlanes = false;
    form->afterLoading();
    const int before = PointCount();

    form->MIImpedanzfeldnachbildenClick(nullptr);
    EXPECT_TRUE(HasZPlanes);
    EXPECT_EQ(PointCount(), before + 441);
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 2);

    // Built already: the command only switches the display.
    form->MIImpedanzfeldnachbildenClick(nullptr);
    EXPECT_EQ(PointCount(), before + 441);
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 2);
}

// A report whose magnetic block lists another grid than its electric one, each block ending as
// a block ends, is read as it stands; one box after the import names the file and the heights
// whose impedance planes could not be formed.
TEST_F(ImpedanceTest, ReportWithAnotherMagneticGridIsReadAndWarnedAbout) {
    std::ifstream in(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out", std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t title = report.find("NEAR MAGNETIC FIELDS");
    ASSERT_NE(title, std::string::npos);
    // The magnetic block without the points at x = 10 m.
    std::string text = report.substr(0, title);
    std::istringstream rest(report.substr(title));
    int dropped = 0;
    for (std::string line; std::getline(rest, line);) {
        if (line.starts_with("   10.0000")) {
            ++dropped;
            continue;
        }
        text += line + "\n";
    }
    ASSERT_EQ(dropped, 4 * 41);
    const std::string file = dir + "/anderes_gitter.out";
    std::ofstream(file, std::ios::binary) << text;

    gui::FileDialogResult chosen;
    chosen.accepted = true;
    chosen.files = {file};
    chosen.filterIndex = 2;
    presenter->fileAnswers.push_back(chosen);
    presenter->boxes.clear();
    gui::InvokeHandler(form, [&] { form->MI4nec2open->Click(); });
    EXPECT_TRUE(FieldShown);
    EXPECT_EQ(PointCount(), 6724 + 6724 - 4 * 41);
    EXPECT_EQ(AdvdWarnings(), 0);
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].type, gui::TMsgDlgType::mtWarning);
    EXPECT_EQ(presenter->boxes[0].text,
              "Datei " + file + ":\r\nIn den Höhen 0,5\u00A0m, 1,0\u00A0m, 1,5\u00A0m, 2,0\u00A0m kann das "
              "Impedanzfeld Z = E/H nicht gebildet werden: Die Punkte des elektrischen und des "
              "magnetischen Feldes liegen dort nicht auf einem Raster.");
    EXPECT_FALSE(HasZPlanes);
    ExpectEqualLengths();
}

// A field file may hold any heights: electric and magnetic planes at 200,000 distinct heights
// each, none with a partner, are matched in one sweep, not one comparison per pair (4 * 10^10).
TEST_F(ImpedanceTest, ManyDistinctHeightsAreMatchedInOneSweep) {
    constexpr int n = 200000;
    for (int k = 0; k < n; ++k) AppendFieldPoint(0, 0, -40 + k * 1e-4, 1, 1, 0, 0);
    for (int k = 0; k < n; ++k) AppendFieldPoint(0, 0, 101 + k * 1e-4, 1, 1, 0, 0);
    AppendFieldPoint(0, 0, 40, 10, 10, 0, 0);  // the one pair: E at 40 m, H 0,005 m above it
    AppendFieldPoint(0, 0, 140.005, 0.1, 0.1, 0, 0);
    const int before = PointCount();
    const auto start = std::chrono::steady_clock::now();
    form->BuildZPlanes();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);
    ASSERT_EQ(PointCount(), before + 1);
    EXPECT_EQ(tz[before], 240);
    EXPECT_DOUBLE_EQ(tE[before], 100);
    EXPECT_TRUE(HasZPlanes);
    ExpectEqualLengths();
}

}  // namespace
