// What the readers take from the lines of a file: the EZNEC header by what its lines say (power,
// field type, column title), magnitudes that cannot be negative, and grids finer than the 0.1 m
// the point set stores, refused in every layout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "viewer/NearFieldReaders.h"

using namespace nearfield;

namespace {

const std::string Data = FELDOR_TEST_DATA;

struct LineRun {
    DoubleArray tx, ty, tz, tE, tEx, tEy, tEz;
    double power = -1, powerShow = -1;
    ReaderContext ctx;
    LineRun() {
        ctx.Points = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        ctx.Power = &power;
        ctx.PowerShow = &powerShow;
    }
    int Count() const { return tE.Length(); }
};

std::string Write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The message of the error Load ends with ("" when none), its class checked by the caller.
template <class E>
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const E& e) {
        return e.Message;
    } catch (const rtl::Exception& e) {
        return "other error: " + e.Message;
    }
    return "";
}

// An EZNEC file as the synthetic window writes it: line 3 holds the antenna description.
std::string EznecHead(const std::string& description, bool electric = true,
                      const std::string& columns = "X (m)      Y (m)      Z (m)       Ex Mag     "
                                                   "Ey Mag     Ez Mag     Etot") {
    return "                      EZNEC+ ver. 4.0\n\n" + description +
           "                              12.12.2026  14:00:00\n\n"
           "         --------------- NEAR-FIELD PATTERN DATA ---------------\n\n"
           "Frequency = 7,05 MHz\nPower = 100 watts\n" +
           (electric ? "Max field = 100,0000 V/m RMS\n" : "Max field = 100,0000 A/m RMS\n") +
           " at X,Y,Z = 1, 1, 1 m\n\n" +
           (electric ? "Electric (E) Field (V/m RMS)\n\n" : "Magnetic (H) Field (A/m RMS)\n\n") + columns + "\n";
}

const std::string kLines = "-1.00000   2.00000    3.00000    0.10000    0.20000    0.30000    0.37417\n"
                           " 1.00000   2.00000    3.00000    0.40000    0.00000    0.30000    0.50000\n";

}  // namespace

