// The NEC readers on reports of several runs and several field blocks, as nec2c writes them, and
// the small faults of a report that the readers refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "viewer/NearFieldReaders.h"

using namespace nearfield;

namespace {

const std::string Data = FELDOR_TEST_DATA;

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TempFile {
    std::string path;
    TempFile(const std::string& name, const std::string& text) : path(TempPath(name)) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// A reader run into arrays of its own.
struct NecRun {
    DoubleArray tx, ty, tz, tE, tEx, tEy, tEz;
    double power = -1, powerShow = -1;
    std::vector<std::string> info;
    ReaderContext ctx;
    NecRun() {
        ctx.Points = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        ctx.Power = &power;
        ctx.PowerShow = &powerShow;
        ctx.Info = [this](const std::string& s) { info.push_back(s); };
    }
    int Count() const { return tE.Length(); }
};

using LoadFn = void (*)(const std::string&, ReaderContext&);
struct Layout {
    const char* name;
    LoadFn load;
};
const Layout Layouts[] = {{"NEC-Win Pro", LoadNecWin}, {"4nec2", Load4nec2}};

bool HaveNec2c() { return std::system("command -v nec2c >/dev/null 2>&1") == 0; }

// nec2c's report of a deck as nec2c writes it.
std::string RunNec2c(const std::string& name, const std::string& deck) {
    const std::string in = TempPath(name + ".nec"), out = TempPath(name + ".out");
    std::ofstream(in, std::ios::binary) << deck;
    const std::string cmd = "nec2c -i '" + in + "' -o '" + out + "' >/dev/null 2>&1";
    std::string report;
    if (std::system(cmd.c_str()) == 0) report = ReadAll(out);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return report;
}

// The report as nec2c's own numbers: the input power of every power budget and every field block
// with the budget it follows and its data lines (x, y, z, then magnitude and phase of each
// component).
struct Block {
    bool electric;
    int budget;  // index into Report::power
    std::vector<std::vector<double>> lines;
};
struct Report {
    std::vector<double> power;
    std::vector<Block> blocks;
};

Report ParseReport(const std::string& text) {
    Report r;
    std::istringstream in(text);
    Block* open = nullptr;
    for (std::string line; std::getline(in, line);) {
        double v[9];
        char rest = 0;
        const bool data = std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %c", &v[0], &v[1], &v[2],
                                      &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &rest) == 9;
        if (const std::size_t at = line.find("INPUT POWER   ="); at != std::string::npos)
            r.power.push_back(std::stod(line.substr(at + 15)));
        const bool e = line.find("NEAR ELECTRIC FIELDS") != std::string::npos;
        if (e || line.find("NEAR MAGNETIC FIELDS") != std::string::npos) {
            r.blocks.push_back({e, static_cast<int>(r.power.size()) - 1, {}});
            open = &r.blocks.back();
        } else if (open && data) {
            open->lines.emplace_back(v, v + 9);
        } else if (open && !open->lines.empty() && line.find_first_not_of(' ') != std::string::npos) {
            open = nullptr;  // the first text after the data lines ends the block
        }
    }
    return r;
}

std::string Dipole(const std::string& cards) {
    return "CM 20 m dipole, 7 segments, 10 m high, free space\nCE\n"
           "GW  1   7   -5.05  0.0  10.0    5.05  0.0  10.0   0.001\nGE  0\n" +
           cards + "EN\n";
}

// A near-field card of N points along x from (-1, 2, z) in steps of 1 m.
std::string Near(const char* card, int n, double z) {
    char s[96];
    std::snprintf(s, sizeof s, "%s  0   %d   1   1   -1.0  2.0  %.1f   1.0  0.0  0.0\n", card, n, z);
    return s;
}

}  // namespace

