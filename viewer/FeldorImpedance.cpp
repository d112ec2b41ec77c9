// Main window: the impedance field Z = E/H, stored 200 m above its plane height.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ArrayLib.h"
#include "foundation/DebugLib.h"
#include "foundation/FormatLib.h"
#include "platform/rtl/SysUtils.h"
#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"

using namespace FeldorU;

namespace {

void TracePointCounts(TFormFeldor& form) {
    form.addInfo(rtl::Format("high(tx ): %1d", tx.High()));
    form.addInfo(rtl::Format("high(ty ): %1d", ty.High()));
    form.addInfo(rtl::Format("high(tz ): %1d", tz.High()));
    form.addInfo(rtl::Format("high(tE ): %1d", tE.High()));
    form.addInfo(rtl::Format("high(tEx): %1d", tEx.High()));
    form.addInfo(rtl::Format("high(tEy): %1d", tEy.High()));
    form.addInfo(rtl::Format("high(tEz): %1d", tEz.High()));
}

// Whether a stored height lies in Lo..Hi: the field type of that window has planes.
bool HasStoredHeightIn(double Lo, double Hi) {
    for (double z : tz)
        if (Lo <= z && z <= Hi) return true;
    return false;
}

// The electric heights (ascending) that have a magnetic height (ascending) within Tol, each
// once: one sweep over both, however many distinct heights a field file holds.
DoubleArray HeightsWithPartner(const DoubleArray& E, const DoubleArray& H, double Tol) {
    DoubleArray out;
    const int n = H.Length();
    int j = 0;
    for (const double e : E) {
        while (j < n && e - H[j] > Tol) ++j;
        if (j < n && std::fabs(e - H[j]) <= Tol) AppendDouble(out, e);
    }
    return out;
}

// The heights of the last construction whose planes could not be formed.
std::vector<std::string> unformed;

}  // namespace

namespace FeldorU {

const std::vector<std::string>& UnformedZPlanes() { return unformed; }

void ReportUnformedZPlanes(const std::vector<std::string>& Files) {
    if (unformed.empty()) return;
    std::string text;
    if (!Files.empty()) {
        text = Files.size() == 1 ? "Datei " : "Dateien ";
        for (std::size_t i = 0; i < Files.size(); ++i) text += (i ? ", " : "") + Files[i];
        text += ":\r\n";
    }
    text += unformed.size() == 1 ? "In der Höhe " : "In den Höhen ";
    // A height and its unit stay on one line of the box (a no-break space between them).
    for (std::size_t i = 0; i < unformed.size(); ++i)
        text += (i ? ", " : "") + unformed[i] + "\u00A0m";
    text += " kann das Impedanzfeld Z = E/H nicht gebildet werden: Die Punkte des elektrischen "
            "und des magnetischen Feldes liegen dort nicht auf einem Raster.";
    unformed.clear();
    msgWarning(text);
}

}  // namespace FeldorU