// Descriptions at the start of line 3 that begin like the header's lines change nothing: the
// engine's own power, field-type and title lines follow them.
TEST(EznecHeaderLines, DescriptionsAreNoHeaderLines) {
    struct Case {
        std::string description;
        bool electric;
    } cases[] = {
        {"Powerline noise 40m-Dipol", true},
        {"Power = 5 W QRP-Dipol", true},
        {"Power = 5 W QRP-Dipol", false},
        {"X-Beam 20m", true},
        {"X-Beam 20m", false},
        {"Electric fence 80m", false},
        {"Electric Field meter 2m", false},
        {"Magnetic loop 40m", true},
        {"Magnetic Field probe 6m", true},
        {"144 MHz Yagi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description + (c.electric ? " (E)" : " (H)"));
        LineRun r;
        NearFieldText t = NearFieldText::FromText(EznecHead(c.description, c.electric) + kLines);
        ReadEznec(t, r.ctx);
        ASSERT_EQ(r.Count(), 2);
        EXPECT_EQ(r.power, 100);
        EXPECT_EQ(r.tz[0], c.electric ? 3.0 : 103.0);
        EXPECT_EQ(r.tx[1], 1.0);
        EXPECT_EQ(r.tE[1], 0.5);
    }
}

// The field type comes from the lines beginning with "Magnet" or "Electr" before the column
// title, however the rest is written; of both, the later one (the engine writes its line after
// the description). Only the exact beginning counts.
TEST(EznecHeaderLines, FieldTypeFromTheLastLineNamingTheField) {
    const std::string head = "Power = 100 watts\n";
    const std::string cols = "X (m)  Y (m)  Z (m)  Hx  Hy  Hz  H\n";
    const struct {
        std::string lines;
        double z;
    } cases[] = {
        {"Magnetic (H) Field (A/m RMS)\n", 103},
        {"Magnetic Field (A/m, RMS)\n", 103},
        {"Magnetic Field\n", 103},
        {"Magnetic field (A/m, RMS)\n", 103},
        {"Magnetic Near Field\n", 103},
        {"Magnetic  Field\n", 103},
        {"Magnetic\tField\n", 103},
        {"Magnetic-Field\n", 103},
        {"Magnetic(H) Field\n", 103},
        {"Electric fence 80m\nMagnetic Field (A/m, RMS)\n", 103},
        {"Magnetic Field (A/m, RMS)\nElectric Field (V/m, RMS)\n", 3},
        {"Electric Field (V/m, RMS)\nMagnetic Field (A/m, RMS)\n", 103},
        {"Electric (E) Field (V/m RMS)\n", 3},
        {"MAGNETIC FIELD (A/m, RMS)\n Magnetic Field (A/m, RMS)\nmagnetic field\n", 3},  // neither: electric
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        LineRun r;
        NearFieldText t = NearFieldText::FromText(head + c.lines + cols + kLines);
        ReadEznec(t, r.ctx);
        ASSERT_EQ(r.Count(), 2);
        EXPECT_EQ(r.tz[0], c.z);
    }
}

// The power is the whole number word of the last line beginning with "Power" before the title,
// exponent and all; a description decides only in a file without a power line of its own.
TEST(EznecHeaderLines, PowerIsTheWholeNumberOfTheLastPowerLine) {
    const std::string rest = "Electric Field (V/m, RMS)\nX (m)  Y (m)  Z (m)  Ex  Ey  Ez  E\n" + kLines;
    const struct {
        std::string lines;
        double power;
    } cases[] = {
        {"Power = 1.5E+03 watts\n", 1500},
        {"Power = 2,5e-1 watts\n", 0.25},
        {"Power = 1.5 watts\n", 1.5},
        {"Power=750 watts\n", 750},
        {"Power = 5 W QRP-Dipol\nPower = 100 watts\n", 100},
        {"Power = 5 W QRP-Dipol\n", 5},
        {"Power = 100 watts\nX-Beam 20m\nPower = 400 watts\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        LineRun r;
        NearFieldText t = NearFieldText::FromText(c.lines + rest);
        ReadEznec(t, r.ctx);
        EXPECT_EQ(r.Count(), 2);
        EXPECT_EQ(r.power, c.power);
    }
    // A power line after the title is a data line, not the power.
    LineRun r;
    NearFieldText t = NearFieldText::FromText("Power = 10 watts\n" + rest + "Power = 20 watts\n");
    EXPECT_EQ(ErrorOf<rtl::EConvertError>([&] { ReadEznec(t, r.ctx); }),
              "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch „Power“ ist keine Zahl; "
              "die Datei ist keine EZNEC-Nahfeldausgabe");
    EXPECT_EQ(r.power, 10);

    // A number word beyond the range of Double, or one that is no number, is refused by name.
    const struct {
        const char* line;
        const char* says;
    } bad[] = {
        {"Power = 1e309 watts", "„1e309“ liegt außerhalb des Zahlenbereichs"},
        {"Power = 1.0E+02.5 watts", "„1.0E+02.5“ ist keine Zahl"},
        {"Power = 100W", "„100W“ ist keine Zahl"},
        {"Powerline noise 40m-Dipol", "„40m-Dipol“ ist keine Zahl"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        const std::string file = Write("power.txt", std::string(b.line) + "\n" + rest);
        LineRun p;
        EXPECT_EQ(ErrorOf<rtl::EConvertError>([&] { LoadEznec(file, p.ctx); }),
                  "Datei " + file + ", Zeile 1: Hier wird die Leistung erwartet (z. B. „Power = 100 watts“), doch " +
                      b.says + "; die Datei ist keine EZNEC-Nahfeldausgabe");
        EXPECT_EQ(p.Count(), 0);
        EXPECT_EQ(p.power, 100);
    }
}

// The column title is the last line beginning with "X" before the first data line; it may name
// the seven columns in any words, with or without units.
TEST(EznecHeaderLines, ColumnTitleInAnyWordsIsRead) {
    for (const char* title : {"X (m)      Y (m)      Z (m)       Hx Mag     Hy Mag     Hz Mag     Htot",
                              "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total",
                              "X (m)  Y (m)  Z (m)  Ex  Ey  Ez  E",
                              "X (m) Y (m) Z (m) X mag (V/m) Y mag (V/m) Z mag (V/m) Tot (V/m)",
                              "X (m) Y (m) Z (m) X mag (V/m) Y mag (V/m) Z mag (V/m) Total (V/m)",
                              "X (m) Y (m) Z (m) X mag (V/m) Y mag (V/m) Z mag (V/m) |E| (V/m)",
                              "X (m) Y (m) Z (m) Ex (V/m) Ey (V/m) Ez (V/m) Total Mag (V/m)",
                              "X Y Z Ex Ey Ez E",
                              "X (m)      Y (m)      Z (m)       Etot"}) {
        SCOPED_TRACE(title);
        LineRun r;
        NearFieldText t = NearFieldText::FromText(EznecHead("X-Beam 20m", true, title) + kLines);
        ReadEznec(t, r.ctx);
        ASSERT_EQ(r.Count(), 2);
        EXPECT_EQ(r.tx[0], -1.0);
        EXPECT_EQ(r.tEx[0], 0.1);
        EXPECT_EQ(r.tE[0], 0.37417);
    }
    // Lines beginning with "X" after the first data line are data lines (and refused as such).
    LineRun r;
    NearFieldText t = NearFieldText::FromText(EznecHead("40m-Dipol") + kLines + "X (m) Y (m) Z (m)\n");
    EXPECT_THROW(ReadEznec(t, r.ctx), rtl::EConvertError);
    EXPECT_EQ(r.Count(), 2);
}

// A title that states coordinates in another unit than metres or a phase or angle column, and data
// lines of numbers only with a count other than seven, are refused with one error that names the
// file, quotes the title and says what is read; no point is appended.
TEST(EznecHeaderLines, OtherUnitsPhasesOrColumnCountsAreRefused) {
    const std::string columnText = "“ beschreibt andere Spalten, als das Programm liest: die Koordinaten X, "
                                   "Y, Z in Metern und die Beträge der x-, y- und z-Komponente und des "
                                   "Gesamtfelds";
    const std::string countText = " Zahlen; das Programm liest Zeilen mit 7 Zahlen: die Koordinaten X, Y, Z in "
                                  "Metern und die Beträge der x-, y- und z-Komponente und des Gesamtfelds";
    // Phases of a magnitude-and-phase file, negative ones too: no line of it may become a point.
    const std::string ten = "-1.00000   2.00000    3.00000    0.10000  -152.86    0.20000   96.33    "
                            "0.30000   64.44    0.37417\n";
    const std::string six = "-1.00000   2.00000    3.00000    0.10000    0.20000    0.30000\n";
    const std::string seven = kLines;
    const struct {
        const char* title;
        std::string data;
        int count;  // 0: the title is refused
    } cases[] = {
        {"X (ft)     Y (ft)     Z (ft)      Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X (in)     Y (in)     Z (in)      Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X (cm)     Y (cm)     Z (cm)      Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X (mm)     Y (mm)     Z (mm)      Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X (wl)     Y (wl)     Z (wl)      Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X (m)      Y (ft)     Z (m)       Ex Mag     Ey Mag     Ez Mag     Etot", seven, 0},
        {"X [ft]  Y [ft]  Z [ft]  Ex  Ey  Ez  E", seven, 0},
        {"X (m)      Y (m)      Z (m)       Ex Mag     Ex Phase   Ey Mag     Ey Phase   Ez Mag     "
         "Ez Phase   Etot",
         ten, 0},
        {"X (m)      Y (m)      Z (m)       Ex Mag     Ex Ph      Ey Mag     Ey Ph      Ez Mag     Ez Ph", ten, 0},
        {"X (m)  Y (m)  Z (m)  Ex Mag  Ex Pha  Ey Mag  Ey Pha  Ez Mag  Ez Pha  E", ten, 0},
        {"X (m)  Y (m)  Z (m)  Ex (V/m)  Ex (deg)  Ey (V/m)  Ey (deg)  Ez (V/m)  Ez (deg)  E", ten, 0},
        {"X (m)  Y (m)  Z (m)  Ex  Ex Deg  Ey  Ey Deg  Ez  Ez Deg  E", ten, 0},
        {"X (m)  Y (m)  Z (m)  Ex  Ex Ang  Ey  Ey Ang  Ez  Ez Ang  E", ten, 0},
        {"X (m)  Y (m)  Z (m)  Ex  Ex \xC2\xB0  Ey  Ey \xC2\xB0  Ez  Ez \xC2\xB0  E", ten, 0},
        // The title says nothing else: the data lines do.
        {"X (m)      Y (m)      Z (m)       Ex Mag     Ey Mag     Ez Mag     Etot       E Peak", ten, 10},
        {"X (m)      Y (m)      Z (m)       Etot", ten, 10},
        {"X (m)  Y (m)  Z (m)  Ex  Ey  Ez  E", six, 6},
        {"X Y Z Ey Ez E", six, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string file = Write("columns.txt", EznecHead("40m-Dipol", true, c.title) + c.data);
        LineRun r;
        const std::string msg = ErrorOf<rtl::EReadError>([&] { LoadEznec(file, r.ctx); });
        if (c.count == 0)
            EXPECT_EQ(msg, "Datei " + file + ", Zeile 14: Die Spaltenüberschrift „" + c.title + columnText);
        else
            EXPECT_EQ(msg, "Datei " + file + ", Zeile 15: Die erste Datenzeile unter der Spaltenüberschrift „" +
                               c.title + "“ enthält " + std::to_string(c.count) + countText);
        EXPECT_EQ(r.Count(), 0);
    }
    // A file cut short in its only data line says so, as in any data line; text in the first
    // data line is named as such.
    const struct {
        std::string data;
        std::string says;
        bool convert;  // the conversion error, else the range error
    } others[] = {
        {"-1.00000   2.00000    3.00000    0.10000", "; die Datei ist unvollständig oder keine EZNEC-Nahfeldausgabe",
         false},
        {"-1.0 2.0 3.0 0.1 NaN 0.3 0.37417\n", ", doch „NaN“ ist keine Zahl; die Datei ist keine EZNEC-Nahfeldausgabe",
         true},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.data);
        const std::string file = Write("cut.txt", EznecHead("40m-Dipol") + o.data);
        LineRun r;
        const auto load = [&] { LoadEznec(file, r.ctx); };
        EXPECT_EQ(o.convert ? ErrorOf<rtl::EConvertError>(load) : ErrorOf<rtl::ERangeError>(load),
                  "Datei " + file + ", Zeile 15: Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet" + o.says);
        EXPECT_EQ(r.Count(), 0);
    }
}

// A negative value where a magnitude stands is refused like a word that is no number; negative
// coordinates stay.
TEST(ReaderMagnitudes, NegativeMagnitudeIsRefused) {
    {
        LineRun r;
        const std::string file = Write("negative.txt", EznecHead("40m-Dipol") + kLines +
                                                            "-1.0 -2.0 -3.0 0.1 -0.2 0.3 0.37417\n");
        const std::string msg = ErrorOf<rtl::EConvertError>([&] { LoadEznec(file, r.ctx); });
        EXPECT_EQ(msg, "Datei " + file + ", Zeile 17: Hier wird eine Zeile mit Koordinaten und "
                       "Feldstärken erwartet, doch „-0.2“ ist negativ und damit kein Betrag einer "
                       "Feldstärke; die Datei ist keine EZNEC-Nahfeldausgabe");
        EXPECT_EQ(r.Count(), 2);
    }
    for (const char* units : {"X,Y,Z,a,b,c,E(V/m)", "X,Y,Z,a,b,c,H(AT/m)"}) {
        SCOPED_TRACE(units);
        LineRun r;
        const std::string file =
            Write("negative.csv", std::string(units) + "\n-1.0,-2.0,1.5,0,0,0,1.5\n1.0,2.0,1.5,0,0,0,-0.25\n");
        const std::string msg = ErrorOf<rtl::EConvertError>([&] { LoadMMana(file, r.ctx); });
        EXPECT_NE(msg.find(", Zeile 3: Hier wird eine durch Kommas geteilte Zeile mit Koordinaten und "
                           "Feldstärke erwartet, doch „-0.25“ ist negativ"),
                  std::string::npos)
            << msg;
        ASSERT_EQ(r.Count(), 1);
        EXPECT_EQ(r.tx[0], -1.0);
    }
}

namespace {

enum class Layout { Eznec, MManaE, MManaH };

// A grid of Nx x Ny points from (X0, Y0) in steps Dx, Dy at z = 1.5, x fastest, in the layout
// given; Repeat writes every point twice in a row; Order, when given, the order of the points.
std::string GridFile(Layout l, double x0, double y0, double dx, double dy, int nx, int ny,
                     bool repeat = false, const std::vector<int>& order = {}) {
    std::string t = l == Layout::Eznec ? EznecHead("13cm-Dipol")
                    : l == Layout::MManaE ? "X(m),Y(m),Z(m),Vector,b,c,E(V/m)\n"
                                          : "X(m),Y(m),Z(m),Vector,b,c,H(AT/m)\n";
    std::vector<int> idx = order;
    if (idx.empty())
        for (int k = 0; k < nx * ny; ++k) idx.push_back(k);
    char line[200];
    for (int k : idx) {
        const double x = x0 + (k % nx) * dx, y = y0 + (k / nx) * dy;
        for (int r = 0; r < (repeat ? 2 : 1); ++r) {
            if (l == Layout::Eznec)
                std::snprintf(line, sizeof line, "%10.5f %10.5f %10.5f %10.5f %10.5f %10.5f %10.5f\n", x, y,
                              1.5, 0.0, 0.0, 1.0, 1.0);
            else
                std::snprintf(line, sizeof line, "%.5f,%.5f,1.5,%d,0,0,1.4142135623730951\n", x, y, r + 1);
            t += line;
        }
    }
    return t;
}

void LoadLayout(Layout l, const std::string& file, ReaderContext& c) {
    if (l == Layout::Eznec)
        LoadEznec(file, c);
    else
        LoadMMana(file, c);
}

const char* Name(Layout l) { return l == Layout::Eznec ? "EZNEC" : l == Layout::MManaE ? "MMANA E" : "MMANA H"; }

std::string FineText(const std::string& file, const std::string& step) {
    return "Datei " + file + ": Die Rasterweite der Datei (" + step +
           " m) ist kleiner als 0,1 m; das Programm zeigt nur Raster mit einer Rasterweite von "
           "mindestens 0,1 m";
}

}  // namespace

// A 0.25 m grid is read; a 2 cm grid (a ham on 13 cm) is refused by its step, in grid order, with
// only its rows 2 cm apart, and with its points in no order at all.
TEST(FineGrid, TwoCentimetreGridRefusedQuarterMetreRead) {
    std::vector<int> shuffled(12 * 12);
    for (int k = 0; k < 144; ++k) shuffled[k] = k;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (Layout l : {Layout::Eznec, Layout::MManaE, Layout::MManaH}) {
        SCOPED_TRACE(Name(l));
        {
            LineRun r;
            LoadLayout(l, Write("g25.txt", GridFile(l, -1, -1, 0.25, 0.25, 9, 9)), r.ctx);
            EXPECT_EQ(r.Count(), 81);
        }
        const struct {
            const char* what;
            std::string text;
        } fine[] = {
            {"grid order", GridFile(l, -0.11, -0.11, 0.02, 0.02, 12, 12)},
            {"rows 2 cm apart", GridFile(l, -1, -0.11, 0.5, 0.02, 5, 12)},
            {"no order", GridFile(l, -0.11, -0.11, 0.02, 0.02, 12, 12, false, shuffled)},
        };
        for (const auto& f : fine) {
            SCOPED_TRACE(f.what);
            const std::string file = Write("g2.txt", f.text);
            LineRun r;
            EXPECT_EQ(ErrorOf<rtl::EReadError>([&] { LoadLayout(l, file, r.ctx); }), FineText(file, "0,02"));
        }
    }
}

// A grid finer than 0.1 m is refused by its step wherever it starts, and the step named is the
// grid's. Exact repeats of a point are read.
TEST(FineGrid, VerdictByTheStepNotByOriginOrRepeats) {
    for (Layout l : {Layout::Eznec, Layout::MManaE, Layout::MManaH}) {
        for (double origin : {0.0, 0.05, -0.05, 0.03, 0.045, 0.15, 12.35}) {
            SCOPED_TRACE(std::string(Name(l)) + " from " + std::to_string(origin));
            const std::string file = Write("g09.txt", GridFile(l, origin, origin, 0.09, 0.09, 12, 12));
            LineRun r;
            EXPECT_EQ(ErrorOf<rtl::EReadError>([&] { LoadLayout(l, file, r.ctx); }), FineText(file, "0,09"));
        }
        // Points that repeat one place exactly as written are no finer grid: each point twice
        // in a row, and the whole grid twice, as a column between z and the field may give them.
        SCOPED_TRACE(std::string(Name(l)) + " repeated");
        LineRun r;
        LoadLayout(l, Write("rep.txt", GridFile(l, 0.05, 0.05, 0.5, 0.5, 6, 6, true)), r.ctx);
        EXPECT_EQ(r.Count(), 72);
        const std::string once = GridFile(l, 0.03, 0.03, 0.1, 0.1, 6, 6);
        const std::string twice =
            once + once.substr(once.find('\n', once.find(l == Layout::Eznec ? "X (m)" : "X(m)")) + 1);
        LineRun r2;
        LoadLayout(l, Write("rep2.txt", twice), r2.ctx);
        EXPECT_EQ(r2.Count(), 72);
    }
}

namespace {

std::string SharedText(const std::string& file, const std::string& a, const std::string& b,
                       const std::string& place) {
    return "Datei " + file + ": Die Punkte " + a + " und " + b + " fallen auf denselben Platz " + place +
           ": das Programm zeigt die Punkte auf Vielfachen von 0,1 m und zeigte nur einen der beiden";
}

}  // namespace

// A 0.1 m grid is read where its points round to places of their own, and refused where two of
// them, 0.1 m apart, round to one place (a grid from an odd 0.05 m): the box names both points
// as written and the place, in every layout; MMANA's magnetic pass, which keeps its coordinates,
// is judged by the places the electric pass rounds them to.
TEST(SharedPlaces, TenthGridReadOrRefusedByWhereItStarts) {
    const struct {
        double origin;
        const char *a, *b, *place;  // the two points of row 0 that share a place; null: read
    } cases[] = {
        {0.0, nullptr, nullptr, nullptr},
        {0.03, nullptr, nullptr, nullptr},
        {0.045, nullptr, nullptr, nullptr},
        {-3.07, nullptr, nullptr, nullptr},
        // 0.05 lies just above 0.05 and 0.15 just below 0.15: both round to 0.1.
        {0.05, "(x = 0,05 m, y = 0,05 m, z = 1,5 m)", "(x = 0,15 m, y = 0,05 m, z = 1,5 m)",
         "(x = 0,1 m, y = 0,1 m, z = 1,5 m)"},
        {-0.05, "(x = 0,05 m, y = -0,05 m, z = 1,5 m)", "(x = 0,15 m, y = -0,05 m, z = 1,5 m)",
         "(x = 0,1 m, y = -0,1 m, z = 1,5 m)"},
        // 0.75 is a tie and goes to the even 0.8, which 0.85 (just below it) takes too.
        {0.15, "(x = 0,75 m, y = 0,15 m, z = 1,5 m)", "(x = 0,85 m, y = 0,15 m, z = 1,5 m)",
         "(x = 0,8 m, y = 0,1 m, z = 1,5 m)"},
        {12.35, "(x = 12,75 m, y = 12,35 m, z = 1,5 m)", "(x = 12,85 m, y = 12,35 m, z = 1,5 m)",
         "(x = 12,8 m, y = 12,3 m, z = 1,5 m)"},
    };
    for (Layout l : {Layout::Eznec, Layout::MManaE, Layout::MManaH}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(l)) + " from " + std::to_string(c.origin));
            const std::string file = Write("g10.txt", GridFile(l, c.origin, c.origin, 0.1, 0.1, 12, 12));
            LineRun r;
            EXPECT_EQ(ErrorOf<rtl::EReadError>([&] { LoadLayout(l, file, r.ctx); }),
                      c.a ? SharedText(file, c.a, c.b, c.place) : "");
            EXPECT_EQ(r.Count(), 144);
        }
    }
}

