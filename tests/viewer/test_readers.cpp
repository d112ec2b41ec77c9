// The near-field readers on the fixture files, number by number, with their errors, gauge
// values and powers; the line splitting and the number conversion they rely on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

#include "foundation/MathLib.h"
#include "foundation/StrUtilsLib.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "viewer/FeldorVars.h"
#include "viewer/FileProgress.h"
#include "viewer/NearFieldReaders.h"
#include "viewer/ProgInfo.h"
#include "ViewerFixture.h"

using namespace nearfield;

namespace {

const std::string Data = FELDOR_TEST_DATA;

// A file name in the temporary folder of this test process alone: the same test may run in
// several processes at once (parallel runs of the suite).
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// A reader run into arrays of its own, pumping after every point.
struct ReaderRun {
    DoubleArray tx, ty, tz, tE, tEx, tEy, tEz;
    double power = -1, powerShow = -1;
    std::vector<int> gauge;
    int pumps = 0;
    std::vector<std::string> info;
    ReaderContext ctx;

    ReaderRun() {
        ctx.Points = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        ctx.Power = &power;
        ctx.PowerShow = &powerShow;
        ctx.Progress = [this](int p) { gauge.push_back(p); };
        ctx.Pump = [this] { ++pumps; };
        ctx.Info = [this](const std::string& s) { info.push_back(s); };
        ctx.PumpInterval = std::chrono::steady_clock::duration::zero();
    }
    int Count() const { return tE.Length(); }
};

enum class Reader { Eznec, NecWin, FourNec2, MMana };

void Load(Reader r, const std::string& file, ReaderContext& ctx) {
    switch (r) {
        case Reader::Eznec: LoadEznec(file, ctx); break;
        case Reader::NecWin: LoadNecWin(file, ctx); break;
        case Reader::FourNec2: Load4nec2(file, ctx); break;
        case Reader::MMana: LoadMMana(file, ctx); break;
    }
}

enum class Err { None, Index, Range, Convert };

const char* ErrName(Err e) {
    switch (e) {
        case Err::None: return "no error";
        case Err::Index: return "index error";
        case Err::Range: return "range error";
        case Err::Convert: return "conversion error";
    }
    return "?";
}

// Runs the reader and tells which error ended it.
Err LoadAndClassify(Reader r, const std::string& file, ReaderRun& run) {
    try {
        Load(r, file, run.ctx);
    } catch (const rtl::EStringListError&) {
        return Err::Index;
    } catch (const rtl::ERangeError&) {
        return Err::Range;
    } catch (const rtl::EConvertError&) {
        return Err::Convert;
    }
    return Err::None;
}

// Exact for 0, otherwise within a relative 1e-9 (values given with ten digits or more).
bool Near(double actual, double expected) {
    if (expected == 0) return actual == 0;
    return std::fabs(actual - expected) <= 1e-9 * std::fabs(expected);
}

struct Pt {
    int i;
    double x, y, z, E, Ex, Ey, Ez;
};

void ExpectPoint(const ReaderRun& run, const Pt& p, const std::string& where) {
    ASSERT_LT(p.i, run.Count()) << where;
    const double got[7] = {run.tx[p.i], run.ty[p.i], run.tz[p.i], run.tE[p.i],
                           run.tEx[p.i], run.tEy[p.i], run.tEz[p.i]};
    const double want[7] = {p.x, p.y, p.z, p.E, p.Ex, p.Ey, p.Ez};
    const char* names[7] = {"x", "y", "z", "E", "Ex", "Ey", "Ez"};
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(Near(got[k], want[k]))
            << where << " point " << p.i << " " << names[k] << ": " << got[k] << " != " << want[k];
}

struct Case {
    Reader reader;
    const char* file;
    int count;
    double power;
    Err err;
    std::vector<Pt> points;
    std::vector<int> gauge;  // checked when not empty
};

// Points shared by several fixtures.
const Pt EzFirst{0, -0.5, 0.0, 1.5, 5.0016, 4.9633, 0, 0.6181};
const Pt NecE0{0, -1.0, 2.0, 1.5, 3.5355339059327373, 2.1213203435596424, 2.8284271247461898, 0};
// Magnetic components are peak values too: divided by the square root of 2 (0.03 / sqrt 2 ...).
const Pt NecH3{3, -1.0, 2.0, 101.5, 0.035355339059327376, 0.021213203435596427, 0, 0.028284271247461901};
const Pt SmallE1{1, 0.0, 2.0, 1.5, 5.017346877, 5.017346877, 4.050731907e-10, 2.948423146e-09};
const Pt E4nec0{0, -1.0, 2.0, 1.5, 5.045308919, 4.951939499, 0.1295348912, 0.9574225817};
const Pt H4nec{3, -1.0, 2.0, 101.5, 0.03493883502 / Sqrt2, 8.1342e-05 / Sqrt2, 0.034565 / Sqrt2, 0.0050967 / Sqrt2};

Pt At(int i, Pt p) {
    p.i = i;
    return p;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = rtl::FormatSettings();
        rtl::FormatSettings().DecimalSeparator = ',';
    }
    void TearDown() override { rtl::FormatSettings() = saved; }
    rtl::TFormatSettings saved;
};

}  // namespace

