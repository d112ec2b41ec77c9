// A headless viewer and the program's own entry points for every file it reads, shared by the
// fuzz targets and the regression test of their findings. Each Feed* runs what a user's command
// runs on a file with the given bytes; it returns normally or with an rtl::Exception (what the
// application object would show in its error box), anything else is a fault. A field command
// runs with a field shown: when it refuses the file, that field must still be there (its
// points, the map shown, the plane list, the save target), else FieldLost; when it takes the
// file, the new field must be shown and draw again (map and overlay) without a box.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "tests/support/HeadlessViewer.h"
#include "viewer/FeldorU.h"

namespace fuzzviewer {

enum class Target { Eznec, NecWin, FourNec2, MMana, Geometry, FieldFile, Ini };

struct TargetName {
    Target target;
    const char* name;  // folder of the target's findings under tests/data/fuzz
};
inline constexpr TargetName kTargets[] = {
    {Target::Eznec, "eznec"},       {Target::NecWin, "necwin"},        {Target::FourNec2, "4nec2"},
    {Target::MMana, "mmana"},       {Target::Geometry, "geometry"},    {Target::FieldFile, "fdr"},
    {Target::Ini, "ini"},
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The viewer's start-up windows (see tests/support/HeadlessViewer.h), started with no
// command-line file, with folders for the fed files.
class HeadlessViewer : public ::HeadlessViewer {
public:
    HeadlessViewer() {
        std::filesystem::create_directories(dir + "/in");
        std::filesystem::create_directories(dir + "/geo");
        static char arg0[] = "feldor";
        static char* argv[] = {arg0, nullptr};
        rtl::SetCommandLine(1, argv);
        StartUp();
    }

    TFormFeldor& Form() { return *form; }
    gui::ScriptedPresenter& Presenter() { return *presenter; }
    const std::string& Dir() const { return dir; }
    std::string IniPath() const { return dir + "/Feldor.ini"; }

    // Forgets what the previous run asked and answered.
    void ResetPresenter() {
        presenter->boxAnswers.clear();
        presenter->fileAnswers.clear();
        presenter->boxes.clear();
        presenter->fileDialogs.clear();
        presenter->modalForms.clear();
    }
    // The next file dialog picks path.
    void ChooseFile(const std::string& path) {
        gui::FileDialogResult r;
        r.accepted = true;
        r.files = {path};
        presenter->fileAnswers.push_back(r);
    }
};

// A small EZNEC near-field file: the field the geometry files are imported with.
inline constexpr std::string_view kSmallEznecField =
    "EZNEC near field\n"
    "Frequency = 14 MHz\n"
    "Power = 100 W\n"
    "Electric Field\n"
    "X (m)  Y (m)  Z (m)  Ex  Ey  Ez  E\n"
    "-1.0 0.0 2.0 1.0 0.0 0.0 1.0\n"
    "0.0 0.0 2.0 2.0 0.0 0.0 2.0\n"
    "1.0 0.0 2.0 1.0 0.0 0.0 1.0\n"
    "-1.0 1.0 2.0 1.0 0.0 0.0 1.0\n"
    "0.0 1.0 2.0 3.0 0.0 0.0 3.0\n"
    "1.0 1.0 2.0 1.0 0.0 0.0 1.0\n";

// A refused file lost the field shown, or a file taken cannot be shown.
struct FieldLost : std::logic_error {
    using std::logic_error::logic_error;
};

// What a user sees of the field shown and what "&Speichern" would write.
struct ShownField {
    std::vector<double> points[7];
    int mapWidth = 0, mapHeight = 0;
    std::uint64_t mapHash = 0;
    std::vector<std::string> planes;
    std::string plane, saveTarget;
    bool shown = false;
    bool operator==(const ShownField&) const = default;

    static ShownField Take(HeadlessViewer& v) {
        using namespace FeldorU;
        ShownField s;
        const DoubleArray* arrays[7] = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        for (int k = 0; k < 7; ++k) s.points[k] = arrays[k]->vec();
        gdi::TBitmap* map = v.Form().ImageFeld->Picture()->Bitmap();
        s.mapWidth = map->Width();
        s.mapHeight = map->Height();
        s.mapHash = 14695981039346656037ull;
        const auto add = [&s](std::uint64_t v) { s.mapHash = (s.mapHash ^ v) * 1099511628211ull; };
        const bool rows = map->PixelFormat() == gdi::pf24bit || map->PixelFormat() == gdi::pf32bit;
        const int bytes = (map->PixelFormat() == gdi::pf32bit ? 4 : 3) * s.mapWidth;
        for (int r = 0; r < s.mapHeight; ++r) {
            if (rows) {
                const std::uint8_t* row = map->ScanLine(r);
                for (int b = 0; b < bytes; ++b) add(row[b]);
            } else {
                for (int c = 0; c < s.mapWidth; ++c) add(map->Canvas()->Pixels(c, r));
            }
        }
        rtl::TStrings* items = v.Form().CBPlanes->Items();
        for (int i = 0; i < items->Count(); ++i) s.planes.push_back(items->Get(i));
        s.plane = v.Form().CBPlanes->Text();
        s.saveTarget = SaveTarget;
        s.shown = FieldShown;
        return s;
    }
};

// The field every field command starts from: the small EZNEC field, shown, with a save target.
inline void ShowStartField(HeadlessViewer& v) {
    const std::string file = v.Dir() + "/start.txt";
    WriteFile(file, kSmallEznecField);
    v.ChooseFile(file);
    v.Form().MIEZNECOpenClick(nullptr);
    FeldorU::SaveTarget = v.Dir() + "/gezeigt.fdr";
    v.ResetPresenter();
}

// Whether an antenna point's name, its segment's colour index, is no integer: the overlay then
// ends its drawing there with the conversion error, as the program always has.
inline bool AntennaNameIsNoNumber() {
    for (const std::string& name : FeldorU::Antenne->Names) {
        int index;
        if (!rtl::TryStrToInt(name, index)) return true;
    }
    return false;
}

// Map and overlay of a field taken drawn again: no box, no error (but that of a bad antenna
// name).
inline void CheckRedraw(HeadlessViewer& v) {
    if (FeldorU::PointCount() == 0) return;  // an empty field file: nothing to show
    if (!FeldorU::FieldShown) throw FieldLost("a field was taken but is not shown");
    v.Presenter().boxes.clear();
    try {
        v.Form().UpdatePicture(&v.Form());
        try {
            v.Form().ButZeigenClick(nullptr);
        } catch (const rtl::EConvertError&) {
            if (!AntennaNameIsNoNumber()) throw;
        }
    } catch (const rtl::Exception& e) {
        throw FieldLost(std::string("a field taken fails when drawn again: ") + e.what());
    }
    if (!v.Presenter().boxes.empty())
        throw FieldLost("a field taken gives a box when drawn again: " +
                        v.Presenter().boxes[0].text);
}

// Runs a command that takes a new field or refuses its file, from the start field.
template <class Command>
void TakeOrRefuse(HeadlessViewer& v, Command command) {
    if (!(FeldorU::FieldShown && FeldorU::SaveTarget == v.Dir() + "/gezeigt.fdr"))
        ShowStartField(v);
    const ShownField before = ShownField::Take(v);
    try {
        command();
    } catch (const rtl::Exception&) {
        if (!(ShownField::Take(v) == before))
            throw FieldLost("a refused file lost the field shown");
        throw;
    }
    CheckRedraw(v);
}

// One of the four near-field imports: the menu command with the file chosen in its dialog.
inline void FeedNearField(HeadlessViewer& v, Target t, std::string_view bytes) {
    const std::string file = v.Dir() + "/in/nahfeld.txt";
    WriteFile(file, bytes);
    TFormFeldor& f = v.Form();
    TakeOrRefuse(v, [&] {
        v.ChooseFile(file);
        switch (t) {
            case Target::Eznec: f.MIEZNECOpenClick(nullptr); break;
            case Target::NecWin: f.MINecWinOpenClick(nullptr); break;
            case Target::FourNec2: f.MI4nec2openClick(nullptr); break;
            default: f.MIMMANAOpenClick(nullptr); break;
        }
    });
}

// "Antenne.txt" and "Boden.txt" beside an EZNEC file that is imported, as the import command
// reads them, then the reload command on the same folder and "Zeigen" (the overlay).
inline void FeedGeometry(HeadlessViewer& v, std::string_view bytes) {
    const std::string geo = v.Dir() + "/geo/";
    WriteFile(geo + "Antenne.txt", bytes);
    WriteFile(geo + "Boden.txt", bytes);
    WriteFile(geo + "nahfeld.txt", kSmallEznecField);
    TFormFeldor& f = v.Form();
    try {
        TakeOrRefuse(v, [&] {
            v.ChooseFile(geo + "nahfeld.txt");
            f.MIEZNECOpenClick(nullptr);
        });
    } catch (const rtl::Exception&) {
    }
    // The reload replaces the geometry only (a bad line keeps the points before it): the map
    // and overlay draw as before.
    FeldorU::EZNECDir = geo;
    try {
        f.MINachladenClick(nullptr);
    } catch (const rtl::Exception&) {
        CheckRedraw(v);
        throw;
    }
    CheckRedraw(v);
}

// The field file through "&Öffnen", then "Zeigen" (its antenna and ground overlay).
inline void FeedFieldFile(HeadlessViewer& v, std::string_view bytes) {
    const std::string file = v.Dir() + "/in/feld.fdr";
    WriteFile(file, bytes);
    TakeOrRefuse(v, [&] {
        v.ChooseFile(file);
        v.Form().MIOeffnenClick(nullptr);
    });
}

// The settings file read at start-up, on the windows that exist (building them anew for every
// input made this the slowest target by far): the main window reads it as its FormCreate does,
// and afterAllCreated places and shows the windows by it. A start-up that fails runs once more
// without the file, so that the next input finds the windows as at a normal start.
inline void StartUpOnSettings(HeadlessViewer& v) {
    v.Form().ReadSettings();
    v.Form().afterAllCreated();
    gui::Application->ProcessMessages();
}

inline void FeedIni(HeadlessViewer& v, std::string_view bytes) {
    WriteFile(v.IniPath(), bytes);
    try {
        StartUpOnSettings(v);
    } catch (...) {
        std::filesystem::remove(v.IniPath());
        StartUpOnSettings(v);
        throw;
    }
    std::filesystem::remove(v.IniPath());
}

inline void Feed(HeadlessViewer& v, Target t, std::string_view bytes) {
    v.ResetPresenter();
    switch (t) {
        case Target::Eznec:
        case Target::NecWin:
        case Target::FourNec2:
        case Target::MMana: FeedNearField(v, t, bytes); break;
        case Target::Geometry: FeedGeometry(v, bytes); break;
        case Target::FieldFile: FeedFieldFile(v, bytes); break;
        case Target::Ini: FeedIni(v, bytes); break;
    }
}

}  // namespace fuzzviewer
