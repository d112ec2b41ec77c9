// A file that cannot be read, chosen in "&Öffnen" or in an import, leaves the field shown as it
// was: the command reads into a field of its own and puts it in place only when all was read.
// The open dialog of "&Öffnen" has its own title and proposes no near-field file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

gui::FileDialogResult Chosen(std::vector<std::string> files) {
    gui::FileDialogResult r;
    r.accepted = true;
    r.files = std::move(files);
    r.filterIndex = 2;
    return r;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// An electric EZNEC file of a 3 x 3 grid at 1,5 m.
void WriteEznec(const std::string& path) {
    std::string s = "Feldor test\r\n\r\nPower = 100 watts\r\n\r\nElectric Field (V/m, RMS)\r\n\r\n"
                    "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\r\n";
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            s += std::to_string(i) + "  " + std::to_string(j) +
                 "  1.5  1.0E+00  2.0E+00  2.0E+00  3.0E+00\r\n";
    WriteBytes(path, s);
}

// An electric EZNEC file of a 3 x 3 grid of 0,5 m at height z, with one more point at (x, 0).
void WriteEznecWithPointAt(const std::string& path, const char* z, const char* x) {
    std::string s = "Feldor test\r\n\r\nPower = 100 watts\r\n\r\nElectric Field (V/m, RMS)\r\n\r\n"
                    "X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total\r\n";
    for (const char* i : {"-0.5", "0", "0.5"})
        for (const char* j : {"-0.5", "0", "0.5"})
            s += std::string(i) + "  " + j + "  " + z + "  1.0E+00  2.0E+00  2.0E+00  3.0E+00\r\n";
    s += std::string(x) + "  0  " + z + "  1.0E+00  2.0E+00  2.0E+00  3.0E+00\r\n";
    WriteBytes(path, s);
}

// A magnetic EZNEC file of a 3 x 3 grid of 0,5 m at height z.
void WriteMagneticEznecAt(const std::string& path, const char* z) {
    WriteEznecWithPointAt(path, z, "0.5");
    std::string s = ReadBytes(path);
    s.replace(s.find("Electric Field (V/m"), 19, "Magnetic Field (A/m");
    WriteBytes(path, s);
}

const std::string kSamples = std::string(FELDOR_SOURCE_DIR) + "/samples/";
const std::string kData = FELDOR_TEST_DATA;

}  // namespace

class WrongFileTest : public ViewerFixture {
protected:
    // What a user sees of the field and what "&Speichern" would write.
    struct State {
        int points, planes, measuringPoints, antenne, boden, fieldType, band, mode;
        double power, powerShow;
        std::string plane, saveTarget, loadedFile, readOut;
        bool shown;
        gdi::TColor antenneLabel, mapPixel, markPixel;
        bool operator==(const State&) const = default;
    };
    State Take() const {
        return State{PointCount(),
                     form->CBPlanes->Items()->Count(),
                     FormMessExport->nof(),
                     Antenne->Count(),
                     Boden->Count(),
                     form->RGFeldTyp->ItemIndex(),
                     form->CBBand->ItemIndex(),
                     form->CBMode->ItemIndex(),
                     Power,
                     PowerShow,
                     form->CBPlanes->Text(),
                     SaveTarget,
                     LoadedFile,
                     form->LAField->Caption(),
                     FieldShown,
                     form->laAntenne->Color(),
                     form->ImageFeld->Canvas()->Pixels(284, 284),
                     form->ImagePlay->Canvas()->Pixels(100, 200)};
    }
    // The example with two measuring points, its second plane at 50 W, the read-out on the map.
    void OpenExample() {
        StartUp();
        ShowExample();
    }
    void ShowExample() {
        form->MIDebugMode->SetChecked(false);
        presenter->fileAnswers.push_back(Chosen({kSamples + "Beispiel.fdr"}));
        form->MIOeffnen->Click();
        ASSERT_EQ(PointCount(), 20172);
        form->CBPlanes->SetItemIndex(1);
        form->CBPlaneshange(nullptr);
        form->EditPWRShow->SetText("50");
        form->EditPWRShowExit(nullptr);
        for (int px : {100, 300}) form->ImagePlay->OnMouseDown(form->ImagePlay, gui::mbLeft, 0, px, 200);
        ASSERT_EQ(FormMessExport->nof(), 2);
        form->ImageFeldMouseMove(nullptr, 0, 200, 200);
        ASSERT_FALSE(form->LAField->Caption().empty());
    }
};