TEST_F(ReaderTest, FixturesGiveTheDocumentedPoints) {
    const Pt basic0{0, -10.0, 5.0, 2.0, 0.374, 0.1, 0.2, 0.3};
    const Pt basic3{3, 0.5, 0.0, 1.5, 5.0016, 4.9633, 0, 0.6181};
    const Pt ezCenter{1, 0.0, 0.0, 1.5, 5.0242, 5.0242, 0, 0};
    const std::vector<Case> cases = {
        // EZNEC
        {Reader::Eznec, "eznec/basic.txt", 4, 100, Err::None, {basic0, basic3}, {0, 33, 67, 100}},
        {Reader::Eznec, "eznec/crlf.txt", 4, 100, Err::None, {basic0, basic3}, {0, 33, 67, 100}},
        {Reader::Eznec, "eznec/cp1252_header.txt", 4, 100, Err::None, {basic0, basic3}, {}},
        {Reader::Eznec, "eznec/magnetic.txt", 4, 100, Err::None,
         {{0, -10.0, 5.0, 102.0, 0.374, 0.1, 0.2, 0.3},
          {1, -0.5, 0.0, 101.5, 0.021534, 0, 0.021493, 0.0013352}}, {}},
        {Reader::Eznec, "eznec/power_dot.txt", 1, 1.5, Err::None, {EzFirst}, {}},
        {Reader::Eznec, "eznec/power_comma.txt", 1, 1.5, Err::None, {EzFirst}, {}},
        {Reader::Eznec, "eznec/both_types.txt", 2, 100, Err::None, {EzFirst}, {}},
        {Reader::Eznec, "eznec/no_type.txt", 2, 100, Err::None, {EzFirst}, {}},
        {Reader::Eznec, "eznec/rounding.txt", 5, 100, Err::None,
         {{0, 0.2, 1, 1.5, 1, 1, 0, 0}, {1, 0.3, 2, 1.5, 1, 1, 0, 0}, {2, 0.3, 3, 1.5, 1, 1, 0, 0},
          {3, 0.8, 4, 1.5, 1, 1, 0, 0}, {4, -0.2, 5, 1.5, 1, 1, 0, 0}}, {}},
        {Reader::Eznec, "eznec/one_point.txt", 1, 100, Err::None, {At(0, ezCenter)}, {100}},
        {Reader::Eznec, "eznec/last_line_empty.txt", 3, 100, Err::None, {EzFirst}, {0, 50, 100}},
        {Reader::Eznec, "eznec/last_line_blank.txt", 3, 100, Err::None, {EzFirst}, {0, 50, 100}},
        {Reader::Eznec, "eznec/last_line_two_chars.txt", 3, 100, Err::Range, {EzFirst}, {}},
        {Reader::Eznec, "eznec/truncated.txt", 2, 100, Err::Range, {EzFirst, ezCenter}, {}},
        {Reader::Eznec, "eznec/no_power.txt", 0, 100, Err::Index, {}, {}},
        {Reader::Eznec, "eznec/no_column_title.txt", 0, 100, Err::None, {}, {}},
        {Reader::Eznec, "eznec/empty.txt", 0, 100, Err::Index, {}, {}},
        // NEC-Win Pro
        {Reader::NecWin, "nwp/basic.nou", 6, 100, Err::None, {NecE0, NecH3}, {0, 50, 100, 0, 50, 100}},
        {Reader::NecWin, "nwp/crlf.nou", 6, 100, Err::None, {NecE0, NecH3}, {}},
        {Reader::NecWin, "nwp/count.nou", 10, 100, Err::None,
         {NecE0, {7, 2.0, 2.0, 101.5, 0.0348544638 / Sqrt2, 0.00015517 / Sqrt2, 0.033471 / Sqrt2, 0.0097212 / Sqrt2}}, {}},
        {Reader::NecWin, "nwp/empty_line_in_e.nou", 2, 100, Err::None, {SmallE1}, {}},
        {Reader::NecWin, "nwp/no_magnetic.nou", 6, 100, Err::None, {SmallE1}, {}},
        {Reader::NecWin, "4nec2/no_power.out", 0, 100, Err::Index, {}, {}},
        // nec2c's layout (6 lines, not 10, between the blocks): every line read
        {Reader::NecWin, "4nec2/e_and_h.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::NecWin, "4nec2/unmended.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::NecWin, "4nec2/notes.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        // notes skipped: three magnetic data lines read although a note stands among them
        {Reader::NecWin, "nwp/notes.nou", 6, 100, Err::None, {NecE0, NecH3}, {20, 80, 100, 0, 33, 100}},
        // 4nec2
        {Reader::FourNec2, "4nec2/e_and_h.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::FourNec2, "4nec2/crlf.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::FourNec2, "4nec2/unmended.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::FourNec2, "4nec2/e_only.out", 3, 80.897, Err::None, {E4nec0}, {}},
        {Reader::FourNec2, "4nec2/h_only.out", 3, 80.897, Err::None, {At(0, H4nec)}, {}},
        {Reader::FourNec2, "4nec2/page_header.out", 5, 80.897, Err::None, {}, {0, 100, 0, 50, 100}},
        {Reader::FourNec2, "4nec2/last_block_at_eof.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {}},
        {Reader::FourNec2, "4nec2/truncated.out", 5, 80.897, Err::Range,
         {{4, 0.0, 2.0, 101.5, 0.0353225015 / Sqrt2, 2.3928e-13 / Sqrt2, 0.034943 / Sqrt2, 0.0051639 / Sqrt2}}, {}},
        {Reader::FourNec2, "4nec2/sqrt2.out", 2, 80.897, Err::None,
         {{0, 0, 0, 1.5, 1, 1, 0, 0},
          {1, 0, 0, 101.5, 1, 1, 0, 0}}, {100, 100}},
        {Reader::FourNec2, "4nec2/notes.out", 6, 80.897, Err::None, {E4nec0, H4nec}, {20, 80, 100, 0, 33, 100}},
        {Reader::FourNec2, "4nec2/no_power.out", 0, 100, Err::Index, {}, {}},
        // MMANA
        {Reader::MMana, "mmana/basic.txt", 3, 50, Err::None,
         {{0, 1.0, -2.5, 3.0, 10, 0, 0, 10}, {2, 0.0, 2.0, 1.5, 5.017346877, 0, 0, 5.017346877}},
         {33, 67, 100}},
        {Reader::MMana, "mmana/crlf.txt", 3, 50, Err::None,
         {{0, 1.0, -2.5, 3.0, 10, 0, 0, 10}, {2, 0.0, 2.0, 1.5, 5.017346877, 0, 0, 5.017346877}}, {}},
        {Reader::MMana, "mmana/magnetic.txt", 2, 50, Err::None,
         {{0, 1.04, -2.5, 103.0, 10, 0, 0, 10},
          {1, -1.0, 2.0, 101.5, 0.02470560383, 0, 0, 0.02470560383}}, {}},
        {Reader::MMana, "mmana/both.txt", 4, 50, Err::None,
         {{0, 1.0, -2.5, 3.0, 10, 0, 0, 10},
          {1, 0.3, -0.3, 1.5, 3.5355339059327373, 0, 0, 3.5355339059327373},
          {2, 1.04, -2.5, 103.0, 10, 0, 0, 10},
          {3, 0.26, -0.3, 101.5, 3.5355339059327373, 0, 0, 3.5355339059327373}},
         {50, 100, 50, 100}},
        {Reader::MMana, "mmana/empty_line.txt", 10, 50, Err::None,
         {{0, 0.0, 0.0, 1.5, 7.071067811865475, 0, 0, 7.071067811865475},
          {9, 9.0, 0.0, 1.5, 0.7071067811865475, 0, 0, 0.7071067811865475}}, {}},
        {Reader::MMana, "mmana/one_line.txt", 0, 50, Err::None, {}, {}},
        {Reader::MMana, "mmana/no_unit.txt", 0, 50, Err::Index, {}, {}},
        {Reader::MMana, "mmana/truncated.txt", 2, 50, Err::Range,
         {{1, -1.0, 2.0, 1.5, 5.045348305, 0, 0, 5.045348305}}, {}},
    };
    for (const Case& c : cases) {
        ReaderRun run;
        const Err err = LoadAndClassify(c.reader, Data + "/" + c.file, run);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ErrName(err), std::string(ErrName(c.err)));
        EXPECT_EQ(run.Count(), c.count);
        EXPECT_EQ(run.tx.Length(), run.Count());
        EXPECT_EQ(run.tEz.Length(), run.Count());
        EXPECT_DOUBLE_EQ(run.power, c.power);
        EXPECT_EQ(run.powerShow, 750);
        for (const Pt& p : c.points) ExpectPoint(run, p, c.file);
        if (!c.gauge.empty()) {
            EXPECT_EQ(run.gauge, c.gauge);
        }
        EXPECT_EQ(run.pumps, static_cast<int>(run.gauge.size()));
        // The fixtures with the engine's notes log one line (NotesAreSkippedAndCounted).
        EXPECT_EQ(run.info.size(), std::string(c.file).find("notes.") == std::string::npos ? 0u : 1u);
    }
}

// nec2c writes no blank line under "NEAR ELECTRIC FIELDS" (the classic layout has one): each block
// is found by its first data line, so both layouts give every point, and the same points.
TEST_F(ReaderTest, Nec2cReportReadsLikeTheClassicLayout) {
    const auto arrays = [](const ReaderRun& r) {
        return std::vector<std::vector<double>>{r.tx.vec(), r.ty.vec(), r.tz.vec(), r.tE.vec(),
                                                r.tEx.vec(), r.tEy.vec(), r.tEz.vec()};
    };
    ReaderRun classic;
    Load4nec2(Data + "/4nec2/e_and_h.out", classic.ctx);
    ASSERT_EQ(classic.Count(), 6);
    ReaderRun unmended;
    Load4nec2(Data + "/4nec2/unmended.out", unmended.ctx);
    EXPECT_EQ(arrays(unmended), arrays(classic));

    // A report nec2c writes now, from the fixture's deck.
    if (std::system("command -v nec2c >/dev/null 2>&1") != 0) GTEST_SKIP() << "nec2c is not installed";
    const std::string out = TempPath("feldor_nec2c_e_and_h.out");
    const std::string cmd = "nec2c -i '" + Data + "/4nec2/e_and_h.nec' -o '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        NearFieldText text = NearFieldText::FromFile(out);
        int title = -1;
        for (int i = 0; i < text.Count() && title < 0; ++i)
            if (text[i].find("NEAR ELECTRIC FIELDS") != std::string_view::npos) title = i;
        ASSERT_GE(title, 0);
        EXPECT_FALSE(text[title + 1].empty()) << "nec2c now writes the blank line itself";
    }
    ReaderRun fresh;
    Load4nec2(out, fresh.ctx);
    EXPECT_EQ(arrays(fresh), arrays(classic));
    EXPECT_DOUBLE_EQ(fresh.power, classic.power);
    std::remove(out.c_str());

    // Hand-made: the first data line right under the title, or three lines below it.
    const std::string head = "INPUT POWER = 1.0000E+02 WATTS\n";
    const std::string data = "   -1.0000    2.0000    1.5000   3.0000E+00  0.00   4.0000E+00  0.00   0.0000E+00  0.00\n";
    for (const std::string& layout : {std::string("NEAR ELECTRIC FIELDS\n"),
                                      std::string("NEAR ELECTRIC FIELDS\n X  Y  Z\n\n METERS\n")}) {
        ReaderRun run;
        NearFieldText t = NearFieldText::FromText(head + layout + data + data + "\n");
        Read4nec2(t, run.ctx);
        EXPECT_EQ(run.Count(), 2) << layout;
    }
}

// Each block ends by its own last data line: a magnetic block longer than the electric one is
// read whole.
TEST_F(ReaderTest, NecWinReadsEachBlockToItsOwnEnd) {
    ReaderRun run;
    LoadNecWin(Data + "/nwp/count.nou", run.ctx);
    ASSERT_EQ(run.Count(), 10);
    for (int i = 0; i < run.Count(); ++i) {
        EXPECT_EQ(run.tx[i], i < 4 ? i - 1 : i - 5) << i;
        EXPECT_EQ(run.tz[i] > 50, i >= 4) << i;
    }
}

TEST_F(ReaderTest, PageHeaderEndsThe4nec2Block) {
    ReaderRun run;
    Load4nec2(Data + "/4nec2/page_header.out", run.ctx);
    ASSERT_EQ(run.Count(), 5);
    EXPECT_EQ(run.tx[0], -1.0);
    EXPECT_EQ(run.tx[1], 0.0);
    EXPECT_EQ(run.tz[2], 101.5);  // the third point is already magnetic
}

// Numbers are held as Double: a peak value written as the square root of 2 gives exactly 1, in
// the electric and the magnetic block, and 0.35 (just below in binary) rounds to 0.3.
TEST_F(ReaderTest, DoubleValuesGiveExactResults) {
    ReaderRun run;
    Load4nec2(Data + "/4nec2/sqrt2.out", run.ctx);
    ASSERT_EQ(run.Count(), 2);
    EXPECT_EQ(run.tEx[0], 1.0);
    EXPECT_EQ(run.tE[0], 1.0);
    EXPECT_EQ(run.tEx[1], 1.0);
    EXPECT_EQ(run.tE[1], 1.0);
    ReaderRun r;
    LoadEznec(Data + "/eznec/rounding.txt", r.ctx);
    ASSERT_EQ(r.Count(), 5);
    EXPECT_EQ(r.tx.vec(), (std::vector<double>{0.2, 0.3, 0.3, 0.8, -0.2}));
}

TEST_F(ReaderTest, SampleDipoleReport) {
    const std::string file = std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out";
    ReaderRun r4;
    Load4nec2(file, r4.ctx);
    ASSERT_EQ(r4.Count(), 13448);
    EXPECT_EQ(r4.power, 100);
    ExpectPoint(r4, {0, -10.0, -10.0, 0.5, 2.141115935, 1.042133974, 0.3522098877, 1.836921996}, "4nec2");
    ExpectPoint(r4, {6724, -10.0, -10.0, 100.5, 0.01352319194 / Sqrt2, 0.0013565 / Sqrt2, 0.013042 / Sqrt2,
                     0.003308 / Sqrt2}, "4nec2");
    for (int i = 0; i < r4.Count(); ++i) {
        const double z = r4.tz[i];
        if (i < 6724) {
            ASSERT_TRUE(z >= 0.5 && z <= 2.0) << i;
        } else {
            ASSERT_TRUE(z >= 100.5 && z <= 102.0) << i;
        }
    }
    // NEC-Win Pro reads every line of nec2c's report too (7 lines, not 11, before the magnetic
    // title), the same points.
    ReaderRun rn;
    LoadNecWin(file, rn.ctx);
    ASSERT_EQ(rn.Count(), 13448);
    EXPECT_EQ(rn.tx.vec(), r4.tx.vec());
    EXPECT_EQ(rn.tz.vec(), r4.tz.vec());
    EXPECT_EQ(rn.tE.vec(), r4.tE.vec());
    EXPECT_EQ(rn.tEx.vec(), r4.tEx.vec());
    EXPECT_EQ(rn.tEz.vec(), r4.tEz.vec());
}

// Errors leave the reader with the platform's error classes; the points before stay and the
// message says what the reader expected.
TEST_F(ReaderTest, ErrorsSayWhatTheReaderExpected) {
    ReaderRun run;
    const std::string head = "Power = 100 watts\nElectric\nX (m) Y (m) Z (m) Ex Ey Ez E\n";
    NearFieldText t = NearFieldText::FromText(head + "1 2 3 4 5 6 7\n1 2 3 4 5 6 1-2\n1 2 3 4 5 6 7\n");
    try {
        ReadEznec(t, run.ctx);
        FAIL() << "no error";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message, "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch „1-2“ "
                             "ist keine Zahl; die Datei ist keine EZNEC-Nahfeldausgabe");
    }
    EXPECT_EQ(run.Count(), 1);

    NearFieldText none = NearFieldText::FromText("Input = 5\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7");
    try {
        ReadEznec(none, run.ctx);
        FAIL() << "no error";
    } catch (const rtl::EStringListError& e) {
        EXPECT_EQ(e.Message, "Die Datei enthält keine Zeile „Power = … watts“; die Datei ist "
                             "keine EZNEC-Nahfeldausgabe");
    }
    EXPECT_THROW(LoadEznec(Data + "/eznec/does_not_exist.txt", run.ctx), rtl::EFOpenError);
    EXPECT_EQ(run.Count(), 1);
}