void TFormFeldor::constructZPlane() {
    unformed.clear();
    if (DebugMode) {
        // The heights with both field types serve this trace only.
        const DoubleArray eHeights = FieldPlanes(tz, 1);
        const DoubleArray hHeights = FieldPlanes(tz, 2);
        const DoubleArray zHeights = HeightsWithPartner(eHeights, hHeights, PlaneTolerance);
        addInfo("DebugInfo in TFormFeldor.constructZPlane:");
        addInfo("ZPlanesE: " + DoubleArrayToStr(eHeights, "%6.2f "));
        addInfo("ZPlanesZ: " + DoubleArrayToStr(zHeights, "%6.2f "));
        addInfo("Vor Z Kontruktion:");
        TracePointCounts(*this);
    }

    const DoubleArray heights = PlaneList;
    // Room for the planes that will be built (those whose magnetic plane has as many points),
    // so that the arrays grow once.
    {
        const int n = tE.Length();
        std::vector<std::int32_t> scratch;
        const auto count = [n, &scratch](double h) {
            const auto m = PointsOfPlane(h, scratch);
            return std::lower_bound(m.begin(), m.end(), n) - m.begin();
        };
        std::size_t extra = 0;
        for (double h : heights) {
            const auto e = count(h);
            if (e == count(h + HOffset)) extra += static_cast<std::size_t>(e);
        }
        if (extra > 0)
            for (DoubleArray* a : {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz})
                a->vec().reserve(a->vec().size() + extra);
        PointSetAppended(tz.Length());  // the same points, moved: the index stays
    }
    // A height whose electric and magnetic planes have as many points: the quotients straight
    // from the point arrays through the plane index, with the trace lines and the plane height
    // the plane loads would leave. False (nothing done) for any other height.
    const auto appendMatching = [this](double h) {
        const int n = tE.Length();
        if (tx.Length() != n || ty.Length() != n || tz.Length() != n || tEx.Length() != n ||
            tEy.Length() != n || tEz.Length() != n)
            return false;
        std::vector<std::int32_t> scratchE, scratchH;
        auto ie = PointsOfPlane(h, scratchE);
        auto ih = PointsOfPlane(h + HOffset, scratchH);
        ie = ie.first(static_cast<std::size_t>(std::lower_bound(ie.begin(), ie.end(), n) - ie.begin()));
        ih = ih.first(static_cast<std::size_t>(std::lower_bound(ih.begin(), ih.end(), n) - ih.begin()));
        if (ie.size() != ih.size()) return false;
        const int m = static_cast<int>(ie.size());
        const auto tracePair = [this, h, m] {
            TraceLoadedPlane(*this, h, m);
            TraceLoadedPlane(*this, h + HOffset, m);
        };
        if (DebugMode) {
            tracePair();
            addInfo(rtl::Format("EPlane.x    : %1d", m - 1));
            addInfo(rtl::Format("EPlane.y    : %1d", m - 1));
            addInfo(rtl::Format("EPlane.Feld : %1d", m - 1));
            addInfo(rtl::Format("newZPlane   : %1d", m - 1));
            for (int c = 1; c <= 3; ++c) tracePair();
        }
        PlaneHeight = h + HOffset;
        // The new points first in arrays of their own (ADvd's quotient), then appended.
        DoubleArray add[7];
        for (DoubleArray& a : add) a.vec().resize(ie.size());
        const double* src[4] = {tE.data(), tEx.data(), tEy.data(), tEz.data()};
        const double zNew = h + ZOffset;
        for (int k = 0; k < m; ++k) {
            const std::int32_t e = ie[static_cast<std::size_t>(k)];
            const std::int32_t g = ih[static_cast<std::size_t>(k)];
            add[0].data()[k] = tx.data()[e];
            add[1].data()[k] = ty.data()[e];
            add[2].data()[k] = zNew;
            for (int c = 0; c < 4; ++c) {
                add[3 + c].data()[k] = QuotientOrMax(src[c][e], src[c][g]);
            }
        }
        const int before = tz.Length();
        DoubleArray* const arrays[7] = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
        for (int a = 0; a < 7; ++a) AppendDoubleArray(*arrays[a], add[a]);
        PointSetAppended(before);
        return true;
    };

    for (double h : heights) {
        if (appendMatching(h)) continue;
        auto ePlane = LoadPlane(h, 0);
        auto hPlane = LoadPlane(h + HOffset, 0);
        // Planes of different sample counts cannot be paired point by point: the height is
        // left out as a whole, so that the seven point arrays keep their common length, and
        // named in one box after the construction.
        if (ePlane->Feld.Length() != hPlane->Feld.Length()) {
            unformed.push_back(FormatDouble("%2.1f", h));
            continue;
        }
        DoubleArray newZ;
        FillDoubles(ePlane->Feld.Length(), newZ, h + ZOffset);
        if (DebugMode) {
            addInfo(rtl::Format("EPlane.x    : %1d", ePlane->x.High()));
            addInfo(rtl::Format("EPlane.y    : %1d", ePlane->y.High()));
            addInfo(rtl::Format("EPlane.Feld : %1d", ePlane->Feld.High()));
            addInfo(rtl::Format("newZPlane   : %1d", newZ.High()));
        }
        // Quotients of the magnitude and of the three components.
        DoubleArray z[4];
        ADvd(ePlane->Feld, hPlane->Feld, z[0]);
        for (int c = 1; c <= 3; ++c) {
            auto eComp = LoadPlane(h, c);
            auto hComp = LoadPlane(h + HOffset, c);
            ADvd(eComp->Feld, hComp->Feld, z[c]);
        }
        const int n = ePlane->Feld.Length();
        if (z[0].Length() != n || z[1].Length() != n || z[2].Length() != n ||
            z[3].Length() != n)
            continue;
        const int before = tz.Length();
        AppendDoubleArray(tx, ePlane->x);
        AppendDoubleArray(ty, ePlane->y);
        AppendDoubleArray(tz, newZ);
        AppendDoubleArray(tE, z[0]);
        AppendDoubleArray(tEx, z[1]);
        AppendDoubleArray(tEy, z[2]);
        AppendDoubleArray(tEz, z[3]);
        PointSetAppended(before);  // the index takes in the new plane only
    }

    if (DebugMode) TracePointCounts(*this);
}

void TFormFeldor::BuildZPlanes() {
    // Every E height with an H height, whatever field type is selected; the plane list of the
    // selected type comes back afterwards.
    DoubleArray zHeights = HeightsWithPartner(FieldPlanes(tz, 1), FieldPlanes(tz, 2), PlaneTolerance);
    DoubleArray selected = PlaneList;
    PlaneList = zHeights;
    struct Restore {
        DoubleArray& list;
        DoubleArray& saved;
        ~Restore() { list = std::move(saved); }
    } restore{PlaneList, selected};
    constructZPlane();
    HasZPlanes = HasStoredHeightIn(ZWindowLo, ZWindowHi);
}

void TFormFeldor::MIImpedanzfeldnachbildenClick(rtl::TObject*) {
    unformed.clear();
    if (!HasZPlanes) BuildZPlanes();
    HasZPlanes = HasStoredHeightIn(ZWindowLo, ZWindowHi);
    RGFeldTyp->SetItemIndex(2);
    UpdateFeldChange(this);
    ReportUnformedZPlanes({});
}
