// Main window: the field file (.fdr) with the point set, the powers, band and mode and the two
// overlay geometries, and its menu commands.
//
// Layout: the seven point arrays tx, ty, tz, tE, tEx, tEy, tEz as DoubleArray blocks; a value
// list of the tagged value stream with Power, PowerShow, the band and the mode item index; the
// ground and then the antenna point list. No header, no version, no checksum; a file with a
// float that is NaN or infinite is refused as damaged.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FileStreamUtilsLib.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/TaggedStream.h"
#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"
#include "viewer/FileErrors.h"
#include "viewer/FileProgress.h"

using namespace FeldorU;

namespace {

constexpr const char* kFilter = "Alle Dateien (*.*)|*.*|FELDOR - Datei (*.fdr)|*.fdr";
constexpr int kFilterIndex = 2;
constexpr const char* kDefaultExt = "fdr";
constexpr const char* kOpenTitle = "Feldor-Datei öffnen";
constexpr const char* kEmptyFieldKept =
    "Das Feld enthält keine Punkte.\r\nDie vorhandene Datei %s wird nicht überschrieben.";

// A load that runs out of data or meets a value of the wrong kind.
constexpr const char* kNoFieldFile = "Die Datei ist unvollständig oder keine Feldor-Felddatei";

DoubleArray* const kPointArrays[7] = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};

void PumpMessages() {
    if (gui::Application) gui::Application->ProcessMessages();
}

// The progress window of one save or load. It is freed when the operation ends, also when it
// ends with an error (freeing removes it whatever the gauge shows).
class Progress {
public:
    Progress(TFormFeldor* owner, const char* caption)
        : form_(std::make_unique<TFormFileProgress>(owner)) {
        form_->SetCaption(caption);
        form_->Show();
        form_->FileGauge->SetProgress(0);
        form_->PaintNow();
    }
    void Gauge(int percent) { form_->FileGauge->SetProgress(percent); }
    // Full gauge, a short pause so that it can be seen, then the window closes.
    void Finish(bool pump) {
        Gauge(100);
        if (pump) PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        form_->Close();
        form_.reset();
    }

private:
    std::unique_ptr<TFormFileProgress> form_;
};

// Whether a stored height lies in Lo..Hi: the field type of that window has planes.
bool HasStoredHeightIn(double Lo, double Hi) {
    for (double z : tz)
        if (Lo <= z && z <= Hi) return true;
    return false;
}

// Whether every value is a number and finite. No value the program stores is NaN or infinite
// (the readers refuse them, a quotient too large gives 1.7e308), so such a value marks a damaged
// or foreign file.
bool AllFinite(const DoubleArray& a) {
    // One pass without an early exit, which lets the compiler compare several values at once.
    bool finite = true;
    for (const double x : a.vec()) finite &= std::fabs(x) <= std::numeric_limits<double>::max();
    return finite;
}

void RefuseUnless(bool sound) {
    if (!sound) throw rtl::EReadError(rtl::msg::ReadError);
}

// Asks for the whole 2 MiB pages inside a block not yet touched to be given as huge pages. A
// load mostly takes fresh memory (in a fresh program, and after the allocator has given the
// last field's memory back to the system), and there the page faults of the first touch, one
// per 4 KiB (costly on a virtual machine), outweigh the read; a huge page takes one fault. The block's ends, which share their 2 MiB with the
// allocator's header or the next block, stay in small pages.
void AdviseHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// Reads one DoubleArray block (the layout of ReadDoubleArray) in pieces, moving the gauge from
// From towards To as they come in and painting it, so that it moves while a large file is read.
// The array's memory is taken once at its full size and written once, piece by piece from the
// file, not zeroed first.
void ReadPointArray(rtl::TStream& file, DoubleArray& a, Progress& progress, int From, int To) {
    constexpr long long kPiece = 8192;  // values per read: 64 KiB, memory the allocator reuses
    std::int32_t high = 0;
    file.ReadBuffer(&high, sizeof high);
    const long long count = static_cast<long long>(high) + 1;
    RefuseUnless(count >= 0 && count * static_cast<long long>(sizeof(double)) <=
                                   file.Size() - file.Position());
    std::vector<double>& v = a.vec();
    v.clear();
    v.reserve(static_cast<std::size_t>(count));
    AdviseHugePages(v.data(), v.capacity() * sizeof(double));
    std::vector<double> piece(static_cast<std::size_t>(std::min(count, kPiece)));
    int shown = From;
    for (long long done = 0; done < count;) {
        const long long n = std::min(kPiece, count - done);
        file.ReadBuffer(piece.data(), n * static_cast<long long>(sizeof(double)));
        v.insert(v.end(), piece.data(), piece.data() + n);
        done += n;
        const int percent = From + static_cast<int>((To - From) * done / count);
        if (percent != shown) {
            shown = percent;
            progress.Gauge(percent);
            PumpMessages();
        }
    }
}