// Written for a test; removed with the object.
struct TempFile {
    explicit TempFile(const std::string& name, const std::string& bytes, long long size = -1)
        : path(TempPath(name)) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        // The rest up to Size as a hole of zero bytes: a large file that takes no room.
        if (size > static_cast<long long>(bytes.size()) && ftruncate(fileno(f), size) != 0) path.clear();
        std::fclose(f);
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// An error names the file and, where the reader knows it, the line (from 1), and says in words
// what the reader expected there.
TEST_F(ReaderTest, ErrorsNameTheFileAndTheLine) {
    const std::string fieldLine = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet";
    const TempFile badNumber("feldor_bad_number.txt",
                             "Power = 100 watts\nElectric\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n1 2 3 4 5 6 1-2\n");
    const TempFile badPower("feldor_bad_power.txt", "Power = , watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n");
    const TempFile noPower("feldor_no_power.txt", "Power = watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n");
    const TempFile huge("feldor_huge.txt", "Power = 1 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 1E19 4 5 6 7\n");
    const TempFile necNoPower("feldor_nec_no_power.out", "INPUT POWER = WATTS\n");
    const TempFile necBadPower("feldor_nec_bad_power.out", "INPUT POWER = 1.0E+02.5 WATTS\n");
    // A NEC-Win Pro report that ends in its magnetic block, after two of the three lines its
    // electric block has.
    const std::string nwp = [] {
        std::ifstream in(Data + "/nwp/basic.nou", std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t end = t.find("NEAR MAGNETIC FIELDS");
        for (int k = 0; k < 7; ++k) end = t.find('\n', end) + 1;
        t.resize(end);
        return t;
    }();
    const TempFile necWinCut("feldor_cut.nou", nwp);
    // A report whose card echo holds an NH card but which has no magnetic block.
    const TempFile necWinNoH("feldor_no_h.nou", [] {
        std::ifstream in(Data + "/nwp/no_magnetic.nou", std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return t.insert(t.find("  DATA CARD No:   6 EN"), "  DATA CARD No:   5 NH   0     3     1     1 -1.00000E+00  "
                                                           "2.00000E+00  1.50000E+00  1.00000E+00  0.00000E+00  0.00000E+00\n");
    }());
    const TempFile mmanaLong("feldor_long_field.txt",
                             "V/m\n1,2,3,4,5,6,7\n1,2," + std::string(100, 'x') + ",4,5,6,7\n");
    const TempFile mmanaUmlaut("feldor_umlaut_field.txt", "V/m\n1,2,3,4,5,6,\xFC\n");
    // A value beyond the range of Double would be read as infinite.
    const TempFile ezOverflow("feldor_overflow.txt", "Power = 100 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 1e999 6 7\n");
    const TempFile nwpOverflow("feldor_overflow.nou", [] {
        std::ifstream in(Data + "/nwp/basic.nou", std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        t.replace(t.find("7.0956E+00"), 10, "7.0956E999");
        return t;
    }());
    const TempFile fourOverflow("feldor_overflow.out", [] {
        std::ifstream in(Data + "/4nec2/e_and_h.out", std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        t.replace(t.find("5.1639E-03"), 10, "   -1e999 ");
        return t;
    }());
    const TempFile mmanaOverflow("feldor_overflow_mmana.txt", "V/m\n1,2,3,4,5,6,1e400\n");
    // UTF-16 text (little-endian, as Windows writes it), with and without a byte-order mark.
    const auto utf16 = [](std::string_view ascii) {
        std::string r;
        for (char ch : ascii) r += std::string{ch, '\0'};
        return r;
    };
    const TempFile ezUtf16("feldor_utf16.txt", "\xFF\xFE" + utf16("Power = 100 watts\r\nX (m) Y (m) Z (m) Ex Ey Ez E\r\n1 2 3 4 5 6 7\r\n"));
    const TempFile mmanaUtf16("feldor_utf16_mmana.txt", utf16("V/m\r\n1,2,3,4,5,6,7\r\n"));
    // nec2c's report of the example, cut short inside an electric line
    const TempFile dipoleCut("feldor_dipole_cut.out", [] {
        std::ifstream in(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out", std::ios::binary);
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t at = t.find("NEAR ELECTRIC FIELDS");
        for (int k = 0; k < 100; ++k) at = t.find('\n', at) + 1;
        t.resize(at + 50);
        return t;
    }());
    const struct {
        Reader reader;
        std::string file;
        std::string where;  // after "Datei <file>"
        std::string text;
    } cases[] = {
        // a file cut short in a data line
        {Reader::Eznec, Data + "/eznec/truncated.txt", ", Zeile 11: ",
         fieldLine + "; die Datei ist unvollständig oder keine EZNEC-Nahfeldausgabe"},
        {Reader::FourNec2, Data + "/4nec2/truncated.out", ", Zeile 35: ",
         fieldLine + "; die Datei ist unvollständig oder keine 4nec2-Nahfeldausgabe"},
        {Reader::MMana, Data + "/mmana/truncated.txt", ", Zeile 4: ",
         "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet; die "
         "Datei ist unvollständig oder keine MMANA-Nahfeldausgabe"},
        {Reader::Eznec, badNumber.path, ", Zeile 5: ",
         fieldLine + ", doch „1-2“ ist keine Zahl; die Datei ist keine EZNEC-Nahfeldausgabe"},
        // no field title either: the file may end before its power line
        {Reader::NecWin, badNumber.path, ": ",
         "Die Datei enthält keine Zeile mit „INPUT POWER“; die Datei ist unvollständig oder keine "
         "NEC-Win-Pro-Ausgabe"},
        {Reader::Eznec, badPower.path, ", Zeile 1: ",
         "Hier wird die Leistung erwartet (z. B. „Power = 100 watts“), doch „,“ ist keine Zahl; die "
         "Datei ist keine EZNEC-Nahfeldausgabe"},
        {Reader::Eznec, noPower.path, ", Zeile 1: ",
         "Hier wird die Leistung erwartet (z. B. „Power = 100 watts“); die Datei ist keine "
         "EZNEC-Nahfeldausgabe"},
        {Reader::Eznec, huge.path, ", Zeile 3: ",
         fieldLine + ", doch eine Koordinate ist zu groß; die Datei ist keine EZNEC-Nahfeldausgabe"},
        {Reader::FourNec2, necNoPower.path, ", Zeile 1: ",
         "Hier wird die Eingangsleistung erwartet (z. B. „INPUT POWER = 1.0000E+02 WATTS“); die "
         "Datei ist keine 4nec2-Nahfeldausgabe"},
        {Reader::NecWin, necBadPower.path, ", Zeile 1: ",
         "Hier wird die Eingangsleistung erwartet (z. B. „INPUT POWER = 1.0000E+02 WATTS“), doch "
         "„1.0E+02.5“ ist keine Zahl; die Datei ist keine NEC-Win-Pro-Ausgabe"},
        {Reader::NecWin, necWinCut.path, ": ",
         "Die Datei endet, bevor die magnetischen Feldstärken so viele Zeilen haben wie die "
         "elektrischen; die Datei ist unvollständig oder keine NEC-Win-Pro-Ausgabe"},
        // a long word is cut in the text; a Windows-1252 byte is shown decoded
        {Reader::MMana, mmanaLong.path, ", Zeile 3: ",
         "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet, doch „" +
             std::string(40, 'x') + "…“ ist keine Zahl; die Datei ist keine MMANA-Nahfeldausgabe"},
        {Reader::MMana, mmanaUmlaut.path, ", Zeile 2: ",
         "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet, doch "
         "„ü“ ist keine Zahl; die Datei ist keine MMANA-Nahfeldausgabe"},
        {Reader::FourNec2, dipoleCut.path, ": ",
         "Die Datei endet in den elektrischen Feldstärken; die Datei ist unvollständig oder keine "
         "4nec2-Nahfeldausgabe"},
        {Reader::Eznec, ezOverflow.path, ", Zeile 3: ",
         fieldLine + ", doch „1e999“ liegt außerhalb des Zahlenbereichs; die Datei ist keine "
                     "EZNEC-Nahfeldausgabe"},
        {Reader::NecWin, nwpOverflow.path, ", Zeile 20: ",
         fieldLine + ", doch „7.0956E999“ liegt außerhalb des Zahlenbereichs; die Datei ist keine "
                     "NEC-Win-Pro-Ausgabe"},
        {Reader::FourNec2, fourOverflow.path, ", Zeile 128: ",
         fieldLine + ", doch „-1e999“ liegt außerhalb des Zahlenbereichs; die Datei ist keine "
                     "4nec2-Nahfeldausgabe"},
        {Reader::MMana, mmanaOverflow.path, ", Zeile 2: ",
         "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet, doch "
         "„1e400“ liegt außerhalb des Zahlenbereichs; die Datei ist keine MMANA-Nahfeldausgabe"},
        // UTF-16: the encoding is named
        {Reader::Eznec, ezUtf16.path, ": ",
         "Die Datei enthält keine Zeile „Power = … watts“; die Datei ist unvollständig oder keine "
         "EZNEC-Nahfeldausgabe; die Datei ist UTF-16-kodiert, lesbar sind nur UTF-8 und Windows-1252"},
        {Reader::MMana, mmanaUtf16.path, ": ",
         "Die erste Zeile nennt weder „V/m“ noch „AT/m“; die Datei enthält kein MMANA-Nahfeld; die "
         "Datei ist UTF-16-kodiert, lesbar sind nur UTF-8 und Windows-1252"},
        // no line to name: the power line, a title or the units are missing
        {Reader::Eznec, Data + "/eznec/no_power.txt", ": ",
         "Die Datei enthält keine Zeile „Power = … watts“; die Datei ist keine EZNEC-Nahfeldausgabe"},
        {Reader::Eznec, Data + "/eznec/empty.txt", ": ",
         "Die Datei enthält keine Zeile „Power = … watts“; die Datei ist unvollständig oder "
         "keine EZNEC-Nahfeldausgabe"},
        {Reader::NecWin, necWinNoH.path, ": ",
         "Die Datei endet nach den elektrischen Feldstärken; die magnetischen, die sie ankündigt, fehlen; "
         "die Datei ist unvollständig oder keine NEC-Win-Pro-Ausgabe"},
        {Reader::FourNec2, Data + "/4nec2/no_power.out", ": ",
         "Die Datei enthält keine Zeile mit „INPUT POWER“; die Datei ist keine 4nec2-Nahfeldausgabe"},
        {Reader::MMana, Data + "/mmana/no_unit.txt", ": ",
         "Die erste Zeile nennt weder „V/m“ noch „AT/m“; die Datei enthält kein MMANA-Nahfeld"},
        {Reader::MMana, Data + "/eznec/empty.txt", ": ",
         "Die erste Zeile nennt weder „V/m“ noch „AT/m“; die Datei ist unvollständig oder keine "
         "MMANA-Nahfeldausgabe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ReaderRun run;
        try {
            Load(c.reader, c.file, run.ctx);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, "Datei " + c.file + c.where + c.text);
        }
    }
    // The opening error names the file already.
    ReaderRun run;
    const std::string missing = Data + "/eznec/does_not_exist.txt";
    try {
        LoadEznec(missing, run.ctx);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message.rfind("Datei " + missing + " kann nicht geöffnet werden. ", 0), 0u) << e.Message;
    }
}

// Copies a fixture with word K of its line Line (from 0) replaced by Text, the blanks kept.
std::string WithWord(const std::string& fixture, int Line, int K, const std::string& Text) {
    std::ifstream in(Data + "/" + fixture, std::ios::binary);
    std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (int i = 0; i < Line; ++i) at = t.find('\n', at) + 1;
    for (int k = 0;; ++k) {
        at = t.find_first_not_of(' ', at);
        const std::size_t end = t.find_first_of(" \r\n", at);
        if (k == K) return t.replace(at, end - at, Text);
        at = end;
    }
}

// Text where a NEC report has a number ("NaN", "INF" as a Fortran runtime writes a value that
// is not finite) is refused with the line and the word: read as a separator, it would let the
// next column be read in its place (the phase 150.11 as the magnitude 7.0956). Every column
// of a data line, magnitudes and phases, electric and magnetic.
TEST_F(ReaderTest, TextInANecDataLineIsRefused) {
    const std::string line = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch ";
    struct Fixture {
        Reader reader;
        const char* file;
        int electric, magnetic;  // the second data line of each block, from 0
        const char* format;
    };
    const Fixture fixtures[] = {{Reader::NecWin, "nwp/basic.nou", 19, 37, "NEC-Win-Pro-Ausgabe"},
                                {Reader::FourNec2, "4nec2/e_and_h.out", 113, 127, "4nec2-Nahfeldausgabe"}};
    struct Column {
        int word;
        std::string text;
    };
    std::vector<Column> columns;
    for (int word : {3, 5, 7})
        for (const char* text : {"NaN", "INF", "-Inf", "nan", "Infinity"}) columns.push_back({word, text});
    for (int word : {4, 6, 8}) columns.push_back({word, "NaN"});
    columns.push_back({3, "1.#QNAN"});    // another runtime's way
    columns.push_back({7, "4.1697E-09x"});  // text joined to a number
    for (const Fixture& f : fixtures)
        for (int block : {f.electric, f.magnetic})
            for (const Column& c : columns) {
                const TempFile file("feldor_text_in_line.out", WithWord(f.file, block, c.word, c.text));
                SCOPED_TRACE(std::string(f.file) + " line " + std::to_string(block + 1) + " word " +
                             std::to_string(c.word) + " " + c.text);
                ReaderRun run;
                try {
                    Load(f.reader, file.path, run.ctx);
                    ADD_FAILURE() << "no error";
                } catch (const rtl::EConvertError& e) {
                    EXPECT_EQ(e.Message, "Datei " + file.path + ", Zeile " + std::to_string(block + 1) +
                                             ": " + line + "„" + c.text + "“ ist keine Zahl; die Datei ist keine " +
                                             f.format);
                }
                // Only the points of the lines before it: one electric line, or the electric
                // block and one magnetic line.
                EXPECT_EQ(run.Count(), block == f.electric ? 1 : 4);
            }
}

// Text in an EZNEC data line is refused as in a NEC report, with the line and the whole word:
// a letter inside a number ("1.0D+00" as a Fortran runtime writes a double, "0x1p3", a letter
// joined to the end) would cut it in two and shift the columns behind it, text between the
// numbers would vanish. Every one of the seven columns; no value of the line is taken.
TEST_F(ReaderTest, TextInAnEznecDataLineIsRefused) {
    const std::string line = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch ";
    for (int word = 0; word < 7; ++word)
        for (const char* text : {"1.0D+00", "0x1p3", "4.1697E-09x", "NaN", "5.0\xC2\xB0"}) {
            SCOPED_TRACE("word " + std::to_string(word) + " " + text);
            // The second of four data lines.
            const TempFile file("feldor_text_in_eznec.txt", WithWord("eznec/basic.txt", 9, word, text));
            ReaderRun run;
            try {
                LoadEznec(file.path, run.ctx);
                ADD_FAILURE() << "no error";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message, "Datei " + file.path + ", Zeile 10: " + line + "„" + text +
                                         "“ ist keine Zahl; die Datei ist keine EZNEC-Nahfeldausgabe");
            }
            ASSERT_EQ(run.Count(), 1);  // the first data line only
            ExpectPoint(run, {0, -10.0, 5.0, 2.0, 0.374, 0.1, 0.2, 0.3}, "first line");
        }
}

// Real EZNEC files read as before: nec2c's report of the example in EZNEC's layout (effective
// values, "%10.4E"), every point as its numbers stand.
TEST_F(ReaderTest, Nec2cReportInEznecLayoutReadsPointForPoint) {
    std::string report = std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out";
    const std::string fresh = TempPath("feldor_nec2c_dipole.out");
    if (std::system("command -v nec2c >/dev/null 2>&1") == 0) {
        const std::string cmd = "nec2c -i '" + std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.nec' -o '" +
                                fresh + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        report = fresh;
    }
    ReaderRun nec;
    Load4nec2(report, nec.ctx);
    ASSERT_EQ(nec.Count(), 13448);
    std::remove(fresh.c_str());

    for (const bool magnetic : {false, true}) {
        SCOPED_TRACE(magnetic ? "magnetic" : "electric");
        std::string text = "Feldor test file\r\n\r\nFrequency = 14.15 MHz\r\nPower = 100 watts\r\n\r\n";
        text += magnetic ? "Magnetic Field (A/m, RMS)\r\n\r\n" : "Electric Field (V/m, RMS)\r\n\r\n";
        text += "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\r\n";
        struct Want {
            double x, y, z, e, ex, ey, ez;
        };
        std::vector<Want> want;
        char buf[160];
        const int from = magnetic ? 6724 : 0;
        for (int i = from; i < from + 6724; ++i) {
            const double c[4] = {nec.tEx[i], nec.tEy[i], nec.tEz[i], nec.tE[i]};
            std::snprintf(buf, sizeof buf, "%9.3f %9.3f %9.3f   %10.4E   %10.4E   %10.4E   %10.4E",
                          nec.tx[i], nec.ty[i], nec.tz[i] - (magnetic ? 100 : 0), c[0], c[1], c[2], c[3]);
            text += buf;
            text += "\r\n";
            // Each word as the number conversion gives it.
            const StringArray words = StrSplitWords(buf, NumberRunChars);
            ASSERT_EQ(words.Length(), 7);
            const auto number = [&](int k) { return static_cast<double>(NumberWordToFloat(words[k])); };
            want.push_back({number(0), number(1), number(2), number(6), number(3), number(4), number(5)});
        }
        const TempFile file("feldor_nec2c_as_eznec.txt", text);
        ReaderRun run;
        LoadEznec(file.path, run.ctx);
        ASSERT_EQ(run.Count(), 6724);
        for (int i = 0; i < run.Count(); ++i) {
            const Want& w = want[static_cast<std::size_t>(i)];
            ASSERT_TRUE(run.tx[i] == RoundCoordinate(w.x) && run.ty[i] == RoundCoordinate(w.y) &&
                        run.tz[i] == RoundCoordinate(w.z) + (magnetic ? 100 : 0) && run.tE[i] == w.e &&
                        run.tEx[i] == w.ex && run.tEy[i] == w.ey && run.tEz[i] == w.ez)
                << "point " << i;
        }
    }
}

// A report cut at a line end inside its magnetic block is refused as incomplete, before any
// magnetic point is read; a magnetic block of another grid that ends as a block ends (an empty
// line) is read as it stands.
TEST_F(ReaderTest, ReportCutInItsMagneticBlockIsIncomplete) {
    std::ifstream in(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out", std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t title = report.find("NEAR MAGNETIC FIELDS");
    ASSERT_NE(title, std::string::npos);
    const auto lineEndAfter = [&](std::size_t at, int lines) {
        for (int k = 0; k < lines; ++k) at = report.find('\n', at) + 1;
        return at;
    };
    const std::string cutText = "Die Datei endet, bevor die magnetischen Feldstärken so viele Zeilen haben "
                                "wie die elektrischen; die Datei ist unvollständig oder keine ";
    // The 100th data line is 104 lines below the title (title, blank, three column titles).
    for (int lines : {1, 3, 104, 6724 + 3}) {
        SCOPED_TRACE(lines);
        const TempFile cut("feldor_cut_magnetic.out", report.substr(0, lineEndAfter(title, lines)));
        // Refused before any magnetic point is read.
        for (Reader r : {Reader::FourNec2, Reader::NecWin}) {
            ReaderRun run;
            try {
                Load(r, cut.path, run.ctx);
                ADD_FAILURE() << "no error";
            } catch (const rtl::EStringListError& e) {
                EXPECT_EQ(e.Message, "Datei " + cut.path + ": " + cutText +
                                         (r == Reader::FourNec2 ? "4nec2-Nahfeldausgabe" : "NEC-Win-Pro-Ausgabe"));
            }
            EXPECT_EQ(run.Count(), 6724);  // no magnetic point
        }
    }
    // The whole magnetic block without its last line end reads as the whole report.
    const std::size_t end = report.find("\n\n", lineEndAfter(title, 5));
    ASSERT_NE(end, std::string::npos);
    const TempFile whole("feldor_whole_magnetic.out", report.substr(0, end));
    ReaderRun run;
    Load4nec2(whole.path, run.ctx);
    EXPECT_EQ(run.Count(), 13448);
}

// A file that ends inside its last word, or before a line that would follow, says that it may be
// cut short; the same words with a line end after them, or text that no cut makes, say that the
// file is of another kind. A last line without a line end whose words are whole reads as it
// stands.
TEST_F(ReaderTest, FileCutInItsLastWordSaysItIsIncomplete) {
    const auto read = [](const std::string& fixture) {
        std::ifstream in(Data + "/" + fixture, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The fixture up to and including the first occurrence of Text after Marker.
    const auto upTo = [&](const std::string& fixture, const std::string& marker, const std::string& text) {
        const std::string t = read(fixture);
        const std::size_t at = t.find(text, t.find(marker));
        return t.substr(0, at + text.size());
    };
    const std::string field = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch ";
    const std::string mfield = "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet, doch ";
    const std::string cutTail = "; die Datei ist unvollständig oder keine ";
    const std::string wholeTail = "; die Datei ist keine ";
    const std::string ez = upTo("eznec/basic.txt", "    0.500     0.000", "5.0016E");
    const std::string four = upTo("4nec2/e_and_h.out", "    1.0000    2.0000    1.5000   8.1342E-05", "5.0967E");
    const std::string nwp = upTo("nwp/basic.nou", "    1.0000    2.0000    1.5000   8.1342E-05", "5.0967E");
    const std::string necPower = "INPUT POWER = 1.0000E";
    const std::string powerText = "Hier wird die Eingangsleistung erwartet (z. B. „INPUT POWER = 1.0000E+02 WATTS“), doch ";
    const std::string mm = read("mmana/basic.txt");
    const std::string mmEmpty = mm.substr(0, mm.rfind(',') + 1);
    const std::string mmPart = mm.substr(0, mm.rfind(',') + 3) + "e";
    std::ifstream dipoleIn(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out", std::ios::binary);
    const std::string dipole((std::istreambuf_iterator<char>(dipoleIn)), std::istreambuf_iterator<char>());
    const std::string beforePower = dipole.substr(0, dipole.find("POWER BUDGET"));
    const std::string ezText = ez.substr(0, ez.rfind("4.9633E+00")) + "1.0D+00   0.0000E+00   6.1810E-01   5.0016E+00";
    struct Cut {
        Reader reader;
        std::string bytes;  // the file up to where it ends, without a line end
        std::string lineEnd;  // added after it
        std::string text;
        Err err;
        bool named = true;  // the error names the last line
    };
    const std::vector<Cut> cuts = {
        {Reader::Eznec, ez, "", field + "„5.0016E“ ist keine Zahl" + cutTail + "EZNEC-Nahfeldausgabe", Err::Convert},
        {Reader::Eznec, ez, "\n", field + "„5.0016E“ ist keine Zahl" + wholeTail + "EZNEC-Nahfeldausgabe", Err::Convert},
        {Reader::FourNec2, four, "", field + "„5.0967E“ ist keine Zahl" + cutTail + "4nec2-Nahfeldausgabe", Err::Convert},
        {Reader::FourNec2, four, "\r\n", field + "„5.0967E“ ist keine Zahl" + wholeTail + "4nec2-Nahfeldausgabe", Err::Convert},
        {Reader::NecWin, nwp, "", field + "„5.0967E“ ist keine Zahl" + cutTail + "NEC-Win-Pro-Ausgabe", Err::Convert},
        {Reader::NecWin, nwp, "\r", field + "„5.0967E“ ist keine Zahl" + wholeTail + "NEC-Win-Pro-Ausgabe", Err::Convert},
        {Reader::FourNec2, necPower, "", powerText + "„1.0000E“ ist keine Zahl" + cutTail + "4nec2-Nahfeldausgabe", Err::Convert},
        {Reader::NecWin, necPower, "\n", powerText + "„1.0000E“ ist keine Zahl" + wholeTail + "NEC-Win-Pro-Ausgabe", Err::Convert},
        {Reader::MMana, mmEmpty, "", mfield + "„“ ist keine Zahl" + cutTail + "MMANA-Nahfeldausgabe", Err::Convert},
        {Reader::MMana, mmEmpty, "\n", mfield + "„“ ist keine Zahl" + wholeTail + "MMANA-Nahfeldausgabe", Err::Convert},
        {Reader::MMana, mmPart, "", mfield + "„7.e“ ist keine Zahl" + cutTail + "MMANA-Nahfeldausgabe", Err::Convert},
        // text is no cut, also in the last line
        {Reader::Eznec, ezText, "", field + "„1.0D+00“ ist keine Zahl" + wholeTail + "EZNEC-Nahfeldausgabe", Err::Convert},
        // the file ends before a line the reader needs
        {Reader::Eznec, "Feldor test file\n\nFrequency = 14.15 MHz", "\n",
         "Die Datei enthält keine Zeile „Power = … watts“" + cutTail + "EZNEC-Nahfeldausgabe", Err::Index, false},
        {Reader::FourNec2, beforePower, "", "Die Datei enthält keine Zeile mit „INPUT POWER“" + cutTail + "4nec2-Nahfeldausgabe", Err::Index, false},
        {Reader::NecWin, beforePower, "", "Die Datei enthält keine Zeile mit „INPUT POWER“" + cutTail + "NEC-Win-Pro-Ausgabe", Err::Index, false},
        {Reader::MMana, "V/", "", "Die erste Zeile nennt weder „V/m“ noch „AT/m“" + cutTail + "MMANA-Nahfeldausgabe", Err::Index, false},
        {Reader::MMana, "", "", "Die erste Zeile nennt weder „V/m“ noch „AT/m“" + cutTail + "MMANA-Nahfeldausgabe", Err::Index, false},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.text + " / line end " + std::to_string(c.lineEnd.size()));
        const TempFile file("feldor_cut_word.txt", c.bytes + c.lineEnd);
        const std::string where =
            c.named ? ", Zeile " + std::to_string(std::count(c.bytes.begin(), c.bytes.end(), '\n') + 1) + ": " : ": ";
        ReaderRun run;
        try {
            Load(c.reader, file.path, run.ctx);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, "Datei " + file.path + where + c.text);
            EXPECT_EQ(c.err == Err::Index, dynamic_cast<const rtl::EStringListError*>(&e) != nullptr);
        }
    }

    // Whole words without the last line end: the points as with it.
    const struct {
        Reader reader;
        const char* fixture;
    } whole[] = {{Reader::Eznec, "eznec/basic.txt"}, {Reader::FourNec2, "4nec2/last_block_at_eof.out"},
                 {Reader::NecWin, "nwp/basic.nou"}, {Reader::MMana, "mmana/basic.txt"}};
    for (const auto& w : whole) {
        SCOPED_TRACE(w.fixture);
        std::string t = read(w.fixture);
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        const TempFile open("feldor_no_last_line_end.txt", t);
        ReaderRun a, b;
        Load(w.reader, Data + "/" + w.fixture, a.ctx);
        Load(w.reader, open.path, b.ctx);
        ASSERT_GT(a.Count(), 0);
        EXPECT_EQ(b.tx.vec(), a.tx.vec());
        EXPECT_EQ(b.tz.vec(), a.tz.vec());
        EXPECT_EQ(b.tE.vec(), a.tE.vec());
        EXPECT_EQ(b.tEz.vec(), a.tEz.vec());
    }
}

// Whatever a file holds, a reader that stops on it says so in words: no text of the class
// library's generic errors reaches the user. Every test file and random bytes (also after the
// lines that lead each reader to its data lines) through all four readers.
TEST_F(ReaderTest, NoErrorShowsAClassLibraryText) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Data))
        if (e.is_regular_file()) files.push_back(e.path().string());
    const char* heads[] = {"", "Power = 100 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n", "INPUT POWER = 1 W\nNEAR ELECTRIC FIELDS\n",
                           "V/m AT/m\n"};
    std::mt19937 rng(11);
    std::vector<std::unique_ptr<TempFile>> random;
    for (int k = 0; k < 8; ++k) {
        std::string bytes(20000, '\0');
        for (char& ch : bytes) ch = static_cast<char>(rng());
        random.push_back(std::make_unique<TempFile>("feldor_random" + std::to_string(k), heads[k % 4] + bytes));
        files.push_back(random.back()->path);
    }
    const char* generic[] = {"Listenindex", "Bereichsprüfung", "Gleitkommawert", "Stream-Lesefehler",
                             "Ungültige Gleitkommaoperation"};
    int errors = 0;
    for (const std::string& file : files)
        for (Reader r : {Reader::Eznec, Reader::NecWin, Reader::FourNec2, Reader::MMana}) {
            ReaderRun run;
            try {
                Load(r, file, run.ctx);
            } catch (const rtl::Exception& e) {
                ++errors;
                EXPECT_EQ(e.Message.rfind("Datei " + file, 0), 0u) << e.Message;
                for (const char* g : generic)
                    EXPECT_EQ(e.Message.find(g), std::string::npos) << e.Message;
            }
        }
    EXPECT_GT(errors, 100);
}

// A line longer than any near-field line (64 KiB) ends the reading as soon as it is seen, with the
// file and the line named, also in a 2 GB file without a line end (a hole: it takes no room).
TEST_F(ReaderTest, OverlongLineEndsTheReadingAtOnce) {
    const std::string title = "Feldor test\n";
    const std::string eznec = "Power = 100 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n   1.0  2.0  3.0  1.0  0.0  0.0  1.0\n";
    const TempFile noEnd("feldor_no_end.txt", "", 2LL << 30);
    const TempFile afterUmlaut("feldor_umlaut.txt", "Feldst\xC3\xA4rke\r\nzwei\r\n", 8 << 20);
    const TempFile atLimit("feldor_at_limit.txt", std::string(MaxLineLength, 'a') + "\n" + eznec);
    const TempFile overLimit("feldor_over_limit.txt", title + std::string(MaxLineLength + 1, 'a') + "\n" + eznec);
    const TempFile overDecoded("feldor_over_decoded.txt",
                               "\xFC\n" + std::string(MaxLineLength + 1, 'a') + "\n" + eznec);
    ASSERT_FALSE(noEnd.path.empty());
    ASSERT_FALSE(afterUmlaut.path.empty());
    const struct {
        Reader reader;
        std::string file;
        int line;  // 0: read without error
    } cases[] = {
        {Reader::FourNec2, noEnd.path, 1},
        {Reader::Eznec, noEnd.path, 1},
        {Reader::MMana, afterUmlaut.path, 3},  // decoded as a whole after the non-ASCII line
        {Reader::NecWin, afterUmlaut.path, 3},
        {Reader::Eznec, atLimit.path, 0},
        {Reader::Eznec, overLimit.path, 2},
        {Reader::Eznec, overDecoded.path, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ReaderRun run;
        if (c.line == 0) {
            Load(c.reader, c.file, run.ctx);
            EXPECT_EQ(run.Count(), 1);
            continue;
        }
        try {
            Load(c.reader, c.file, run.ctx);
            ADD_FAILURE() << "no error";
        } catch (const ELineTooLong& e) {
            EXPECT_EQ(e.Line, c.line);
            EXPECT_EQ(e.Message, rtl::Format("Datei %s, Zeile %d: Die Zeile ist länger als 65536 "
                                             "Bytes; so lange Zeilen hat keine Nahfeld-Ausgabe",
                                             c.file, c.line));
        }
        EXPECT_EQ(run.Count(), 0);
    }
}

// Blanks, tabs and controls separate words, and so do '_' and '|' between them; text after the
// seventh word is not read. (A '_' or '|' joining two numbers refuses the line:
// MarkJoiningTwoNumbersIsText; letters and non-ASCII characters in or between the numbers:
// TextInAnEznecDataLineIsRefused.)
TEST_F(ReaderTest, DataWordsAreRunsOfNumberCharacters) {
    ReaderRun run;
    NearFieldText t = NearFieldText::FromText(
        "Power = 100 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1.04 | 2.0 _3.0|\t4.0 \x01" "5.0\x7F" "6,0 7.0e+00 trailing\n");
    ReadEznec(t, run.ctx);
    ASSERT_EQ(run.Count(), 1);
    ExpectPoint(run, {0, 1.0, 2.0, 3.0, 7.0, 4.0, 5.0, 6.0}, "words");
}

// The locale copy's separator decides: with '.' every number with a '.' (turned into ',') fails.
TEST_F(ReaderTest, ConversionFollowsTheLocaleCopy) {
    rtl::FormatSettings().DecimalSeparator = '.';
    ReaderRun run;
    EXPECT_THROW(LoadEznec(Data + "/eznec/basic.txt", run.ctx), rtl::EConvertError);
    EXPECT_EQ(run.Count(), 0);
    EXPECT_THROW(NumberWordToFloat("1.5"), rtl::EConvertError);
    EXPECT_EQ(NumberWordToFloat("15"), 15.0L);
}

TEST_F(ReaderTest, PowerNotAboveZeroKeepsTheDefault) {
    struct PowerCase {
        Reader reader;
        std::string text;
        double power;
        bool logged;
    } cases[] = {
        {Reader::Eznec, "Power = 0 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n", 100, true},
        {Reader::Eznec, "Power = 0,000 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n", 100, true},
        {Reader::Eznec, "Power = -5 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n", 100, true},
        {Reader::Eznec, "Power = 12.5 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n", 12.5, false},
        {Reader::FourNec2, "INPUT POWER =  0.0000E+00 WATTS\n", 100, true},
        {Reader::NecWin, "INPUT POWER = -1.0000E+02 WATTS\n", 100, true},
        {Reader::FourNec2, "INPUT POWER = 2.5E+01 INPUT POWER = 1.0000E+01 WATTS\n", 10, false},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.text);
        ReaderRun run;
        NearFieldText t = NearFieldText::FromText(c.text);
        if (c.reader == Reader::Eznec) ReadEznec(t, run.ctx);
        else if (c.reader == Reader::NecWin) ReadNecWin(t, run.ctx);
        else Read4nec2(t, run.ctx);
        EXPECT_EQ(run.power, c.power);
        EXPECT_EQ(run.info.size(), c.logged ? 1u : 0u);
        if (c.logged && !run.info.empty()) {
            EXPECT_NE(run.info[0].find("100 W"), std::string::npos) << run.info[0];
        }
    }
}

// Without a per-point pump, progress comes when the interval has passed and at the end of the
// reading, not at the end of every block: nec2c's report of an electric and a magnetic block and
// MMANA's two passes pump once.
TEST_F(ReaderTest, PumpingIsPacedButEndsAtTheLastPoint) {
    ReaderRun run;
    run.ctx.PumpInterval = std::chrono::hours(1);
    Load4nec2(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out", run.ctx);
    EXPECT_EQ(run.Count(), 13448);
    EXPECT_EQ(run.gauge, (std::vector<int>{100}));
    EXPECT_EQ(run.pumps, 1);
    ReaderRun both;
    both.ctx.PumpInterval = std::chrono::hours(1);
    LoadMMana(Data + "/mmana/both.txt", both.ctx);
    ASSERT_GT(both.Count(), 2);
    EXPECT_EQ(both.gauge, (std::vector<int>{100}));
    EXPECT_EQ(both.pumps, 1);
}

// A report of many one-point blocks pumps as often as the same points in one block: once at the
// end when the interval never passes, after every point when it is zero.
TEST_F(ReaderTest, OnePointBlocksPumpAsOneBlock) {
    constexpr int n = 2000;
    const auto report = [](bool oneBlock) {
        std::string t = "\n INPUT POWER   =  1.0000E+02 Watts\n\n";
        const std::string title = "                             -------- NEAR ELECTRIC FIELDS --------\n"
                                  "     ------- LOCATION -------     ------- EX ------\n"
                                  "      X         Y         Z       MAGNITUDE   PHASE\n"
                                  "    METERS    METERS    METERS     VOLTS/M  DEGREES\n";
        char line[128];
        for (int i = 0; i < n; ++i) {
            if (!oneBlock || i == 0) t += title;
            std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f   1.0000E+00    0.00   2.0000E+00    0.00   3.0000E+00    0.00\n",
                          0.5 * (i % 50), 0.5 * (i / 50), 1.5);
            t += line;
            if (!oneBlock) t += "\n";
        }
        return t + "\n\n  DATA CARD No:   9 EN\n";
    };
    for (bool oneBlock : {false, true}) {
        SCOPED_TRACE(oneBlock ? "one block" : "one-point blocks");
        const TempFile file("feldor_blocks.out", report(oneBlock));
        ReaderRun paced;
        paced.ctx.PumpInterval = std::chrono::hours(1);
        Load4nec2(file.path, paced.ctx);
        EXPECT_EQ(paced.Count(), n);
        EXPECT_EQ(paced.pumps, 1);
        EXPECT_EQ(paced.gauge, (std::vector<int>{100}));
        ReaderRun every;
        Load4nec2(file.path, every.ctx);
        EXPECT_EQ(every.Count(), n);
        EXPECT_EQ(every.pumps, n);
    }
}

// The default context appends to the viewer's point set and sets its powers; points add up.
TEST_F(ReaderTest, DefaultContextAppendsToThePointSet) {
    ClearFeld2Dim();
    FeldorU::Power = 1;
    FeldorU::PowerShow = 10;
    ReaderContext ctx;
    LoadMMana(Data + "/mmana/basic.txt", ctx);
    LoadMMana(Data + "/mmana/basic.txt", ctx);
    EXPECT_EQ(FeldorU::PointCount(), 6);
    EXPECT_EQ(FeldorU::tx.Length(), 6);
    EXPECT_EQ(FeldorU::tz[3], 3.0);
    EXPECT_EQ(FeldorU::Power, 50);
    EXPECT_EQ(FeldorU::PowerShow, 750);
    ClearFeld2Dim();
}

TEST(GaugePercentTest, RoundsHalfToEvenAndHandlesOneLine) {
    EXPECT_EQ(GaugePercent(0, 3), 0);
    EXPECT_EQ(GaugePercent(1, 3), 33);
    EXPECT_EQ(GaugePercent(2, 3), 67);
    EXPECT_EQ(GaugePercent(1, 8), 12);  // 12.5
    EXPECT_EQ(GaugePercent(3, 8), 38);  // 37.5
    EXPECT_EQ(GaugePercent(0, 0), 100);
}

// The line buffer splits and decodes exactly as the string list does.
TEST(NearFieldTextTest, SameLinesAsTheStringList) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Data))
        if (e.is_regular_file()) files.push_back(e.path().string());
    files.push_back(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out");
    const std::string odd = TempPath("feldor_odd_lines.txt");
    {
        std::FILE* f = std::fopen(odd.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const char bytes[] = "\xEF\xBB\xBF" "a\r\rb\r\n\r\nc\n\nd\re\xFC\xF6\x80\r";
        std::fwrite(bytes, 1, sizeof bytes - 1, f);
        std::fclose(f);
    }
    files.push_back(odd);
    ASSERT_GT(files.size(), 40u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        rtl::TStringList sl;
        sl.LoadFromFile(file);
        const NearFieldText t = NearFieldText::FromFile(file);
        ASSERT_EQ(t.Count(), sl.Count());
        for (int i = 0; i < sl.Count(); ++i) ASSERT_EQ(std::string(t[i]), sl[i]) << "line " << i;
        EXPECT_THROW(t[t.Count()], rtl::EStringListError);
        EXPECT_THROW(t[-1], rtl::EStringListError);
    }
    std::remove(odd.c_str());
}

// Large files are read in pieces: lines and CR LF pairs that straddle a piece, CR-only line ends
// and a non-ASCII byte far into the file give the same lines as the string list.
TEST(NearFieldTextTest, PiecewiseReadingOfLargeFiles) {
    std::mt19937 rng(5);
    std::string base;
    const char* ends[] = {"\n", "\r\n", "\r"};
    while (base.size() < 1200000) {
        base += std::string(rng() % 120, static_cast<char>('a' + rng() % 26));
        base += ends[rng() % 3];
    }
    // A CR LF pair across the first piece boundary (256 KiB), a CR at the end of the second.
    base.replace(256 * 1024 - 1, 2, "\r\n");
    base.replace(512 * 1024 - 1, 2, "\rx");
    struct Variant {
        const char* name;
        std::string text;
    } variants[] = {
        {"ascii", base},
        {"cp1252 late", base.substr(0, 1000000) + "\xFC\xE4" + base.substr(1000000)},
        {"utf8 late", base.substr(0, 900000) + "\xC3\xBC" + base.substr(900000)},
        {"cr only", [] {
             std::string s;
             for (int k = 0; k < 12; ++k) s += std::string(60000, 'x') + "\r";
             return s + "\r";
         }()},
        // the last line without an end, across the first piece boundary
        {"no line end", base.substr(0, 230000) + std::string(60000, 'z')},
    };
    const std::string file = TempPath("feldor_large_lines.txt");
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(v.text.data(), 1, v.text.size(), f);
        std::fclose(f);
        rtl::TStringList sl;
        sl.LoadFromFile(file);
        const NearFieldText t = NearFieldText::FromFile(file);
        ASSERT_EQ(t.Count(), sl.Count());
        for (int i = 0; i < sl.Count(); ++i) ASSERT_EQ(std::string(t[i]), sl[i]) << "line " << i;
    }
    std::remove(file.c_str());
}

// The fast conversion path gives bit-identical results to StrToFloat(DotToComma(word)).
TEST(NumberWordTest, FastPathIsBitIdentical) {
    rtl::TFormatSettings saved = rtl::FormatSettings();
    rtl::FormatSettings().DecimalSeparator = ',';
    std::mt19937_64 rng(20240611);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + pick(10)));
        return s;
    };
    int fastCount = 0, total = 0;
    for (int k = 0; k < 200000; ++k) {
        std::string w;
        char buf[64];
        switch (pick(4)) {
            case 0: {  // printf forms of random doubles over many magnitudes
                const double v = std::ldexp(static_cast<double>(rng() >> 11), pick(120) - 90) *
                                 (pick(2) ? -1 : 1);
                const char* fmts[] = {"%.4E", "%10.4f", "%.17g", "%.6e", "%.3f", "%.19g"};
                std::snprintf(buf, sizeof buf, fmts[pick(6)], v);
                w = buf;
                while (!w.empty() && w[0] == ' ') w.erase(0, 1);
                break;
            }
            default: {  // random decimal words
                if (pick(3) == 0) w.push_back(pick(2) ? '-' : '+');
                w += digits(pick(22));
                if (pick(3)) {
                    w.push_back(pick(2) ? '.' : ',');
                    w += digits(pick(22));
                }
                if (pick(2)) {
                    w.push_back(pick(2) ? 'E' : 'e');
                    if (pick(2)) w.push_back(pick(2) ? '-' : '+');
                    w += digits(pick(4));
                }
                break;
            }
        }
        ++total;
        long double slow = 0;
        std::string slowError;
        try {
            slow = rtl::StrToFloat(DotToComma(w));
        } catch (const rtl::EConvertError& e) {
            slowError = e.Message;
        }
        long double fast = 0;
        if (FastDecimalToFloat(w, fast)) {
            ++fastCount;
            ASSERT_TRUE(slowError.empty()) << w;
            ASSERT_TRUE(fast == slow && std::signbit(fast) == std::signbit(slow)) << w;
        }
        // The public conversion falls back for the rest: same value or same error.
        try {
            const long double v = NumberWordToFloat(w);
            ASSERT_TRUE(slowError.empty()) << w;
            ASSERT_TRUE(v == slow && std::signbit(v) == std::signbit(slow)) << w;
        } catch (const rtl::EConvertError& e) {
            ASSERT_EQ(e.Message, slowError) << w;
        }
    }
    EXPECT_GT(fastCount, total / 2);  // the comparison covers the fast path, not only the fallback
    rtl::FormatSettings() = saved;
}

