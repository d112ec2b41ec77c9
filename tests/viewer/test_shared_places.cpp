// No two points written at different places may land on one stored place (x, y and z rounded to
// 0.1 m): nec2c's reports of grids that round so, in both NEC layouts, and the refusal of such a
// file by every import command, which leaves the field shown as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "platform/rtl/SysUtils.h"
#include "viewer/NearFieldReaders.h"

using namespace nearfield;

namespace {

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool HaveNec2c() { return std::system("command -v nec2c >/dev/null 2>&1") == 0; }

// nec2c's report of the deck, written to Out; false when nec2c fails.
bool RunNec2c(const std::string& deck, const std::string& out) {
    const std::string in = out + ".nec";
    std::ofstream(in, std::ios::binary) << deck;
    const std::string cmd = "nec2c -i '" + in + "' -o '" + out + "' >/dev/null 2>&1";
    const bool ok = std::system(cmd.c_str()) == 0;
    std::remove(in.c_str());
    return ok;
}

// A 20 m dipole 10 m high in free space with the near-field cards given (NE and NH alike).
std::string Dipole(const std::vector<std::string>& grids) {
    std::string d = "CM 20 m dipole\nCE\nGW  1   7   -5.05  0.0  10.0    5.05  0.0  10.0   0.001\nGE  0\n"
                    "FR  0   1   0   0   14.15  0.0\nEX  0   1   4   0   1.0  0.0\n";
    for (const char* card : {"NE", "NH"})
        for (const std::string& g : grids) d += std::string(card) + "  0  " + g + "\n";
    return d + "EN\n";
}

// The data lines of nec2c's report, electric blocks first (x, y, z, then magnitude and phase of
// each component).
std::vector<std::vector<double>> DataLines(const std::string& report) {
    std::vector<std::vector<double>> e, h;
    std::vector<std::vector<double>>* open = nullptr;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.find("NEAR ELECTRIC FIELDS") != std::string::npos) open = &e;
        if (line.find("NEAR MAGNETIC FIELDS") != std::string::npos) open = &h;
        std::vector<double> v(9);
        char rest = 0;
        if (open && std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %c", &v[0], &v[1], &v[2], &v[3],
                                &v[4], &v[5], &v[6], &v[7], &v[8], &rest) == 9)
            open->push_back(v);
    }
    e.insert(e.end(), h.begin(), h.end());
    return e;
}

struct ReadRun {
    DoubleArray tx, ty, tz, tE, tEx, tEy, tEz;
    double power = -1, powerShow = -1;
    ReaderContext ctx;
    ReadRun() {
        ctx.Points = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        ctx.Power = &power;
        ctx.PowerShow = &powerShow;
    }
    int Count() const { return tE.Length(); }
};

using LoadFn = void (*)(const std::string&, ReaderContext&);
const struct {
    const char* name;
    LoadFn load;
} Layouts[] = {{"NEC-Win Pro", LoadNecWin}, {"4nec2", Load4nec2}};

// The refusal's text after the file's name.
std::string SharedText(const std::string& a, const std::string& b, const std::string& place) {
    return ": Die Punkte " + a + " und " + b + " fallen auf denselben Platz " + place +
           ": das Programm zeigt die Punkte auf Vielfachen von 0,1 m und zeigte nur einen der beiden";
}

const std::string kFine05 = ": Die Rasterweite der Datei (0,05 m) ist kleiner als 0,1 m; das Programm zeigt "
                            "nur Raster mit einer Rasterweite von mindestens 0,1 m";

}  // namespace

// A 0.1 m grid from an odd 0.05 m (from -2.45 m; from -1.05 m, a grid centred between two
// tenths) is refused with both points as nec2c wrote them and the place they share, after the
// electric block that shows it; two 0.1 m grids offset by 0.05 m, each read on its own, are
// refused together as the 0.05 m grid they make; a 0.1 m grid from an even origin is read with
// nec2c's values.
TEST(SharedPlaces, Nec2cGrids) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const std::string wide = "11  11  1  -0.5  -0.5  1.5  0.1  0.1  0.0";
    const std::string offset = "2  2  1  -0.05  -0.05  1.5  0.1  0.1  0.0";
    const struct {
        const char* name;
        std::vector<std::string> grids;
        int points;          // read, or before the refusal
        std::string refusal;  // after the file's name; empty: read
    } cases[] = {
        {"from -2.45", {"25  21  1  -2.45  -1.05  1.5  0.1  0.1  0.0"}, 525,
         SharedText("(x = -1,95 m, y = -1,05 m, z = 1,5 m)", "(x = -1,85 m, y = -1,05 m, z = 1,5 m)",
                    "(x = -1,9 m, y = -1,1 m, z = 1,5 m)")},
        {"from -1.05", {"22  22  1  -1.05  -1.05  2.5  0.1  0.1  0.0"}, 484,
         SharedText("(x = -0,85 m, y = -1,05 m, z = 2,5 m)", "(x = -0,75 m, y = -1,05 m, z = 2,5 m)",
                    "(x = -0,8 m, y = -1,1 m, z = 2,5 m)")},
        {"offset grids", {wide, offset}, 125, kFine05},
        {"wide grid alone", {wide}, 242, ""},
        {"offset grid alone", {offset}, 8, ""},
        {"from -1.0", {"21  11  1  -1.0  -0.5  1.5  0.1  0.1  0.0"}, 462, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = TempPath("shared.out");
        ASSERT_TRUE(RunNec2c(Dipole(c.grids), file));
        const std::vector<std::vector<double>> lines = DataLines(ReadAll(file));
        for (const auto& layout : Layouts) {
            SCOPED_TRACE(layout.name);
            ReadRun r;
            std::string error;
            try {
                layout.load(file, r.ctx);
            } catch (const rtl::EReadError& e) {
                error = e.Message;
            }
            EXPECT_EQ(error, c.refusal.empty() ? "" : "Datei " + file + c.refusal);
            ASSERT_EQ(r.Count(), c.points);
            if (!c.refusal.empty()) continue;
            ASSERT_EQ(static_cast<int>(lines.size()), c.points);
            for (int i = 0; i < c.points; ++i) {
                const std::vector<double>& l = lines[static_cast<std::size_t>(i)];
                const double up = i < c.points / 2 ? 0 : 100;
                const double cx = l[3] / std::sqrt(2.0), cy = l[5] / std::sqrt(2.0), cz = l[7] / std::sqrt(2.0);
                EXPECT_EQ(r.tx[i], std::round(l[0] * 10) / 10) << i;
                EXPECT_EQ(r.ty[i], std::round(l[1] * 10) / 10) << i;
                EXPECT_EQ(r.tz[i], l[2] + up) << i;
                EXPECT_NEAR(r.tEx[i], cx, 1e-15 + 1e-12 * cx) << i;
                EXPECT_NEAR(r.tEy[i], cy, 1e-15 + 1e-12 * cy) << i;
                EXPECT_NEAR(r.tEz[i], cz, 1e-15 + 1e-12 * cz) << i;
            }
        }
        std::remove(file.c_str());
    }
}