// The power is that of the run that computed the near field, and every field block of that run
// is read to its own end: each point is nec2c's peak value divided by the square root of 2, the
// electric blocks first, then the magnetic ones, whatever the order and the size of the blocks,
// and a report of one field type alike. Blocks of later runs are left with one line in the script
// window, which says which run was read where runs share its frequency; electric and magnetic
// blocks of different runs are refused.
TEST(NecRunsTest, Nec2cReportsGiveTheNearFieldRun) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const std::string ex = "EX  0   1   4   0   1.0  0.0\n";
    const struct {
        const char* name;
        std::string deck;
        int points;         // -1: refused as blocks of different runs
        int powerBudget;    // of the run read, counted from 0
        const char* later;  // the script-window line after the file name, "" when none
    } cases[] = {
        {"pattern", Dipole("FR  0   1   0   0   14.1  0.0\n" + ex + "RP  0   1   1   1000   90.0  0.0   0.0  0.0\n" +
                           "FR  0   1   0   0   21.2  0.0\n" + Near("NE", 2, 1.5) + Near("NH", 2, 1.5)),
         4, 1, ""},
        {"loadcoil", Dipole("FR  0   1   0   0   14.1  0.0\n" + ex + "XQ\nLD  0   1   4   4   5.0  2.0E-7  0.0\n" +
                            Near("NE", 2, 1.5) + Near("NH", 2, 1.5)),
         4, 1, ""},
        {"two_heights", Dipole("FR  0   1   0   0   14.15  0.0\n" + ex + Near("NE", 3, 1.5) + Near("NE", 2, 2.5) +
                               Near("NH", 3, 1.5) + Near("NH", 2, 2.5)),
         10, 0, ""},
        // In a sweep nec2c keeps the last near-field card: one magnetic block per frequency.
        {"sweep", Dipole("FR  0   3   0   0   14.0  0.1\n" + ex + Near("NE", 2, 1.5) + Near("NH", 2, 1.5) + "XQ\n"), 2,
         0, ": Feldstärken bei 14 MHz gelesen; 2 Blöcke späterer Rechenläufe nicht gelesen"},
        // The NH card after the sweep is computed at its last frequency.
        {"sweep_then_nh", Dipole("FR  0   3   0   0   14.0  0.1\n" + ex + Near("NE", 2, 1.5) + "XQ\n" +
                                 Near("NH", 2, 1.5) + "XQ\n"),
         -1, 0, ""},
        // Planes of 74 and 25 points, the magnetic cards in the other order, or before the electric.
        {"nh_other_order", Dipole("FR  0   1   0   0   14.15  0.0\n" + ex + Near("NE", 74, 1.5) + Near("NE", 25, 2.5) +
                                  Near("NH", 25, 2.5) + Near("NH", 74, 1.5)),
         198, 0, ""},
        {"nh_first", Dipole("FR  0   1   0   0   14.15  0.0\n" + ex + Near("NH", 74, 1.5) + Near("NH", 25, 2.5) +
                            Near("NE", 25, 2.5) + Near("NE", 74, 1.5)),
         198, 0, ""},
        {"electric_only", Dipole("FR  0   1   0   0   14.15  0.0\n" + ex + Near("NE", 74, 1.5) + Near("NE", 25, 2.5)),
         99, 0, ""},
        {"magnetic_only", Dipole("FR  0   1   0   0   14.15  0.0\n" + ex + Near("NH", 25, 2.5) + Near("NH", 74, 1.5)),
         99, 0, ""},
        // Free space, then real ground at the same frequency: the first run is read.
        {"ground_added", Dipole("FR  0   1   0   0   3.65  0.0\n" + ex + Near("NE", 3, 1.5) + Near("NH", 3, 1.5) +
                                "GN  2   0   0   0   13.0   0.005\n" + Near("NE", 3, 1.5) + Near("NH", 3, 1.5)),
         6, 0,
         ": Feldstärken bei 3,65 MHz gelesen (1. von 2 Rechenläufen bei 3,65 MHz); 2 Blöcke späterer "
         "Rechenläufe nicht gelesen"},
        // A frequency of its own in between: no run shares the frequency read.
        {"other_frequency_between",
         Dipole("FR  0   1   0   0   3.65  0.0\n" + ex + Near("NE", 3, 1.5) + "FR  0   1   0   0   7.1  0.0\n" +
                Near("NE", 3, 1.5) + "FR  0   1   0   0   3.65  0.0\n" + "GN  2   0   0   0   13.0   0.005\n" +
                Near("NE", 3, 1.5)),
         3, 0,
         ": Feldstärken bei 3,65 MHz gelesen (1. von 2 Rechenläufen bei 3,65 MHz); 2 Blöcke späterer "
         "Rechenläufe nicht gelesen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = RunNec2c(c.name, c.deck);
        ASSERT_FALSE(text.empty());
        const Report rep = ParseReport(text);
        ASSERT_LT(c.powerBudget, static_cast<int>(rep.power.size()));
        const TempFile file(std::string(c.name) + ".nou", text);
        for (const Layout& layout : Layouts) {
            SCOPED_TRACE(layout.name);
            NecRun run;
            if (c.points < 0) {
                try {
                    layout.load(file.path, run.ctx);
                    ADD_FAILURE() << "read without error";
                } catch (const rtl::Exception& e) {
                    EXPECT_EQ(e.Message, "Datei " + file.path +
                                             ": Die elektrischen und die magnetischen Feldstärken der Datei "
                                             "stammen aus verschiedenen Rechenläufen (nach verschiedenen "
                                             "Leistungsbilanzen „INPUT POWER“) und gehören nicht zusammen");
                }
                EXPECT_EQ(run.Count(), 0);
                continue;
            }
            layout.load(file.path, run.ctx);
            EXPECT_EQ(run.power, rep.power[static_cast<std::size_t>(c.powerBudget)]);
            if (std::string(c.later).empty())
                EXPECT_TRUE(run.info.empty()) << run.info.front();
            else
                EXPECT_EQ(run.info, std::vector<std::string>{"Datei " + rtl::ExtractFileName(file.path) + c.later});
            // nec2c's lines of the run read, electric blocks first.
            std::vector<std::pair<bool, const std::vector<double>*>> want;
            for (bool electric : {true, false})
                for (const Block& b : rep.blocks)
                    if (b.electric == electric && b.budget == c.powerBudget)
                        for (const auto& l : b.lines) want.emplace_back(electric, &l);
            ASSERT_EQ(run.Count(), c.points);
            ASSERT_EQ(static_cast<int>(want.size()), c.points);
            for (int i = 0; i < c.points; ++i) {
                const std::vector<double>& l = *want[static_cast<std::size_t>(i)].second;
                const double up = want[static_cast<std::size_t>(i)].first ? 0 : 100;
                const double cx = l[3] / std::sqrt(2.0), cy = l[5] / std::sqrt(2.0), cz = l[7] / std::sqrt(2.0);
                EXPECT_EQ(run.tx[i], std::round(l[0] * 10) / 10) << i;
                EXPECT_EQ(run.tz[i], std::round(l[2] * 10) / 10 + up) << i;
                EXPECT_NEAR(run.tEx[i], cx, 1e-15 + 1e-12 * cx) << i;
                EXPECT_NEAR(run.tEy[i], cy, 1e-15 + 1e-12 * cy) << i;
                EXPECT_NEAR(run.tEz[i], cz, 1e-15 + 1e-12 * cz) << i;
                EXPECT_NEAR(run.tE[i], std::sqrt(cx * cx + cy * cy + cz * cz), 1e-12 * run.tE[i]) << i;
            }
        }
    }
}