// The inline coordinate rounding equals RoundDigits(1, v) bit for bit, ties and errors included.
TEST(RoundCoordinateTest, SameAsRoundDigits) {
    std::mt19937_64 rng(77);
    std::vector<double> values = {0.25, 0.35, -0.25, -0.35, 0.05, 0.15, 2.5, -2.45, 1e15, -1e17,
                                  4.6e17, 1e18, 1e300, -0.0, 0.0, -0.04, 123456.75};
    for (int k = 0; k < 200000; ++k) {
        const int e = static_cast<int>(rng() % 70) - 40;
        double v = std::ldexp(static_cast<double>(rng() >> 11), e - 53) * ((rng() & 1) ? -1 : 1);
        if (k % 3 == 0) v = std::round(v * 100) / 100 + 0.05;  // near the halfway points
        values.push_back(v);
    }
    int errors = 0;
    for (double v : values) {
        double slow = 0;
        try {
            slow = static_cast<double>(RoundDigits(1, v));
        } catch (const rtl::EInvalidOp&) {
            ++errors;
            EXPECT_THROW(RoundCoordinate(v), rtl::EInvalidOp) << v;
            continue;
        }
        const double fast = RoundCoordinate(v);
        ASSERT_TRUE(fast == slow && std::signbit(fast) == std::signbit(slow)) << v;
    }
    EXPECT_EQ(errors, 2);  // 1e18 and 1e300 lie outside the 64-bit range after scaling
    EXPECT_THROW(RoundCoordinate(1e300 * 1e10), rtl::EInvalidOp);  // infinite
    EXPECT_THROW(RoundCoordinate(std::nan("")), rtl::EInvalidOp);
}

