// Main window: the reset, the script-window log and the import commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/DateTimeLib.h"
#include "foundation/DebugLib.h"
#include "platform/rtl/SysUtils.h"
#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"
#include "viewer/MessExport.h"
#include "viewer/ProgInfo.h"

using namespace FeldorU;

namespace {

void ClearImage(gui::TImage* image) {
    gdi::TBitmap* bmp = image->Picture()->Bitmap();
    gdi::TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(gdi::clWhite);
    c->Brush()->SetStyle(gdi::bsSolid);
    c->FillRect(gdi::Rect(0, 0, bmp->Width(), bmp->Height()));
    image->Invalidate();
}

// The files of an import that gave no field point, named as the readers' errors name a file.
std::string NoPointsText(const std::vector<std::string>& Files) {
    if (Files.size() == 1)
        return rtl::Format("Datei %s: In der Datei wurden keine Feldpunkte gefunden", Files[0]);
    std::string names;
    for (const std::string& f : Files) names += (names.empty() ? "" : ", ") + f;
    return rtl::Format("In den Dateien %s wurden keine Feldpunkte gefunden", names);
}

// The files that gave the points of a fault that keeps a field from being shown (all files
// read for a fault of the field as a whole); Starts holds each file's first point.
std::vector<std::string> FilesOfFault(const FieldFault& Fault,
                                      const std::vector<std::pair<int, std::string>>& Starts) {
    std::vector<std::string> files;
    for (std::size_t f = 0; f < Starts.size(); ++f) {
        const int begin = Starts[f].first;
        const int end = f + 1 < Starts.size() ? Starts[f + 1].first : INT32_MAX;
        bool concerned = Fault.Points.empty();
        for (const std::int32_t p : Fault.Points) concerned = concerned || (begin <= p && p < end);
        if (concerned && begin < end) files.push_back(Starts[f].second);
    }
    return files;
}

// The overlay labels' colour while no geometry is loaded.
constexpr gdi::TColor kNoGeometryColor = 0x7E82FE;

// The antenna and ground geometry of an import's folder, read before the field shown is
// replaced: the viewer's geometry and its labels are as before when the read fails.
struct NewGeometry {
    std::unique_ptr<TAntPoints> antenne, boden;
    gdi::TColor antenneColor = kNoGeometryColor, bodenColor = kNoGeometryColor;

    // Into the viewer after its reset.
    void PutInPlace(TFormFeldor& form) {
        Antenne = std::move(antenne);
        Boden = std::move(boden);
        form.laAntenne->SetColor(antenneColor);
        form.laBoden->SetColor(bodenColor);
    }
};

NewGeometry ReadGeometryBeside(TFormFeldor& form, const std::string& Dir) {
    std::unique_ptr<TAntPoints> keptAntenne = std::move(Antenne), keptBoden = std::move(Boden);
    const gdi::TColor keptAntenneColor = form.laAntenne->Color();
    const gdi::TColor keptBodenColor = form.laBoden->Color();
    auto restore = [&] {
        Antenne = std::move(keptAntenne);
        Boden = std::move(keptBoden);
        form.laAntenne->SetColor(keptAntenneColor);
        form.laBoden->SetColor(keptBodenColor);
    };
    NewGeometry g;
    Antenne = std::make_unique<TAntPoints>();
    Boden = std::make_unique<TAntPoints>();
    form.laAntenne->SetColor(kNoGeometryColor);
    form.laBoden->SetColor(kNoGeometryColor);
    try {
        form.AntBodenNachLaden(Dir);
    } catch (...) {
        restore();
        throw;
    }
    g.antenne = std::move(Antenne);
    g.boden = std::move(Boden);
    g.antenneColor = form.laAntenne->Color();
    g.bodenColor = form.laBoden->Color();
    restore();
    return g;
}

}  // namespace

void TFormFeldor::addInfo(const std::string& Text) {
    if (FormProgInfo) FormProgInfo->addLine(Text);
}