struct LoadedData {
    DoubleArray arrays[7];
    double power = 0;
    double powerShow = 0;
    int band = -1;
    int mode = -1;
    TAntPoints boden;
    TAntPoints antenne;
};

}  // namespace

void TFormFeldor::SaveFDRDatei(const std::string& FileName) {
    // A field without points never replaces a file that exists: it would wipe its data.
    if (PointCount() == 0 && ::access(FileName.c_str(), F_OK) == 0)
        throw rtl::Exception(rtl::Format(kEmptyFieldKept, FileName));

    gui::TBusyScope busy;
    // The hourglass over the whole save; the box of a save that fails comes after it.
    gui::TWaitCursor wait;
    Progress progress(this, "Datei wird gespeichert....");
    PumpMessages();

    rtl::TReplacingFileStream file(FileName);
    for (int k = 0; k < 7; ++k) {
        WriteDoubleArray(file, *kPointArrays[k]);
        progress.Gauge((k + 1) * 10);
        PumpMessages();
    }
    {
        rtl::TWriter writer(file);
        writer.WriteListBegin();
        writer.WriteFloat(Power);
        writer.WriteFloat(PowerShow);
        writer.WriteInteger(CBBand->ItemIndex());
        writer.WriteInteger(CBMode->ItemIndex());
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    progress.Gauge(80);
    Boden->SaveToStream(file);
    Antenne->SaveToStream(file);
    file.Commit();
    progress.Finish(true);
    SaveTarget = FileName;
    FeldorDir = rtl::ExtractFilePath(FileName);
}

void TFormFeldor::LoadFDRDatei(const std::string& FileName) {
    // The hourglass from the chosen file until the new map is on the screen, also while what
    // the file dialog covered is painted again; the box of a file that cannot be read is shown
    // after it has gone.
    gui::TWaitCursor wait;
    PumpMessages();
    gui::TBusyScope busy;
    Progress progress(this, "Datei wird geladen....");

    // Everything is read and checked before the viewer takes any of it: a file that is cut
    // short or not a field file leaves the viewer as it was, its field, measuring points and
    // save target included. Only then the viewer is reset and takes the file's data.
    auto data = std::make_unique<LoadedData>();
    try {
        rtl::TFileStream file(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        for (int k = 0; k < 7; ++k) {
            ReadPointArray(file, data->arrays[k], progress, k * 10, (k + 1) * 10);
            RefuseUnless(data->arrays[k].Length() == data->arrays[0].Length());
            RefuseUnless(AllFinite(data->arrays[k]));
            progress.Gauge((k + 1) * 10);
        }
        {
            rtl::TReader reader(file);
            reader.ReadListBegin();
            data->power = static_cast<double>(reader.ReadFloat());
            data->powerShow = static_cast<double>(reader.ReadFloat());
            data->band = reader.ReadInteger();
            data->mode = reader.ReadInteger();
            reader.ReadListEnd();
            reader.FlushBuffer();
            // The powers must be finite and the file power above 0; a display power outside
            // 1 to 1000 W is brought into that range, as a typed one is. A band or mode index
            // the combo does not hold only means no selection.
            RefuseUnless(std::isfinite(data->power) && std::isfinite(data->powerShow) &&
                         data->power > 0);
            data->powerShow = std::clamp(data->powerShow, 1.0, 1000.0);
        }
        progress.Gauge(80);
        for (TAntPoints* points : {&data->boden, &data->antenne}) {
            points->LoadFromStream(file);
            RefuseUnless(AllFinite(points->x) && AllFinite(points->y) && AllFinite(points->z));
        }
        // A field or overlay the map cannot show is refused as well.
        const DoubleArray* const values[4] = {&data->arrays[3], &data->arrays[4],
                                              &data->arrays[5], &data->arrays[6]};
        std::string fault = CheckFieldCanBeShown(data->arrays[0], data->arrays[1],
                                                 data->arrays[2], values, data->power).Reason;
        for (const TAntPoints* points : {&data->boden, &data->antenne})
            for (int i = 0; fault.empty() && i < points->x.Length() && i < points->y.Length(); ++i)
                fault = CheckGeometryPoint(points->x[i], points->y[i]);
        if (!fault.empty()) throw rtl::Exception(fault);
    } catch (rtl::EReadError& e) {
        // The value stream's and the block reader's texts say nothing a user can act on.
        if (e.Message == rtl::msg::ReadError || e.Message == rtl::msg::InvalidPropertyValue)
            e.Message = kNoFieldFile;
        NameFileInError(e, FileName);
        throw;
    } catch (rtl::Exception& e) {
        NameFileInError(e, FileName);
        throw;
    }

    InitApplication();
    for (int k = 0; k < 7; ++k) kPointArrays[k]->vec().swap(data->arrays[k].vec());
    PointSetChanged();
    Power = data->power;
    PowerShow = data->powerShow;
    CBBand->SetItemIndex(data->band);
    CBMode->SetItemIndex(data->mode);
    for (auto [from, to] : {std::pair{&data->boden, Boden.get()},
                            std::pair{&data->antenne, Antenne.get()}}) {
        for (int i = 0; i < from->Names.Length(); ++i) AppendString(to->Names, from->Names[i]);
        AppendDoubleArray(to->x, from->x);
        AppendDoubleArray(to->y, from->y);
        AppendDoubleArray(to->z, from->z);
    }
    data.reset();
    LoadedFile = FileName;
    // The dialogs start in the folder of the last field file actually read or written.
    FeldorDir = rtl::ExtractFilePath(FileName);
    progress.Finish(false);
    constructZPlane();
    PumpMessages();
    if (DebugMode) {
        static constexpr const char* labels[7] = {"x:  ", "y:  ", "z:  ", "E:  ",
                                                  "Ex: ", "Ey: ", "Ez: "};
        for (int k = 0; k < 7; ++k) addInfo(labels[k] + rtl::IntToStr(kPointArrays[k]->High()));
    }
    HasEPlanes = HasStoredHeightIn(EWindowLo, EWindowHi);
    HasHPlanes = HasStoredHeightIn(HWindowLo, HWindowHi);
    HasZPlanes = HasStoredHeightIn(ZWindowLo, ZWindowHi);
    afterLoading();
    DrawColorScale();
    DrawArrowInColorScale();
    FieldLoaded = true;
    if (PointCount() > 0) UpdatePicture(this);  // an empty field has no plane to show
    ImageFeld->Update();  // the new map on the screen before the hourglass goes
    whatLoaded();
    // Last, below the trace lines: the file's heights no plane list shows.
    const std::string hidden =
        HiddenHeightsLine({{FileName, HeightsOutsideWindows(tz, 0, PointCount(), true)}});
    if (!hidden.empty()) addInfo(hidden);
}

void TFormFeldor::MIOeffnenClick(rtl::TObject*) {
    // The dialog is shared with the imports: title and proposed name are this command's own,
    // the proposed name the field file shown (none after an import).
    OpenDialog->Title = kOpenTitle;
    OpenDialog->InitialDir = FeldorDir;
    OpenDialog->Filter = kFilter;
    OpenDialog->FilterIndex = kFilterIndex;
    OpenDialog->DefaultExt = kDefaultExt;
    OpenDialog->FileName = LoadedFile;
    // A cancelled dialog, or a file that cannot be read, leaves the field shown, and its save
    // target, as they are.
    if (!OpenDialog->Execute()) return;
    const std::string fileName = OpenDialog->FileName;
    LoadFDRDatei(fileName);
    SaveTarget = fileName;
}

void TFormFeldor::MISaveClick(rtl::TObject* Sender) {
    if (!SaveTarget.empty())
        SaveFDRDatei(SaveTarget);
    else
        MISaveAsClick(Sender);
}

void TFormFeldor::MISaveAsClick(rtl::TObject*) {
    SaveDialog->InitialDir = FeldorDir;
    SaveDialog->Filter = kFilter;
    SaveDialog->FilterIndex = kFilterIndex;
    SaveDialog->DefaultExt = kDefaultExt;
    SaveDialog->FileName = LoadedFile;
    if (SaveDialog->Execute()) SaveFDRDatei(SaveDialog->FileName);
}