// ---- NEC reports as nec2c writes them ----------------------------------------------------

namespace {

bool HaveNec2c() { return std::system("command -v nec2c >/dev/null 2>&1") == 0; }

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// nec2c's report of a deck, as nec2c writes it (the NEC-Win Pro ".nou" of the tests), and the
// same with the blank line put back under the electric title (the classic layout,
// scripts/make-samples.sh).
struct Nec2cReport {
    std::string raw, mended;
};

Nec2cReport RunNec2c(const std::string& name, const std::string& deck) {
    const std::string in = TempPath(name + ".nec"), out = TempPath(name + ".out");
    std::ofstream(in, std::ios::binary) << deck;
    const std::string cmd = "nec2c -i '" + in + "' -o '" + out + "' >/dev/null 2>&1";
    Nec2cReport r;
    if (std::system(cmd.c_str()) != 0) return r;
    r.raw = ReadAll(out);
    std::remove(in.c_str());
    std::remove(out.c_str());
    r.mended = r.raw;
    const std::size_t title = r.mended.find("NEAR ELECTRIC FIELDS");
    if (title != std::string::npos) r.mended.insert(r.mended.find('\n', title) + 1, "\n");
    return r;
}

// A data line of nec2c's report as nec2c's own numbers: x, y, z and the magnitude and phase of
// each component.
struct NecLine {
    double v[9];
};

// The data lines of each block: the lines of nine numbers after each title.
struct NecBlocks {
    std::vector<NecLine> e, h;
    int notes = 0;  // lines holding "STEP SIZE LIMITED"
};

NecBlocks ParseNec2cReport(const std::string& report) {
    NecBlocks b;
    std::istringstream in(report);
    std::vector<NecLine>* block = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.find("NEAR ELECTRIC FIELDS") != std::string::npos) block = &b.e;
        if (line.find("NEAR MAGNETIC FIELDS") != std::string::npos) block = &b.h;
        if (line.find("STEP SIZE LIMITED") != std::string::npos) ++b.notes;
        NecLine l;
        char rest = 0;
        if (block && std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %c", &l.v[0], &l.v[1],
                                 &l.v[2], &l.v[3], &l.v[4], &l.v[5], &l.v[6], &l.v[7], &l.v[8], &rest) == 9)
            block->push_back(l);
    }
    return b;
}