void TFormFeldor::InitApplication() {
    if (FormProgInfo) FormProgInfo->clear(this);
    ClearFeld2Dim();
    ClearDoubleArray(PlaneList);
    FieldShown = false;
    FieldLoaded = false;
    CurrentPlane = std::make_unique<TSkalarFeld2>();  // no read-out from a plane no longer shown
    Power = 1;
    for (gui::TImage* image : {ImageFeld, ImageOvl, ImagePlay}) ClearImage(image);
    ReadOutAtCursor();  // the read-out goes with the map
    Boden = std::make_unique<TAntPoints>();
    Antenne = std::make_unique<TAntPoints>();
    CBPlanes->Items()->Clear();
    CBPlanes->SetText("-keine-");
    laBoden->SetColor(kNoGeometryColor);
    laAntenne->SetColor(kNoGeometryColor);
    if (FormMessExport) FormMessExport->MessPktClear(this);
    static constexpr BezugsWert rows[8] = {{0, 0, 0},      {1, 0.005, 10},  {3, 0.01, 50},
                                           {5, 0.02, 100}, {10, 0.05, 377}, {25, 0.1, 600},
                                           {50, 0.2, 1000}, {100, 0.5, 2000}};
    for (int k = 1; k <= 7; ++k) BezugsTabelle[k] = rows[k];
    CutPointCount = 20;
    CutSecondClick = false;
    DebugMode = MIDebugMode->Checked();
    CutP1x = 0;
    CutP1y = -5;
    CutP2x = 0;
    CutP2y = 15;
    LoadedFile.clear();
    // "&Speichern" must not write the emptied viewer over the file it came from.
    SaveTarget.clear();
}

void TFormFeldor::MIClearAllClick(rtl::TObject*) { InitApplication(); }