// Each wrong choice gives one box that names the file, and leaves points, measuring points,
// plane, field type, powers, band and mode, overlay, save target and read-out as they were.
TEST_F(WrongFileTest, WrongFilesKeepTheFieldShown) {
    OpenExample();
    const State before = Take();
    ASSERT_EQ(before.saveTarget, kSamples + "Beispiel.fdr");
    ASSERT_NE(before.mapPixel, gdi::clWhite);
    ASSERT_GT(before.antenne, 0);

    const std::string field = dir + "/Feld.fdr";
    std::filesystem::copy_file(kSamples + "Beispiel.fdr", field);
    const std::string random = dir + "/zufall.txt";
    {
        std::mt19937 gen(37);
        std::string bytes(20000, '\0');
        for (char& c : bytes) c = static_cast<char>(gen());
        WriteBytes(random, bytes);
    }
    const std::string cutField = dir + "/kurz.fdr";
    WriteBytes(cutField, ReadBytes(field).substr(0, 100000));
    const std::string folder = dir + "/Ordner";
    std::filesystem::create_directory(folder);
    const std::string good = dir + "/gut.txt";
    WriteEznec(good);
    // A good file whose folder holds a broken antenna file.
    const std::string below = dir + "/unten.txt";  // H 25 m below a free-space antenna
    WriteMagneticEznecAt(below, "-25");
    const std::string geoDir = dir + "/geo";
    std::filesystem::create_directory(geoDir);
    WriteEznec(geoDir + "/gut.txt");
    WriteBytes(geoDir + "/Antenne.txt", "4;0;0;1\r\n0;0;5,5;x1\r\n");
    const std::string noPoints = kData + "/eznec/no_column_title.txt";
    // Text in a number of an EZNEC data line: a double as a Fortran runtime writes it, a
    // hexadecimal number, a letter joined to a number.
    std::vector<std::string> textInNumber;
    for (const auto& [from, to] : {std::pair{"2.0E+00", "1.0D+00"}, {"-1  -1", "0x1p3  -1"},
                                   {"3.0E+00\r\n0", "3.0E+00x\r\n0"}}) {
        textInNumber.push_back(dir + "/text" + std::to_string(textInNumber.size()) + ".txt");
        WriteEznec(textInNumber.back());
        std::string t = ReadBytes(textInNumber.back());
        ASSERT_NE(t.find(from), std::string::npos) << from;
        WriteBytes(textInNumber.back(), t.replace(t.find(from), std::string(from).size(), to));
    }
    const std::string fieldLine = "Hier wird eine Zeile mit Koordinaten und Feldstärken erwartet, doch ";
    // nec2c's report cut at a line end in its magnetic block, a hundred lines in.
    const std::string cutReport = dir + "/kurz.out";
    {
        const std::string t = ReadBytes(kSamples + "dipol20m.out");
        std::size_t at = t.find("NEAR MAGNETIC FIELDS");
        for (int k = 0; k < 105; ++k) at = t.find('\n', at) + 1;
        WriteBytes(cutReport, t.substr(0, at));
    }

    // EZNEC files whose header states what the program does not read: coordinates in feet, a
    // phase column, data lines of six numbers, a power beyond any number; and nec2c's report of a
    // 2 cm grid.
    std::vector<std::string> header;
    for (const auto& [from, to] : {std::pair{"X (m)     Y (m)     Z (m) ", "X (ft)    Y (ft)    Z (ft)"},
                                   {"Ey   ", "Ey Ph"},
                                   {"  2.0E+00  3.0E+00\r\n", "  3.0E+00\r\n"},
                                   {"Power = 100 watts", "Power = 1e309 watts"}}) {
        header.push_back(dir + "/kopf" + std::to_string(header.size()) + ".txt");
        WriteEznec(header.back());
        std::string t = ReadBytes(header.back());
        ASSERT_NE(t.find(from), std::string::npos) << from;
        for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + std::string(to).size()))
            t.replace(at, std::string(from).size(), to);
        WriteBytes(header.back(), t);
    }
    const std::string& feet = header[0];
    const std::string fineGrid = kData + "/grid/ham13cm_2cm.out";
    // nec2c's small report edited: its NE card asks for a sphere; its power is "-NAN"; a frequency
    // line of another run stands between its power line and its fields.
    const auto edited = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::string t = ReadBytes(kData + "/4nec2/e_and_h.out");
        EXPECT_NE(t.find(from), std::string::npos) << from;
        WriteBytes(dir + "/" + name, t.replace(t.find(from), from.size(), to));
        return dir + "/" + name;
    };
    const std::string sphere = edited("kugel.out", "DATA CARD No:   4 NE   0", "DATA CARD No:   4 NE   1");
    const std::string nanPower = edited("nan.out", "INPUT POWER   =  8.0897E+01", "INPUT POWER   =  -NAN");
    const std::string lostPower = edited("ohne_leistung.out", "                             -------- NEAR ELECTRIC",
                                         "                                FREQUENCY : 2.1200E+01 MHz\n\n"
                                         "                             -------- NEAR ELECTRIC");
    const std::string fineSays = ": Die Rasterweite der Datei (0,02 m) ist kleiner als 0,1 m; das Programm "
                                 "zeigt nur Raster mit einer Rasterweite von mindestens 0,1 m";

    struct Case {
        gui::TMenuItem* item;
        std::vector<std::string> files;
        std::string named;  // the file the box names
        std::string says = "";  // and what it says of it
    };
    const std::string report = kSamples + "dipol20m.out";  // nec2c's near-field report
    const std::vector<Case> cases = {
        {form->MIOeffnen, {report}, report},
        {form->MIOeffnen, {random}, random},
        {form->MIOeffnen, {cutField}, cutField},
        {form->MIOeffnen, {folder}, folder},
        {form->MIEZNECOpen, {field}, field},
        {form->MIEZNECOpen, {random}, random},
        {form->MIEZNECOpen, {kData + "/eznec/truncated.txt"}, kData + "/eznec/truncated.txt"},
        {form->MIEZNECOpen, {good, random}, random},
        {form->MIEZNECOpen, {noPoints, folder}, folder},
        {form->MIEZNECOpen, {geoDir + "/gut.txt"}, geoDir + "/Antenne.txt"},
        {form->MIEZNECOpen, {dir + "/fehlt.txt"}, dir + "/fehlt.txt"},
        {form->MIEZNECOpen, {textInNumber[0]}, textInNumber[0], ", Zeile 8: " + fieldLine + "„1.0D+00“"},
        {form->MIEZNECOpen, {textInNumber[1]}, textInNumber[1], ", Zeile 8: " + fieldLine + "„0x1p3“"},
        {form->MIEZNECOpen, {good, textInNumber[2]}, textInNumber[2], ", Zeile 10: " + fieldLine + "„3.0E+00x“"},
        {form->MI4nec2open, {cutReport}, cutReport, ": Die Datei endet, bevor die magnetischen "
         "Feldstärken so viele Zeilen haben wie die elektrischen; die Datei ist unvollständig"},
        {form->MIEZNECOpen, {good, feet}, feet, ", Zeile 7: Die Spaltenüberschrift „X (ft)    Y (ft)"},
        {form->MIEZNECOpen, {header[1]}, header[1], ", Zeile 7: Die Spaltenüberschrift „X (m)     Y (m)"},
        {form->MIEZNECOpen, {good, header[2]}, header[2], ", Zeile 8: Die erste Datenzeile unter der "
         "Spaltenüberschrift „X (m)     Y (m)     Z (m)       Ex           Ey           Ez           E total“ "
         "enthält 6 Zahlen"},
        {form->MIEZNECOpen, {header[3]}, header[3], ", Zeile 3: Hier wird die Leistung erwartet (z. B. "
         "„Power = 100 watts“), doch „1e309“ liegt außerhalb des Zahlenbereichs"},
        {form->MI4nec2open, {fineGrid}, fineGrid, fineSays},
        {form->MINecWinOpen, {fineGrid}, fineGrid, fineSays},
        {form->MI4nec2open, {field}, field},
        {form->MI4nec2open, {random}, random},
        {form->MI4nec2open, {kData + "/4nec2/truncated.out"}, kData + "/4nec2/truncated.out"},
        {form->MI4nec2open, {folder}, folder},
        {form->MIMMANAOpen, {field}, field},
        {form->MIMMANAOpen, {random}, random},
        {form->MIMMANAOpen, {kData + "/mmana/truncated.txt"}, kData + "/mmana/truncated.txt"},
        {form->MIMMANAOpen, {kData + "/mmana/one_line.txt", folder}, folder},
        {form->MINecWinOpen, {field}, field},
        {form->MINecWinOpen, {random}, random},
        {form->MINecWinOpen, {folder}, folder},
        {form->MINecWinOpen, {sphere}, sphere, ": Die Feldstärken der Datei sind auf einer Kugel angefordert"},
        {form->MI4nec2open, {kData + "/4nec2/e_and_h.out", sphere}, sphere, ": Die Feldstärken der Datei sind auf einer Kugel angefordert"},
        {form->MINecWinOpen, {nanPower}, nanPower, ", Zeile 101: Die Simulation hat für die Eingangsleistung keine "
         "Zahl berechnet („-NAN“); das Modell sollte geprüft werden"},
        {form->MI4nec2open, {nanPower}, nanPower, ", Zeile 101: Die Simulation hat für die Eingangsleistung keine "
         "Zahl berechnet („-NAN“)"},
        {form->MINecWinOpen, {lostPower}, lostPower, ": Zu den Feldstärken bei 21,2 MHz fehlt die Zeile mit „INPUT POWER“"},
        {form->MI4nec2open, {lostPower}, lostPower, ": Zu den Feldstärken bei 21,2 MHz fehlt die Zeile mit „INPUT POWER“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Caption() + " " + c.files.front());
        presenter->fileAnswers.push_back(Chosen(c.files));
        presenter->boxes.clear();
        gui::InvokeHandler(form, [&] { c.item->Click(); });
        ASSERT_EQ(presenter->boxes.size(), 1u);
        EXPECT_NE(presenter->boxes[0].text.find(c.named + c.says), std::string::npos)
            << presenter->boxes[0].text;
        EXPECT_TRUE(Take() == before);
        EXPECT_EQ(PointCount(), 20172);
        EXPECT_EQ(FormMessExport->nof(), 2);
        EXPECT_EQ(form->CBPlanes->Text(), before.plane);
        EXPECT_EQ(SaveTarget, before.saveTarget);
    }
    EXPECT_FALSE(gui::TBusyScope::Active());

    // The viewer goes on working: a good file with a folder beside it is read, the folder
    // logged with no points.
    presenter->fileAnswers.push_back(Chosen({folder, good}));
    presenter->boxes.clear();
    gui::InvokeHandler(form, [&] { form->MIEZNECOpen->Click(); });
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    EXPECT_EQ(PointCount(), 9);
    EXPECT_TRUE(FieldShown);
    EXPECT_EQ(FormMessExport->nof(), 0);
    EXPECT_EQ(SaveTarget, "");
    const std::string log = FormProgInfo->MeInfo->Lines()->Text();
    EXPECT_NE(log.find("neu: 0    gesamt: 0 "), std::string::npos) << log;
    EXPECT_NE(log.find("neu: 9    gesamt: 9 "), std::string::npos) << log;
}