// Within two units in the last place of a Double.
bool Ulps(double actual, double expected) {
    return std::fabs(actual - expected) <= 4.5e-16 * std::fabs(expected);
}

// The reader's points against nec2c's lines: coordinates to 0.1 m, the magnetic ones 100 m
// higher, every component nec2c's peak value divided by the square root of 2 (effective value).
void ExpectNec2cPoints(const ReaderRun& run, const NecBlocks& b, const std::string& where) {
    ASSERT_EQ(run.Count(), static_cast<int>(b.e.size() + b.h.size())) << where;
    const double root2 = std::sqrt(2.0);
    int i = 0;
    for (const std::vector<NecLine>* block : {&b.e, &b.h})
        for (const NecLine& l : *block) {
            const double up = block == &b.h ? 100 : 0;
            const double c[3] = {l.v[3] / root2, l.v[5] / root2, l.v[7] / root2};
            const double mag = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            ASSERT_TRUE(run.tx[i] == std::round(l.v[0] * 10) / 10 && run.ty[i] == std::round(l.v[1] * 10) / 10 &&
                        run.tz[i] == std::round(l.v[2] * 10) / 10 + up && Ulps(run.tEx[i], c[0]) &&
                        Ulps(run.tEy[i], c[1]) && Ulps(run.tEz[i], c[2]) && Ulps(run.tE[i], mag))
                << where << " point " << i << ": " << run.tx[i] << " " << run.tz[i] << " E " << run.tE[i]
                << " want " << mag;
            ++i;
        }
}