// A point that shares a place with an early one after many points in grid order (a grid, or a
// diagonal, whose points change two coordinates each) is judged by both points as written, on
// the whole bound of 1000 km, in every layout; a point that repeats an early one exactly is read.
TEST(SharedPlaces, LatePointJudgedByItsCoordinatesAsWritten) {
    const struct {
        const char* what;
        double x0, y0;      // a 0.5 m grid of 40 x 40 points from here, then the late point
        double lateX;       // at (lateX, y0)
        const char* says;   // its refusal after the file's name; null: read
        bool diagonal = false;  // only the grid's diagonal, x and y rising together
    } cases[] = {
        {"0.1 m from the first point", -4.95, -4.95, -5.05,
         ": Die Punkte (x = -4,95 m, y = -4,95 m, z = 1,5 m) und (x = -5,05 m, y = -4,95 m, z = 1,5 m) fallen auf "
         "denselben Platz (x = -5 m, y = -5 m, z = 1,5 m)"},
        {"4 cm from the first point", -4.95, -4.95, -4.99,
         ": Die Rasterweite der Datei (0,04 m) ist kleiner als 0,1 m"},
        {"near the bound of 1000 km", 999979.75, 0, 999979.85,
         ": Die Punkte (x = 999979,75 m, y = 0 m, z = 1,5 m) und (x = 999979,85 m, y = 0 m, z = 1,5 m) fallen auf "
         "denselben Platz (x = 999979,8 m, y = 0 m, z = 1,5 m)"},
        {"the first point again", -4.95, -4.95, -4.95, nullptr},
        {"after a diagonal", -4.95, -4.95, -5.05,
         ": Die Punkte (x = -4,95 m, y = -4,95 m, z = 1,5 m) und (x = -5,05 m, y = -4,95 m, z = 1,5 m) fallen auf "
         "denselben Platz (x = -5 m, y = -5 m, z = 1,5 m)",
         true},
    };
    for (Layout l : {Layout::Eznec, Layout::MManaE, Layout::MManaH}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(l)) + " " + c.what);
            std::vector<int> diagonal;
            for (int k = 0; c.diagonal && k < 40; ++k) diagonal.push_back(41 * k);
            std::string text = GridFile(l, c.x0, c.y0, 0.5, 0.5, 40, 40, false, diagonal);
            const std::string grid = GridFile(l, c.lateX, c.y0, 0.5, 0.5, 1, 1);
            text += grid.substr(grid.rfind('\n', grid.size() - 2) + 1);
            const std::string file = Write("late.txt", text);
            LineRun r;
            const std::string error = ErrorOf<rtl::EReadError>([&] { LoadLayout(l, file, r.ctx); });
            if (c.says)
                EXPECT_EQ(error.rfind("Datei " + file + c.says, 0), 0u) << error;
            else
                EXPECT_EQ(error, "");
            EXPECT_EQ(r.Count(), c.diagonal ? 41 : 1601);
        }
    }
}