namespace {

// An EZNEC file (Magnetic: a magnetic one) or a MMANA file (units line given) of a 0.1 m grid
// of 8 x 4 points from (-2.45, 0.5) at z = 1.5 m, x fastest.
std::string OddGrid(const char* mmanaUnits, bool magnetic = false) {
    std::string t = mmanaUnits ? std::string(mmanaUnits) + "\n"
                               : std::string("Feldor test\n\nPower = 100 watts\n\n") +
                                     (magnetic ? "Magnetic Field (A/m, RMS)\n\n" : "Electric Field (V/m, RMS)\n\n") +
                                     "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\n";
    char line[160];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            const double x = -2.45 + 0.1 * i, y = 0.5 + 0.1 * j;
            if (mmanaUnits)
                std::snprintf(line, sizeof line, "%.3f,%.3f,1.500,0,0,0,2.5\n", x, y);
            else
                std::snprintf(line, sizeof line, "%9.3f %9.3f %9.3f   1.0E+00   2.0E+00   2.0E+00   3.0E+00\n", x,
                              y, 1.5);
            t += line;
        }
    return t;
}

}  // namespace

// The grid from -2.45 m in every layout, magnetic fields and MMANA's magnetic pass (which keeps
// its coordinates as written) alike: refused by the points and their place; the field shown
// before stays, with its plane and its measuring points.
class SharedPlacesImport : public ViewerFixture {};

TEST_F(SharedPlacesImport, RefusalKeepsTheFieldShown) {
    StartUp();
    form->MIDebugMode->SetChecked(false);
    const auto chosen = [](const std::string& file) {
        gui::FileDialogResult r;
        r.accepted = true;
        r.files = {file};
        r.filterIndex = 2;
        return r;
    };
    presenter->fileAnswers.push_back(chosen(std::string(FELDOR_SOURCE_DIR) + "/samples/Beispiel.fdr"));
    form->MIOeffnen->Click();
    ASSERT_EQ(FeldorU::PointCount(), 20172);
    form->CBPlanes->SetItemIndex(1);
    form->CBPlaneshange(nullptr);
    const std::string plane = form->CBPlanes->Text();
    form->ImagePlay->OnMouseDown(form->ImagePlay, gui::mbLeft, 0, 100, 200);
    ASSERT_EQ(FormMessExport->nof(), 1);

    const auto write = [this](const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    // Written with three decimals: -1.950 and -1.850 share -1.9 (see the NEC test above).
    const std::string says = SharedText("(x = -1,95 m, y = 0,5 m, z = 1,5 m)", "(x = -1,85 m, y = 0,5 m, z = 1,5 m)",
                                        "(x = -1,9 m, y = 0,5 m, z = 1,5 m)");
    struct Case {
        gui::TMenuItem* item;
        std::string file;
    };
    std::vector<Case> cases = {
        {form->MIEZNECOpen, write("e.txt", OddGrid(nullptr))},
        {form->MIEZNECOpen, write("h.txt", OddGrid(nullptr, true))},
        {form->MIMMANAOpen, write("e.csv", OddGrid("X(m),Y(m),Z(m),a,b,c,E(V/m)"))},
        {form->MIMMANAOpen, write("h.csv", OddGrid("X(m),Y(m),Z(m),a,b,c,H(AT/m)"))},
    };
    if (HaveNec2c()) {
        const std::string report = dir + "/odd.out";
        ASSERT_TRUE(RunNec2c(Dipole({"8  4  1  -2.45  0.5  1.5  0.1  0.1  0.0"}), report));
        cases.push_back({form->MI4nec2open, report});
        cases.push_back({form->MINecWinOpen, report});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Caption() + " " + c.file);
        presenter->fileAnswers.push_back(chosen(c.file));
        presenter->boxes.clear();
        gui::InvokeHandler(form, [&] { c.item->Click(); });
        ASSERT_EQ(presenter->boxes.size(), 1u);
        EXPECT_NE(presenter->boxes[0].text.find("Datei " + c.file + says), std::string::npos)
            << presenter->boxes[0].text;
        EXPECT_EQ(FeldorU::PointCount(), 20172);
        EXPECT_EQ(form->CBPlanes->Text(), plane);
        EXPECT_EQ(FormMessExport->nof(), 1);
        EXPECT_TRUE(FeldorU::FieldShown);
    }
}