const std::string kStepSizeText =
    " „STEP SIZE LIMITED“ übergangen; die Simulation hat ihre Integrationsschrittweite nahe "
    "einem Draht über Grund begrenzt, die Werte dort können ungenauer sein";

}  // namespace

// The engine's notes between the data lines are skipped in either block and counted in one line
// for the script window; a note between a block's data lines does not end the block. A line
// that only resembles a note is refused as before.
TEST_F(ReaderTest, NotesAreSkippedAndCounted) {
    const struct {
        Reader reader;
        const char* notes;
        const char* plain;  // the same report without the notes
    } cases[] = {{Reader::NecWin, "nwp/notes.nou", "nwp/basic.nou"},
                 {Reader::FourNec2, "4nec2/notes.out", "4nec2/e_and_h.out"},
                 {Reader::NecWin, "4nec2/notes.out", "4nec2/e_and_h.out"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        ReaderRun noted, plain;
        Load(c.reader, Data + "/" + c.notes, noted.ctx);
        Load(c.reader, Data + "/" + c.plain, plain.ctx);
        ASSERT_EQ(noted.Count(), 6);
        EXPECT_EQ(noted.tx.vec(), plain.tx.vec());
        EXPECT_EQ(noted.tz.vec(), plain.tz.vec());
        EXPECT_EQ(noted.tE.vec(), plain.tE.vec());
        EXPECT_EQ(noted.tEy.vec(), plain.tEy.vec());
        const std::string name = rtl::ExtractFileName(c.notes);
        EXPECT_EQ(noted.info, std::vector<std::string>{"Datei " + name + ": 4 Hinweise" + kStepSizeText});
        EXPECT_TRUE(plain.info.empty());
    }
    // One note; a note as the first line of a block; other text stays refused.
    const std::string head = "INPUT POWER = 1.0000E+02 WATTS\nNEAR ELECTRIC FIELDS\n";
    const std::string data = "   -1.0000    2.0000    1.5000   3.0000E+00  0.00   4.0000E+00  0.00   0.0000E+00  0.00\n";
    const std::string note = "  ROM2 -- STEP SIZE LIMITED AT Z = -3.18642E-03\n";
    ReaderRun one;
    Read4nec2(NearFieldText::FromText(head + note + data + data + "\n"), one.ctx, "/tmp/a/b.out");
    EXPECT_EQ(one.Count(), 2);
    EXPECT_EQ(one.info, std::vector<std::string>{"Datei b.out: 1 Hinweis" + kStepSizeText});
    for (const std::string& other : {std::string("  ROM2 -- STEP SIZE CHANGED AT Z = 1.0\n"),
                                     std::string("  ROM2 -- STEP SIZE\n")}) {
        ReaderRun run;
        EXPECT_THROW(Read4nec2(NearFieldText::FromText(head + data + other + data + "\n"), run.ctx),
                     rtl::EConvertError)
            << other;
        EXPECT_EQ(run.Count(), 1);
    }
}

// A quarter-wave vertical over sea water (Sommerfeld ground) with points from 0 to 2 m beside
// it: nec2c writes its step-size notes between the data lines. Both readers, on the report as
// nec2c writes it and in the classic layout, give every point as nec2c's numbers divided by the
// square root of 2, and one line naming the notes.
TEST_F(ReaderTest, Nec2cVerticalOverSeaWaterReadsPointForPoint) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const Nec2cReport report = RunNec2c("feldor_vertical_sea", R"(CM Quarter-wave vertical over sea water
CE
GW  1  10   0.0  0.0  0.0   0.0  0.0  5.3   0.005
GE  1
GN  2   0   0   0   80.0   5.0
FR  0   1   0   0   14.15  0.0
EX  0   1   1   0   100.0  0.0
NE  0   21  1  21   0.0  0.0  0.0   0.1  0.0  0.1
NH  0   21  1  21   0.0  0.0  0.0   0.1  0.0  0.1
EN
)");
    ASSERT_FALSE(report.raw.empty());
    const NecBlocks blocks = ParseNec2cReport(report.raw);
    ASSERT_EQ(blocks.e.size(), 441u);
    ASSERT_EQ(blocks.h.size(), 441u);
    ASSERT_GT(blocks.notes, 10);
    EXPECT_EQ(ParseNec2cReport(report.mended).notes, blocks.notes);
    const TempFile nou("feldor_vertical_sea.nou", report.raw);
    const TempFile out("feldor_vertical_sea.out", report.mended);
    for (const TempFile* file : {&nou, &out})
        for (Reader r : {Reader::NecWin, Reader::FourNec2}) {
            const std::string where = file->path + (r == Reader::NecWin ? " NEC-Win Pro" : " 4nec2");
            ReaderRun run;
            Load(r, file->path, run.ctx);
            ExpectNec2cPoints(run, blocks, where);
            EXPECT_NEAR(run.power, 87.644, 0.0005) << where;
            EXPECT_EQ(run.info, std::vector<std::string>{"Datei " + rtl::ExtractFileName(file->path) + ": " +
                                                         std::to_string(blocks.notes) + " Hinweise" +
                                                         kStepSizeText})
                << where;
        }
}

// nec2c's report of the example through NEC-Win Pro: every point of both blocks, as nec2c's
// numbers give it (the electric block ends at its last data line, 7 lines above the title).
TEST_F(ReaderTest, Nec2cReportThroughNecWinHasEveryPoint) {
    const std::string sample = std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out";
    const NecBlocks blocks = ParseNec2cReport(ReadAll(sample));
    ASSERT_EQ(blocks.e.size(), 6724u);
    ReaderRun run;
    LoadNecWin(sample, run.ctx);
    ExpectNec2cPoints(run, blocks, "dipol20m.out");
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const Nec2cReport fresh = RunNec2c("feldor_dipole_nwp", ReadAll(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.nec"));
    const TempFile nou("feldor_dipole.nou", fresh.raw);
    ReaderRun raw;
    LoadNecWin(nou.path, raw.ctx);
    ExpectNec2cPoints(raw, ParseNec2cReport(fresh.raw), "nec2c now");
}

namespace {

// The E and H magnitudes of one antenna as read in one layout, per point of the grid.
struct Fields {
    std::vector<double> e, h;
};

// The points of a run whose first half is electric and second half magnetic, in the same order.
Fields SplitFields(const ReaderRun& run) {
    Fields f;
    const int n = run.Count() / 2;
    for (int i = 0; i < n; ++i) {
        f.e.push_back(run.tE[i]);
        f.h.push_back(run.tE[n + i]);
    }
    return f;
}

}  // namespace

// One antenna (a 20 m dipole over real ground, nec2c) in all four layouts: the two NEC reports
// as nec2c writes them, EZNEC's text of effective values and MMANA's comma text of peak values,
// each with the digits the program writes. Every layout gives the same E, H and E/H within those
// digits.
TEST_F(ReaderTest, OneAntennaInFourLayoutsGivesTheSameFields) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const Nec2cReport report = RunNec2c("feldor_four_layouts", R"(CM 20 m dipole 10 m over real ground
CE
GW  1  21   -5.05  0.0  10.0    5.05  0.0  10.0   0.001
GE  1
GN  2   0   0   0   13.0   0.005
FR  0   1   0   0   14.15  0.0
EX  0   1   11  0   100.0  0.0
NE  0   9  9  2   -8.0  -8.0  1.0   2.0  2.0  1.0
NH  0   9  9  2   -8.0  -8.0  1.0   2.0  2.0  1.0
EN
)");
    ASSERT_FALSE(report.raw.empty());
    const NecBlocks blocks = ParseNec2cReport(report.raw);
    ASSERT_EQ(blocks.e.size(), 162u);
    ASSERT_EQ(blocks.h.size(), 162u);

    // EZNEC: one file per field, effective components and their total ("%10.4E").
    const double root2 = std::sqrt(2.0);
    const auto eznec = [&](const std::vector<NecLine>& block, bool magnetic) {
        std::string t = "Feldor test file\r\n\r\nFrequency = 14.15 MHz\r\nPower = 100 watts\r\n\r\n";
        t += magnetic ? "Magnetic Field (A/m, RMS)\r\n\r\n" : "Electric Field (V/m, RMS)\r\n\r\n";
        t += "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\r\n";
        char buf[160];
        for (const NecLine& l : block) {
            const double c[3] = {l.v[3] / root2, l.v[5] / root2, l.v[7] / root2};
            std::snprintf(buf, sizeof buf, "%9.3f %9.3f %9.3f   %10.4E   %10.4E   %10.4E   %10.4E\r\n", l.v[0],
                          l.v[1], l.v[2], c[0], c[1], c[2], std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
            t += buf;
        }
        return t;
    };
    // MMANA: one file per field, the peak magnitude in field 6.
    const auto mmana = [&](const std::vector<NecLine>& block, bool magnetic) {
        std::string t = magnetic ? "X(m),Y(m),Z(m),Hx,Hy,Hz,H(AT/m)\n" : "X(m),Y(m),Z(m),Ex,Ey,Ez,E(V/m)\n";
        char buf[160];
        for (const NecLine& l : block) {
            std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.4E,%.4E,%.4E,%.4E\n", l.v[0], l.v[1], l.v[2], l.v[3],
                          l.v[5], l.v[7], std::sqrt(l.v[3] * l.v[3] + l.v[5] * l.v[5] + l.v[7] * l.v[7]));
            t += buf;
        }
        return t;
    };
    const TempFile nou("feldor_four.nou", report.raw), out("feldor_four.out", report.mended),
        ezE("feldor_four_e.txt", eznec(blocks.e, false)), ezH("feldor_four_h.txt", eznec(blocks.h, true)),
        mmE("feldor_four_e.csv", mmana(blocks.e, false)), mmH("feldor_four_h.csv", mmana(blocks.h, true));
    std::vector<std::pair<std::string, Fields>> layouts;
    for (const auto& [name, reader, files] :
         {std::tuple{"NEC-Win Pro", Reader::NecWin, std::vector<std::string>{nou.path}},
          std::tuple{"4nec2", Reader::FourNec2, std::vector<std::string>{out.path}},
          std::tuple{"EZNEC", Reader::Eznec, std::vector<std::string>{ezE.path, ezH.path}},
          std::tuple{"MMANA", Reader::MMana, std::vector<std::string>{mmE.path, mmH.path}}}) {
        ReaderRun run;
        for (const std::string& f : files) Load(reader, f, run.ctx);
        ASSERT_EQ(run.Count(), 324) << name;
        layouts.emplace_back(name, SplitFields(run));
    }
    // Five significant digits in each layout: a relative 1e-4 between two of them.
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-4 * std::fabs(b); };
    const Fields& ref = layouts[0].second;
    for (const auto& [name, f] : layouts)
        for (std::size_t i = 0; i < ref.e.size(); ++i) {
            ASSERT_GT(ref.h[i], 0) << i;
            EXPECT_TRUE(close(f.e[i], ref.e[i]) && close(f.h[i], ref.h[i]) &&
                        std::fabs(f.e[i] / f.h[i] - ref.e[i] / ref.h[i]) <= 2e-4 * ref.e[i] / ref.h[i])
                << name << " point " << i << ": E " << f.e[i] << " / " << ref.e[i] << ", H " << f.h[i] << " / "
                << ref.h[i];
        }
}