namespace {

// The magnitudes of x, y and z in the first data line after the title in nec2c's report.
std::vector<double> FirstMagnitudes(const std::string& file, const std::string& title) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line) && line.find(title) == std::string::npos) {
    }
    while (std::getline(in, line) && line.find("DEGREES") == std::string::npos) {
    }
    std::getline(in, line);
    std::istringstream words(line);
    std::vector<double> w(9);
    for (double& v : w) words >> v;
    return {w[3], w[5], w[7]};
}

}  // namespace

// nec2c's reports of one antenna on a 0.25 m and on a 2 cm grid (the decks beside them): both NEC
// layouts read the first with nec2c's magnitudes divided by the square root of 2 and refuse the
// second, in its electric block already.
TEST(FineGrid, Nec2cReportsOfQuarterMetreAndTwoCentimetreGrids) {
    const std::string coarse = Data + "/grid/dipole_25cm.out", fine = Data + "/grid/ham13cm_2cm.out";
    const std::vector<double> e = FirstMagnitudes(coarse, "NEAR ELECTRIC FIELDS");
    const std::vector<double> h = FirstMagnitudes(coarse, "NEAR MAGNETIC FIELDS");
    ASSERT_GT(e[0], 1.0);
    for (auto load : {Load4nec2, LoadNecWin}) {
        LineRun r;
        load(coarse, r.ctx);
        ASSERT_EQ(r.Count(), 50);
        EXPECT_EQ(r.tx[0], -0.5);
        EXPECT_EQ(r.tx[1], -0.2);  // -0.25, ties to even
        EXPECT_NEAR(r.tEx[0], e[0] / Sqrt2, 1e-12);
        EXPECT_NEAR(r.tEy[0], e[1] / Sqrt2, 1e-12);
        EXPECT_NEAR(r.tEz[0], e[2] / Sqrt2, 1e-12);
        EXPECT_EQ(r.tz[25], 101.5);
        EXPECT_NEAR(r.tEx[25], h[0] / Sqrt2, 1e-15);
        EXPECT_NEAR(r.tEy[25], h[1] / Sqrt2, 1e-15);

        LineRun f;
        EXPECT_EQ(ErrorOf<rtl::EReadError>([&] { load(fine, f.ctx); }), FineText(fine, "0,02"));
        EXPECT_EQ(f.Count(), 36);  // the electric block, the points read before the error
        EXPECT_EQ(f.tz[35], 0.9);
    }
}