void TFormFeldor::ImportFiles(const char* Title, std::string& Dir, const char* Filter,
                              const char* DefaultExt, bool MultiFile, ReaderMethod Reader) {
    OpenDialog->Title = Title;
    OpenDialog->InitialDir = Dir;
    OpenDialog->Filter = Filter;
    OpenDialog->FilterIndex = 2;
    OpenDialog->DefaultExt = DefaultExt;
    if (MultiFile) OpenDialog->Options = gui::ofAllowMultiSelect;
    // A cancelled dialog leaves the field shown as it is.
    if (!OpenDialog->Execute()) return;
    // The hourglass from the chosen files until the new map is on the screen: over the read, and
    // over the plane lists, impedance planes and map built after it. A box shown here comes
    // after it.
    std::optional<gui::TWaitCursor> wait(std::in_place);

    // The chosen files are read into a field of their own; the field shown stays, untouched,
    // until every file has been read. A folder gives no field points, as a file without data.
    const std::string dir = rtl::ExtractFileDir(OpenDialog->FileName);
    auto field = std::make_unique<FieldPoints>();
    std::vector<std::string> read;
    std::vector<std::pair<int, std::string>> starts;  // each file's first point
    std::string missing;
    auto readFile = [&](const std::string& file) {
        if (rtl::DirectoryExists(file)) {
            read.push_back(file);
        } else if (rtl::FileExists(file)) {
            starts.emplace_back(field->Count(), file);
            (this->*Reader)(file, field.get());
            read.push_back(file);
        } else if (missing.empty()) {
            missing = file;
        }
    };
    if (MultiFile) {
        for (int i = 0; i < OpenDialog->Files()->Count(); ++i) {
            const int before = field->Count();
            readFile(OpenDialog->Files()->Get(i));
            field->Log.push_back(rtl::Format("%6s Uhr - # FeldPunkte neu: %1d    gesamt: %1d ",
                                             NowTimeString(), field->Count() - before,
                                             field->Count()));
        }
    } else {
        readFile(OpenDialog->FileName);
    }
    if (field->Count() == 0) {
        // Files read without an error that gave no field point leave nothing to show.
        if (!read.empty()) throw rtl::Exception(NoPointsText(read));
        wait.reset();
        if (!missing.empty()) msgFileNotFound(missing);
        return;
    }
    NewGeometry geometry = ReadGeometryBeside(*this, dir);
    // A field the map cannot show is refused as a file that cannot be read: the field shown
    // stays.
    const DoubleArray* const values[4] = {&field->tE, &field->tEx, &field->tEy, &field->tEz};
    const FieldFault fault =
        CheckFieldCanBeShown(field->tx, field->ty, field->tz, values, field->Power, false);
    if (!fault.Reason.empty()) {
        const std::vector<std::string> files = FilesOfFault(fault, starts);
        std::string names;
        for (const std::string& f : files) names += (names.empty() ? "" : ", ") + f;
        throw rtl::Exception(rtl::Format("%s %s: %s", files.size() == 1 ? "Datei" : "Dateien",
                                         names, fault.Reason));
    }

    // Everything is read: the new field takes the place of the one shown.
    InitApplication();
    TakeFieldPoints(*field);
    Power = field->Power;
    PowerShow = field->PowerShow;
    for (const std::string& line : field->Log) addInfo(line);
    // The lines a user must see stand last, below every trace line of the import, as the
    // script window shows its end: the readers' notes and the heights no plane list shows.
    std::vector<std::string> notes = std::move(field->Notes);
    std::vector<std::pair<std::string, std::vector<HiddenHeight>>> hidden;
    for (std::size_t f = 0; f < starts.size(); ++f) {
        const int end = f + 1 < starts.size() ? starts[f + 1].first : PointCount();
        hidden.emplace_back(starts[f].second, HeightsOutsideWindows(tz, starts[f].first, end, false));
    }
    if (std::string line = HiddenHeightsLine(hidden); !line.empty()) notes.push_back(std::move(line));
    field.reset();
    geometry.PutInPlace(*this);

    HasEPlanes = FieldPlanes(tz, 1).Length() > 0;
    HasHPlanes = FieldPlanes(tz, 2).Length() > 0;
    gui::Application->ProcessMessages();
    // The heights found are logged before the impedance planes join them; the impedance planes
    // exist before the field type is chosen, so that a selected "Z=E/H" finds them.
    whatLoaded();
    if (!MultiFile || (HasEPlanes && HasHPlanes)) BuildZPlanes();
    HasZPlanes = FieldPlanes(tz, 3).Length() > 0;
    afterLoading();
    DrawArrowInColorScale();
    FieldLoaded = true;
    UpdatePicture(this);
    ImageFeld->Update();  // the new map on the screen before the hourglass goes
    for (const std::string& line : notes) addInfo(line);
    Dir = dir;
    wait.reset();
    ReportUnformedZPlanes(read);
}

void TFormFeldor::MIEZNECOpenClick(rtl::TObject*) {
    ImportFiles("EZNEC Nahfeld-Ausgabedatei laden", EZNECDir,
                "Alle Dateien (*.*)|*.*|EZNEC - NF Ausgabedatei (*.txt)|*.txt", "txt", true,
                &TFormFeldor::LadenFeld2Dim);
}

void TFormFeldor::MI4nec2openClick(rtl::TObject*) {
    ImportFiles("4nec2 Nahfeld-Ausgabedatei laden", Dir4nec2,
                "Alle Dateien (*.*)|*.*|Kommagetrennete Datei (*.csv)|*.csv", "csv", true,
                &TFormFeldor::LadenFeld2Dim4nec2);
}

void TFormFeldor::MIMMANAOpenClick(rtl::TObject*) {
    ImportFiles("MMANA Nahfeld-Ausgabedatei laden", MMANADir,
                "Alle Dateien (*.*)|*.*|TextDateien (*.txt)|*.txt", "txt", true,
                &TFormFeldor::LadenFeld2DimMMAna);
}

void TFormFeldor::MINecWinOpenClick(rtl::TObject*) {
    ImportFiles("NecWin Pro Nahfeld-Ausgabedatei laden", NECWinProDir,
                "Alle Dateien (*.*)|*.*|Nec-Win - Ausgabedatei (*.nou)|*.nou", "txt", false,
                &TFormFeldor::LadenFeld2DimNecWin);
}