// Far from a dipole (five wavelengths and more) the field is a plane wave: E/H is the impedance
// of free space, 376.7 Ohm, from the effective values of both NEC readers.
TEST_F(ReaderTest, FarFromADipoleEOverHIsTheImpedanceOfFreeSpace) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    // Half-wave dipole along z in free space at 14.15 MHz (21.2 m); points broadside 106 to 212 m.
    const Nec2cReport report = RunNec2c("feldor_far_field", R"(CM Dipole in free space, far field
CE
GW  1  21   0.0  0.0  -5.05   0.0  0.0  5.05   0.001
GE  0
FR  0   1   0   0   14.15  0.0
EX  0   1   11  0   100.0  0.0
NE  0   6  1  1   106.0  0.0  0.0   21.2  0.0  0.0
NH  0   6  1  1   106.0  0.0  0.0   21.2  0.0  0.0
EN
)");
    ASSERT_FALSE(report.raw.empty());
    const TempFile nou("feldor_far.nou", report.raw), out("feldor_far.out", report.mended);
    for (Reader r : {Reader::NecWin, Reader::FourNec2}) {
        ReaderRun run;
        Load(r, r == Reader::NecWin ? nou.path : out.path, run.ctx);
        ASSERT_EQ(run.Count(), 12);
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(run.tx[i], run.tx[6 + i]);
            EXPECT_NEAR(run.tE[i] / run.tE[6 + i], 376.73, 0.01 * 376.73) << "x " << run.tx[i];
        }
    }
}

// A report cut at a line end inside its electric block (its electric block runs to the end of
// the file), or ending without a line end in the beginning of the magnetic title, is refused as
// incomplete before any point is read. A report that ends after a whole electric block and its
// empty line is an electric-only report, unless its card echo holds the NH card (the echo stands
// after the empty lines).
TEST_F(ReaderTest, ReportCutInItsElectricBlockIsIncomplete) {
    const std::string report = ReadAll(std::string(FELDOR_SOURCE_DIR) + "/samples/dipol20m.out");
    const std::size_t titleE = report.find("NEAR ELECTRIC FIELDS");
    const std::size_t titleH = report.find("-------- NEAR MAGNETIC FIELDS");
    ASSERT_NE(titleH, std::string::npos);
    const auto lineEndAfter = [&](std::size_t at, int lines) {
        for (int k = 0; k < lines; ++k) at = report.find('\n', at) + 1;
        return at;
    };
    const std::string inE = "Die Datei endet in den elektrischen Feldstärken; die Datei ist unvollständig oder keine ";
    const std::string inTitle =
        "Die Datei endet in der Überschrift der magnetischen Feldstärken; die Datei ist unvollständig oder keine ";
    const std::string afterE = "Die Datei endet nach den elektrischen Feldstärken; die magnetischen, die sie "
                               "ankündigt, fehlen; die Datei ist unvollständig oder keine ";
    struct Cut {
        std::string name;
        std::size_t at;    // the file's length
        std::string text;  // "": read without error
        int points;        // 4nec2
    };
    // The title, a blank line, three column titles, then 6724 data lines and an empty one.
    const std::vector<Cut> cuts = {
        {"after the title", lineEndAfter(titleE, 1), inE, 0},
        {"in the column titles", lineEndAfter(titleE, 3), inE, 0},
        {"after 1 point", lineEndAfter(titleE, 6), inE, 0},
        {"after 50 points", lineEndAfter(titleE, 55), inE, 0},
        {"in the 51st point", lineEndAfter(titleE, 55) + 40, inE, 0},
        {"after the last point", lineEndAfter(titleE, 5 + 6724), inE, 0},
        {"after the empty line", lineEndAfter(titleE, 5 + 6724 + 1), "", 6724},
        {"in the magnetic title's blanks", titleH - 3, afterE, 0},
        {"in the magnetic title's dashes", titleH + 1, inTitle, 0},
        {"in the magnetic title", titleH + 17, inTitle, 0},
        {"one letter short of the magnetic title", titleH + 28, inTitle, 0},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        const TempFile file("feldor_cut_electric.out", report.substr(0, c.at));
        for (Reader r : {Reader::FourNec2, Reader::NecWin}) {
            const std::string format = r == Reader::FourNec2 ? "4nec2-Nahfeldausgabe" : "NEC-Win-Pro-Ausgabe";
            ReaderRun run;
            try {
                Load(r, file.path, run.ctx);
                EXPECT_TRUE(c.text.empty()) << "no error";
            } catch (const rtl::EStringListError& e) {
                EXPECT_EQ(e.Message, "Datei " + file.path + ": " + c.text + format);
            }
            EXPECT_EQ(run.Count(), c.points);
        }
    }
    // The whole title line without a line end: a magnetic block that is missing, as before.
    const TempFile title("feldor_cut_title.out", report.substr(0, report.find('\n', titleH)));
    ReaderRun run;
    EXPECT_THROW(Load4nec2(title.path, run.ctx), rtl::EStringListError);
    EXPECT_EQ(run.Count(), 6724);
}

// A '_' or '|' that joins two numbers (no blank, tab or control between) makes the whole word
// text: the line is refused with that word quoted, in EZNEC and NEC lines, every column (also the
// phases, which are not read). Text where a failed solution put its values ("-NAN") is quoted
// whole in a data line (as the power it has its own error). MMANA cuts only at commas: such a field is quoted whole.
TEST_F(ReaderTest, MarkJoiningTwoNumbersIsText) {
    const std::string field = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch ";
    const std::string mfield = "Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und Feldstärke erwartet, doch ";
    // The second data line of EZNEC's basic.txt, in the issue's words.
    const std::string ezLine = "-0.500 0.000 1.500 4.9633E+00 0.0000E+00 6.1810E-01 5.0016E+00";
    const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string ezHead = "Power = 100 watts\nElectric\nX (m) Y (m) Z (m) Ex Ey Ez E\n";
    // The second electric data line of both NEC fixtures, with From in it replaced by To.
    const std::string necLine = "    0.0000    2.0000    1.5000   7.0956E+00  150.11   5.7286E-10   50.69   4.1697E-09 -160.26";
    const auto necWith = [&](const std::string& fixture, const std::string& from, const std::string& to) {
        std::string t = ReadAll(Data + "/" + fixture);
        return t.replace(t.find(necLine), necLine.size(), replaced(necLine, from, to));
    };
    struct Case {
        Reader reader;
        std::string bytes;
        int line;  // from 1
        std::string text;
    };
    std::vector<Case> cases = {
        {Reader::Eznec, ezHead + replaced(ezLine, "4.9633E+00", "4_9633E+00") + "\n", 4, field + "„4_9633E+00“"},
        {Reader::Eznec, ezHead + replaced(ezLine, "-0.500", "-0_500") + "\n", 4, field + "„-0_500“"},
        {Reader::Eznec, ezHead + replaced(ezLine, "6.1810E-01", "6.1810E-01|5") + "\n", 4, field + "„6.1810E-01|5“"},
        {Reader::Eznec, ezHead + replaced(ezLine, "0.000 1.500", "0.000__1.500") + "\n", 4, field + "„0.000__1.500“"},
        {Reader::Eznec, ezHead + replaced(ezLine, "5.0016E+00", "5.0016E+00_7") + "\n", 4, field + "„5.0016E+00_7“"},
        {Reader::Eznec, ezHead + replaced(ezLine, "4.9633E+00", "-NAN") + "\n", 4, field + "„-NAN“"},
    };
    for (const char* fixture : {"nwp/basic.nou", "4nec2/e_and_h.out"}) {
        const Reader r = fixture[0] == 'n' ? Reader::NecWin : Reader::FourNec2;
        const int line = r == Reader::NecWin ? 20 : 114;
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"7.0956E+00", "7_0956E+00"},   // a magnitude
                 {"150.11", "150_11"},           // a phase, not read
                 {"-160.26", "-160|26"},         // the last phase
                 {"1.5000   7.0956E+00", "1.5000_|7.0956E+00"},
                 {"7.0956E+00", "-NAN"}}) {
            cases.push_back({r, necWith(fixture, from, to), line, field + "„" + to + "“"});
        }
    }
    cases.push_back({Reader::MMana, "V/m\n1,2,3,4,5,6,4_9633E+00\n", 2, mfield + "„4_9633E+00“"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TempFile file("feldor_mark.txt", c.bytes);
        ReaderRun run;
        try {
            Load(c.reader, file.path, run.ctx);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            const std::string format = c.reader == Reader::Eznec     ? "EZNEC-Nahfeldausgabe"
                                       : c.reader == Reader::NecWin  ? "NEC-Win-Pro-Ausgabe"
                                       : c.reader == Reader::MMana   ? "MMANA-Nahfeldausgabe"
                                                                     : "4nec2-Nahfeldausgabe";
            EXPECT_EQ(e.Message, "Datei " + file.path + ", Zeile " + std::to_string(c.line) + ": " + c.text +
                                     " ist keine Zahl; die Datei ist keine " + format);
        }
    }
}

// ---- Through the main window -------------------------------------------------------------

namespace {

class ReaderFrameTest : public ViewerFixture {
protected:
    // Top-level windows of the progress window's kind that still exist.
    static int ProgressWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle().startsWith("Datei ")) ++n;
        return n;
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            ADD_FAILURE() << "cannot write " << path;
            return path;
        }
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
};

}  // namespace

TEST(FileProgressTest, ClosesOnlyAtTheEndOfTheGauge) {
    gui::TApplication app;
    TFormFileProgress p(nullptr);
    EXPECT_EQ(p.ClientWidth(), 303);
    EXPECT_EQ(p.ClientHeight(), 40);
    EXPECT_EQ(p.FileGauge->BoundsRect(), gdi::Bounds(16, 8, 273, 25));
    p.Show();
    p.FileGauge->SetProgress(99);
    p.Close();
    EXPECT_TRUE(p.Visible());
    p.FileGauge->SetProgress(150);
    EXPECT_EQ(p.FileGauge->Progress(), 100);
    p.Close();
    EXPECT_FALSE(p.Visible());
}

// The frame reads into the point set, logs a power that is not above 0 and removes its progress
// window; a close request for the main window made during the read waits until the read is over.
TEST_F(ReaderFrameTest, ReadsLogsAndDefersAClose) {
    CreateWindows();
    const std::string file =
        WriteFile("zero.txt", "Power = 0 watts\nX (m) Y (m) Z (m) Ex Ey Ez E\n1 2 3 4 5 6 7\n1 2 3,5 4 5 6 7\n");
    QCoreApplication::postEvent(form->Widget(), new QCloseEvent);
    form->LadenFeld2Dim(file);
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(FeldorU::PointCount(), 2);
    EXPECT_EQ(FeldorU::tz[1], 3.5);
    EXPECT_EQ(FeldorU::Power, 100);
    EXPECT_EQ(FeldorU::PowerShow, 750);
    EXPECT_EQ(ProgressWindows(), 0);
    const std::string log = FormProgInfo->MeInfo->Lines()->Text();
    EXPECT_NE(log.find("nicht größer als 0"), std::string::npos) << log;
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->Terminated());
}

// A failing reader still closes and frees its progress window; the error reaches the caller and
// the points read before stay.
TEST_F(ReaderFrameTest, FailingReaderRemovesItsWindow) {
    CreateWindows();
    EXPECT_THROW(form->LadenFeld2DimMMAna(Data + "/mmana/truncated.txt"), rtl::ERangeError);
    EXPECT_EQ(FeldorU::PointCount(), 2);
    EXPECT_EQ(FeldorU::Power, 50);
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_THROW(form->LadenFeld2DimNecWin(Data + "/nwp/missing.nou"), rtl::EFOpenError);
    EXPECT_EQ(ProgressWindows(), 0);
}