// A file the readers take but the map cannot show (coordinates far beyond any screen, no plane
// in the plane list's heights, a plane whose picture would exceed 8192 x 8192 pixels or whose
// grid step is below 5 cm, strengths beyond any number at 1000 W, an overlay point that cannot
// be drawn, no file power) is refused with one box that names it before the field shown is
// replaced, and nothing comes up at a later redraw. A display power beyond 1000 W is brought
// into range.
TEST_F(WrongFileTest, FilesTheMapCannotShowKeepTheFieldShown) {
    StartUp();
    // Field files of the example, changed in the viewer and saved.
    const auto savedChanged = [&](const std::string& name, const std::function<void()>& change) {
        presenter->fileAnswers.push_back(Chosen({kSamples + "Beispiel.fdr"}));
        form->MIOeffnen->Click();
        change();
        PointSetChanged();
        form->SaveFDRDatei(dir + "/" + name);
        return dir + "/" + name;
    };
    const std::string huge = savedChanged("riesig.fdr", [] {
        for (DoubleArray* a : {&tx, &ty})
            for (double& v : a->vec()) v *= 1e306;
    });
    const std::string noPower = savedChanged("leistung0.fdr", [] { Power = 0; });
    const std::string farAntenna = savedChanged("antenne.fdr", [] { Antenne->x.vec()[1] = 1e308; });
    const std::string loudShow = savedChanged("anzeige.fdr", [] { PowerShow = 1e308; });
    const std::string high = savedChanged("hoch.fdr", [] {
        for (double& z : tz.vec()) z += 1000;  // above every plane window
    });
    std::string fineHeight;  // the plane whose first point moves 1/64 m beside its smallest x
    const std::string fine = savedChanged("fein.fdr", [&] {
        double least = tx[0];
        for (int i = 0; i < PointCount(); ++i)
            if (tz[i] == tz[0]) least = std::min(least, tx[i]);
        tx.vec()[0] = least - 0.015625;
        fineHeight = rtl::Format("%2.1f", tz[0]);
    });
    const std::string tinyPower = savedChanged("winzig.fdr", [] {
        Power = 1e-300;  // 1e160 V/m would be 3e311 V/m at 1000 W
        tE.vec()[0] = 1e160;
    });
    ShowExample();
    // Drawn again as after each refusal below (the read-out follows the mouse, which is away).
    form->UpdatePicture(nullptr);
    form->ButZeigenClick(nullptr);
    const State before = Take();

    const std::string far = dir + "/weit.txt";  // 100 km beside a grid of 0,5 m
    WriteEznecWithPointAt(far, "1.5", "100000");
    const std::string good = dir + "/gut.txt", farAbove = dir + "/weit2.txt";
    WriteEznec(good);
    WriteEznecWithPointAt(farAbove, "2.0", "100000");
    const std::string below = dir + "/unten.txt";  // H 25 m below a free-space antenna
    WriteMagneticEznecAt(below, "-25");
    const std::string geoDir = dir + "/geo";
    std::filesystem::create_directory(geoDir);
    WriteEznec(geoDir + "/gut.txt");
    WriteBytes(geoDir + "/Boden.txt", "1;0;0;0\r\n1;1e308;0;0\r\n");
    const std::string outside = "liegt weiter als 1000 km vom Ursprung";
    const std::string tooLarge = "Die Ebene des E-Felds in %s m Höhe kann nicht dargestellt "
                                 "werden: ihr Bild hätte 200002 x 3 Punkte";
    struct Case {
        gui::TMenuItem* item;
        std::vector<std::string> files;
        std::string named, says;
    };
    const Case cases[] = {
        {form->MIOeffnen, {huge}, huge, ": Der Feldpunkt x = -1E307 m, y = -1E307 m " + outside +
         "; das Feld kann nicht dargestellt werden"},
        {form->MIOeffnen, {noPower}, noPower, ": Die Datei ist unvollständig oder keine Feldor-Felddatei"},
        // Each field type's own window is named.
        {form->MIOeffnen, {high}, high, ": Das Feld hat keine Ebene, die dargestellt werden "
         "kann: keiner seiner Punkte des E-Felds liegt in einer Höhe von -49 m bis 60 m, keiner "
         "des H-Felds in einer Höhe von -20 m bis 60 m"},
        {form->MIEZNECOpen, {below}, below, ": Das Feld hat keine Ebene, die dargestellt werden "
         "kann: keiner seiner Punkte des H-Felds liegt in einer Höhe von -20 m bis 60 m"},
        {form->MIOeffnen, {tinyPower}, tinyPower, ": Die Feldstärken des Feldes (bis 1E160 V/m) "
         "können nicht dargestellt werden: sie wären bei der Darstellung unendlich groß"},
        {form->MIOeffnen, {farAntenna}, farAntenna, ": Der Punkt x = 1E308 m, y = 0 m " + outside},
        {form->MIEZNECOpen, {far}, far, ": " + rtl::Format(tooLarge, "1,5")},
        {form->MIOeffnen, {fine}, fine, ": Die Rasterweite der Ebene des E-Felds in " + fineHeight +
         " m Höhe (0,015625 m) ist nicht größer als 0,05 m; die Ebene kann nicht dargestellt werden"},
        // Of two files only the one whose plane cannot be shown is named.
        {form->MIEZNECOpen, {good, farAbove}, "Datei " + farAbove, ": " + rtl::Format(tooLarge, "2,0")},
        {form->MIEZNECOpen, {geoDir + "/gut.txt"}, geoDir + "/Boden.txt",
         ", Zeile 2: Der Punkt x = 1E308 m, y = 0 m " + outside + " und kann nicht gezeichnet werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.back() + c.says);
        presenter->fileAnswers.push_back(Chosen(c.files));
        presenter->boxes.clear();
        gui::InvokeHandler(form, [&] { c.item->Click(); });
        ASSERT_EQ(presenter->boxes.size(), 1u);
        EXPECT_EQ(presenter->boxes[0].type, gui::TMsgDlgType::mtError);
        EXPECT_NE(presenter->boxes[0].text.find(c.named + c.says), std::string::npos)
            << presenter->boxes[0].text;
        EXPECT_TRUE(Take() == before);
        EXPECT_EQ(SaveTarget, kSamples + "Beispiel.fdr");
        // Drawn again, map and overlay, without a box.
        form->UpdatePicture(nullptr);
        form->ButZeigenClick(nullptr);
        EXPECT_TRUE(presenter->boxes.size() == 1u);
        EXPECT_TRUE(Take() == before);
    }

    // A display power of 1e308 W is shown at 1000 W, as a typed one would be.
    presenter->fileAnswers.push_back(Chosen({loudShow}));
    presenter->boxes.clear();
    gui::InvokeHandler(form, [&] { form->MIOeffnen->Click(); });
    form->UpdatePicture(nullptr);
    form->ButZeigenClick(nullptr);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->boxes[0].text;
    EXPECT_EQ(PowerShow, 1000);
    EXPECT_EQ(form->EditPWRShow->Text(), "1000 W");
    EXPECT_EQ(SaveTarget, loudShow);
    EXPECT_TRUE(FieldShown);
}

// The names of files that give no field point, a folder among them, in one box.
TEST_F(WrongFileTest, FolderIsNamedAsAFileWithoutPoints) {
    StartUp();
    const std::string folder = dir + "/Ordner";
    std::filesystem::create_directory(folder);
    const std::string noPoints = kData + "/eznec/no_column_title.txt";
    struct Case {
        std::vector<std::string> files;
        std::string text;
    } cases[] = {
        {{folder}, "Datei " + folder + ": In der Datei wurden keine Feldpunkte gefunden."},
        {{noPoints, folder},
         "In den Dateien " + noPoints + ", " + folder + " wurden keine Feldpunkte gefunden."},
    };
    for (const Case& c : cases) {
        presenter->fileAnswers.push_back(Chosen(c.files));
        presenter->boxes.clear();
        gui::InvokeHandler(form, [&] { form->MIEZNECOpen->Click(); });
        ASSERT_EQ(presenter->boxes.size(), 1u);
        EXPECT_EQ(presenter->boxes[0].text, c.text);
        EXPECT_EQ(form->CBPlanes->Text(), "-keine-");
    }
}

// "&Öffnen" shows its own title over the field-file filter, whatever import came before, and
// proposes the field file shown, never a near-field file.
TEST_F(WrongFileTest, OpenDialogHasItsOwnTitleAndProposesNoReport) {
    StartUp();
    const std::string good = dir + "/gut.txt";
    WriteEznec(good);
    for (gui::TMenuItem* import : {form->MI4nec2open, form->MIEZNECOpen}) {
        presenter->fileAnswers.push_back(Chosen({import == form->MIEZNECOpen ? good
                                                 : kData + "/4nec2/e_and_h.out"}));
        import->Click();
        ASSERT_TRUE(FieldShown);
        form->MIOeffnen->Click();  // cancelled
        const gui::FileDialogRequest& d = presenter->fileDialogs.back();
        EXPECT_EQ(d.title, "Feldor-Datei öffnen");
        EXPECT_EQ(d.filter, "Alle Dateien (*.*)|*.*|FELDOR - Datei (*.fdr)|*.fdr");
        EXPECT_EQ(d.filterIndex, 2);
        EXPECT_EQ(d.fileName, "");
    }
    presenter->fileAnswers.push_back(Chosen({kSamples + "Beispiel.fdr"}));
    form->MIOeffnen->Click();
    ASSERT_EQ(PointCount(), 20172);
    form->MIOeffnen->Click();
    EXPECT_EQ(presenter->fileDialogs.back().fileName, kSamples + "Beispiel.fdr");
    EXPECT_EQ(presenter->fileDialogs.back().title, "Feldor-Datei öffnen");

    // The imports keep their own titles after it.
    form->MIMMANAOpen->Click();
    EXPECT_EQ(presenter->fileDialogs.back().title, "MMANA Nahfeld-Ausgabedatei laden");
}