// nec2c's reports the program cannot show as they stand are refused with one error that says
// why, before any point is read: points asked on a sphere (NE or NH card with 1 first; nec2c
// writes them as x, y, z like a grid), and a report whose run of the fields has lost its power
// line (a frequency line of another run between the power line taken and the fields).
TEST(NecRunsTest, ReportsTheProgramCannotShowAreRefused) {
    if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
    const std::string ex = "EX  0   1   4   0   1.0  0.0\n";
    const std::string fr = "FR  0   1   0   0   14.15  0.0\n";
    const std::string sphere = "  1   3   3   2   5.0  0.0  0.0   0.0  30.0  45.0\n";
    // The report without its K-th power line (from 0).
    const auto withoutPower = [](std::string text, int k) {
        std::size_t at = std::string::npos;
        for (int i = 0; i <= k; ++i) at = text.find("INPUT POWER", at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return std::string();
        const std::size_t begin = text.rfind('\n', at) + 1;
        return text.erase(begin, text.find('\n', at) + 1 - begin);
    };
    const std::string onSphere = "Die Feldstärken der Datei sind auf einer Kugel angefordert (Karte ";
    const std::string sphereTail = " mit 1 als erster Zahl); das Programm zeigt nur rechtwinklige Raster";
    const struct {
        const char* name;
        std::string deck;
        int powerLost;     // the power line taken out (-1: none)
        std::string says;  // after "Datei <file>: ", up to the name of the layout
        bool readError;    // EReadError, else EStringListError
    } cases[] = {
        {"sphere_e", Dipole(fr + ex + "NE" + sphere), -1, onSphere + "NE" + sphereTail, true},
        {"grid_e_sphere_h", Dipole(fr + ex + Near("NE", 3, 1.5) + "NH" + sphere), -1, onSphere + "NH" + sphereTail,
         true},
        // The pattern run at 14,1 MHz, the near field at 21,2 MHz without its power line.
        {"near_field_run_without_power",
         Dipole("FR  0   1   0   0   14.1  0.0\n" + ex + "RP  0   1   1   1000   90.0  0.0   0.0  0.0\n" +
                "FR  0   1   0   0   21.2  0.0\n" + Near("NE", 2, 1.5) + Near("NH", 2, 1.5)),
         1,
         "Zu den Feldstärken bei 21,2 MHz fehlt die Zeile mit „INPUT POWER“ ihres Rechenlaufs; die "
         "Eingangsleistung des Rechenlaufs bei 14,1 MHz gilt für sie nicht; die Datei ist unvollständig oder keine ",
         false},
        // A sweep without its first power line: the next frequency's power follows the fields.
        {"sweep_without_first_power",
         Dipole("FR  0   3   0   0   14.0  0.1\n" + ex + Near("NE", 2, 1.5) + Near("NH", 2, 1.5) + "XQ\n"), 0,
         "Zu den Feldstärken bei 14 MHz fehlt die Zeile mit „INPUT POWER“ ihres Rechenlaufs; die "
         "Eingangsleistung des Rechenlaufs bei 14,1 MHz gilt für sie nicht; die Datei ist unvollständig oder keine ",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = RunNec2c(c.name, c.deck);
        ASSERT_FALSE(text.empty());
        if (c.powerLost >= 0) {
            text = withoutPower(text, c.powerLost);
            ASSERT_FALSE(text.empty());
        }
        const TempFile file(std::string(c.name) + ".out", text);
        for (const Layout& layout : Layouts) {
            SCOPED_TRACE(layout.name);
            const std::string tail = c.readError ? ""
                                     : layout.load == LoadNecWin ? "NEC-Win-Pro-Ausgabe"
                                                                 : "4nec2-Nahfeldausgabe";
            NecRun run;
            try {
                layout.load(file.path, run.ctx);
                ADD_FAILURE() << "read without error";
            } catch (const rtl::EReadError& e) {
                EXPECT_TRUE(c.readError) << e.Message;
                EXPECT_EQ(e.Message, "Datei " + file.path + ": " + c.says + tail);
            } catch (const rtl::EStringListError& e) {
                EXPECT_FALSE(c.readError) << e.Message;
                EXPECT_EQ(e.Message, "Datei " + file.path + ": " + c.says + tail);
            }
            EXPECT_EQ(run.Count(), 0);
        }
    }
    // The same reports with every power line are read (in the sweep one magnetic block per run).
    for (const auto& [k, points] : {std::pair{2, 4}, {3, 2}}) {
        const TempFile file("whole.out", RunNec2c("whole", cases[k].deck));
        for (const Layout& layout : Layouts) {
            NecRun run;
            layout.load(file.path, run.ctx);
            EXPECT_EQ(run.Count(), points) << layout.name << " " << cases[k].name;
        }
    }
}

// Small faults of a report, made from nec2c's report of a 20 m dipole (3 electric and 3 magnetic
// points): each is refused with the error and after the points the table gives.
TEST(NecRunsTest, SmallFaultsAreRefused) {
    const std::string good = ReadAll(Data + "/4nec2/e_and_h.out");
    ASSERT_FALSE(good.empty());
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        const std::size_t at = good.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        EXPECT_EQ(good.find(from, at + 1), std::string::npos) << from;
        std::string s = good;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // The report up to a text plus More characters; More -1: up to the end of that line.
    const auto upTo = [&good](const std::string& at, long more) {
        const std::size_t p = good.find(at);
        return good.substr(0, more < 0 ? good.find('\n', p) + 1 : p + static_cast<std::size_t>(more));
    };
    const std::string eTitle = "-------- NEAR ELECTRIC FIELDS";
    const std::string hLine2 = "    0.0000    2.0000    1.5000   2.3928E-13";
    const std::string eLine2 = "    0.0000    2.0000    1.5000   7.0956E+00  150.11   5.7286E-10   50.69   4.1697E-09 -160.26";
    enum Kind { Index, Convert };
    const struct {
        const char* name;
        std::string text;
        Kind kind;
        int points;
        const char* says;  // part of the message
    } cases[] = {
        {"power word joined by a mark", replaced("INPUT POWER   =  8.0897E+01", "INPUT POWER   =  8_0897E+01"), Convert, 0,
         "„8_0897E+01“ ist keine Zahl"},
        {"power word joined to text", replaced("INPUT POWER   =  8.0897E+01 Watts", "INPUT POWER   =  8.0897E+01Watts"), Convert, 0,
         "„8.0897E+01Watts“ ist keine Zahl"},
        {"data line with a note's words", replaced(eLine2, "    0.0000    2.0000    1.5000   ROM2 -- STEP SIZE LIMITED"),
         Convert, 1, "ist keine Zahl"},
        {"magnetic block at the end: two data lines and a note",
         upTo(hLine2, -1) + "  ROM2 -- STEP SIZE LIMITED AT Z = 1.5000\n", Index, 3,
         "Die Datei endet, bevor die magnetischen Feldstärken so viele Zeilen haben wie die elektrischen"},
        {"cut after the NH card's echo", upTo("DATA CARD No:   5 NH", -1), Index, 0,
         "Die Datei endet nach den elektrischen Feldstärken"},
        {"cut in the electric title", upTo(eTitle, 19), Index, 0,
         "Die Datei endet in der Überschrift der elektrischen Feldstärken"},
        {"cut in the beginning both titles share", upTo(eTitle, 13), Index, 0,
         "Die Datei endet in der Überschrift der elektrischen Feldstärken"},
        {"negative Ex", replaced("   7.0031E+00  150.02   1.8319E-01   94.53", "  -7.0031E+00  150.02   1.8319E-01   94.53"),
         Convert, 0, "doch der Betrag „-7.0031E+00“ ist negativ"},
        {"negative Ez", replaced(eLine2, "    0.0000    2.0000    1.5000   7.0956E+00  150.11   5.7286E-10   50.69  -4.1697E-09 -160.26"),
         Convert, 1, "doch der Betrag „-4.1697E-09“ ist negativ"},
        {"negative Hy", replaced("2.3928E-13   38.37   3.4943E-02", "2.3928E-13   38.37  -3.4943E-02"), Convert, 4,
         "doch der Betrag „-3.4943E-02“ ist negativ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file("fault.out", c.text);
        for (const Layout& layout : Layouts) {
            SCOPED_TRACE(layout.name);
            NecRun run;
            try {
                layout.load(file.path, run.ctx);
                ADD_FAILURE() << "read without error";
            } catch (const rtl::EStringListError& e) {
                EXPECT_EQ(c.kind, Index) << e.Message;
                EXPECT_NE(e.Message.find(c.says), std::string::npos) << e.Message;
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(c.kind, Convert) << e.Message;
                EXPECT_NE(e.Message.find(c.says), std::string::npos) << e.Message;
            }
            EXPECT_EQ(run.Count(), c.points);
        }
    }
}

// A power the engine could not compute for a broken model ("-NAN", as nec2c writes it) is refused
// with an error that says so, in the line of the power.
TEST(NecRunsTest, PowerNotComputedIsRefused) {
    const std::string good = ReadAll(Data + "/4nec2/e_and_h.out");
    const std::size_t at = good.find("INPUT POWER   =  8.0897E+01") + 17;
    ASSERT_EQ(good.compare(at, 10, "8.0897E+01"), 0);
    for (const char* word : {"-NAN", "NAN", "-nan", "nan", "+NaN"}) {
        SCOPED_TRACE(word);
        const TempFile file("nan.out", std::string(good).replace(at, 10, word));
        for (const Layout& layout : Layouts) {
            SCOPED_TRACE(layout.name);
            NecRun run;
            try {
                layout.load(file.path, run.ctx);
                ADD_FAILURE() << "read without error";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message, "Datei " + file.path + ", Zeile 101: Die Simulation hat für die Eingangsleistung "
                                     "keine Zahl berechnet („" + word + "“); das Modell sollte geprüft werden");
            }
            EXPECT_EQ(run.Count(), 0);
        }
    }
}

// A power budget written after the field blocks (none before them) is the power of those blocks,
// as the first power line of a report of one run always was.
TEST(NecRunsTest, PowerBudgetAfterTheFieldsIsTheirPower) {
    std::string text = ReadAll(Data + "/4nec2/e_and_h.out");
    const std::size_t begin = text.rfind('\n', text.find("INPUT POWER")) + 1;
    const std::size_t end = text.find('\n', begin) + 1;
    const std::string powerLine = text.substr(begin, end - begin);
    text.erase(begin, end - begin);
    text += "\n" + powerLine;
    const TempFile file("power_after.out", text);
    for (const Layout& layout : Layouts) {
        SCOPED_TRACE(layout.name);
        NecRun run;
        layout.load(file.path, run.ctx);
        EXPECT_EQ(run.Count(), 6);
        EXPECT_DOUBLE_EQ(run.power, 80.897);
        EXPECT_TRUE(run.info.empty());
    }
}
