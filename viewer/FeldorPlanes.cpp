// Main window: planes of the point set, the current plane and the plane list.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FormatLib.h"
#include "foundation/MathLib.h"
#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"
#include "foundation/EditAlign.h"

using namespace FeldorU;

namespace {

// The file power in its field: whole watts from 1 W to below 100 kW; below 1 W three
// significant digits, so that a model driven with 1 V (a few mW) does not read as a field
// without power ("0,0102 W", "0,000704 W"); below 0,0001 W and from 100 kW on three
// significant digits with a power of ten ("7,04E-5 W", "1,00E308 W"), so that any power a
// field file may hold fits the field.
std::string FilePowerText(double P) {
    if (!(P > 0 && std::isfinite(P)) || (P >= 1 && P < 99999.5)) return rtl::Format("%2.0f W", P);
    int exponent = static_cast<int>(std::floor(std::log10(P)));
    if (P < 1 && exponent >= -4) {
        int decimals = 2 - exponent;
        // A value that rounds up to the next power of ten (0,009996) keeps three digits there too.
        if (std::round(P * std::pow(10.0, decimals)) >= 1000) --decimals;
        return rtl::Format("%.*f W", decimals, P);
    }
    // The mantissa from the decimal digits, so that a value that rounds up to the next power of
    // ten (9,996E-5) moves into it.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2e", P);  // "7.04e-05"
    const std::string digits = buf;
    const std::size_t e = digits.find_first_of("eE");
    exponent = std::stoi(digits.substr(e + 1));
    std::string mantissa = digits.substr(0, e);
    for (char& c : mantissa)
        if (c == '.' || c == ',') c = rtl::FormatSettings().DecimalSeparator;
    return rtl::Format("%sE%d W", mantissa, exponent);
}

void TraceCounts(TFormFeldor& form, const TSkalarFeld2& plane) {
    form.addInfo(rtl::Format("Result.x    : %1d", plane.x.High()));
    form.addInfo(rtl::Format("Result.y    : %1d", plane.y.High()));
    form.addInfo(rtl::Format("Result.Feld : %1d", plane.Feld.High()));
}

// The values of an array at a list of indices, as an iterator: a vector is filled from it in
// one go, without first setting its elements to zero.
struct Gather {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using pointer = const double*;
    using reference = const double&;
    const std::int32_t* index;
    const double* values;
    reference operator*() const { return values[*index]; }
    Gather& operator++() {
        ++index;
        return *this;
    }
    Gather operator++(int) {
        Gather g = *this;
        ++index;
        return g;
    }
    Gather& operator--() {
        --index;
        return *this;
    }
    Gather& operator-=(difference_type d) {
        index -= d;
        return *this;
    }
    Gather& operator+=(difference_type d) {
        index += d;
        return *this;
    }
    reference operator[](difference_type d) const { return values[index[d]]; }
    friend Gather operator+(Gather g, difference_type d) { return g += d; }
    friend difference_type operator-(const Gather& a, const Gather& b) { return a.index - b.index; }
    friend bool operator==(const Gather& a, const Gather& b) { return a.index == b.index; }
    friend bool operator<(const Gather& a, const Gather& b) { return a.index < b.index; }
};

// The extent of the points at one stored height (or several) and the two smallest distinct x
// and y, as the map takes them.
struct HeightExtent {
    static constexpr double inf = std::numeric_limits<double>::infinity();
    double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
    double xLo = inf, xNext = inf, yLo = inf, yNext = inf;

    static void AddDistinct(double v, double& lo, double& next) {
        if (v < lo) {
            next = lo;
            lo = v;
        } else if (v > lo && v < next) {
            next = v;
        }
    }
    void Add(double x, double y) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        AddDistinct(x, xLo, xNext);
        AddDistinct(y, yLo, yNext);
    }
    void Add(const HeightExtent& o) {
        xMin = std::min(xMin, o.xMin);
        xMax = std::max(xMax, o.xMax);
        yMin = std::min(yMin, o.yMin);
        yMax = std::max(yMax, o.yMax);
        for (double v : {o.xLo, o.xNext}) AddDistinct(v, xLo, xNext);
        for (double v : {o.yLo, o.yNext}) AddDistinct(v, yLo, yNext);
    }
};

// Heights entering at the back and leaving at the front, with the extent of all of them: two
// stacks, the front one holding the extent of each element and all elements above it, so that
// every height is taken in and given up once.
class ExtentWindow {
public:
    // E stays in place while it is in the window.
    void Push(const HeightExtent& e) {
        back_.push_back(&e);
        backAll_.Add(e);
    }
    void Pop() {
        if (front_.empty()) {
            front_.reserve(back_.size());
            while (!back_.empty()) {
                HeightExtent e = *back_.back();
                back_.pop_back();
                if (!front_.empty()) e.Add(front_.back());
                front_.push_back(e);
            }
            backAll_ = HeightExtent();
        }
        if (!front_.empty()) front_.pop_back();
    }
    HeightExtent All() const {
        HeightExtent e = backAll_;
        if (!front_.empty()) e.Add(front_.back());
        return e;
    }

private:
    std::vector<const HeightExtent*> back_;
    std::vector<HeightExtent> front_;
    HeightExtent backAll_;
};

// The field types' windows of stored heights, their offsets and names.
struct Window {
    double lo, hi, offset;
    const char* name;
};
constexpr Window kWindows[3] = {{EWindowLo, EWindowHi, 0, "E-Felds"},
                                {HWindowLo, HWindowHi, HOffset, "H-Felds"},
                                {ZWindowLo, ZWindowHi, ZOffset, "Impedanzfelds"}};

// The indices of the points whose stored height lies in Lo..Hi.
std::vector<std::int32_t> PointsBetween(const DoubleArray& Z, double Lo, double Hi) {
    std::vector<std::int32_t> points;
    for (int i = 0; i < Z.Length(); ++i)
        if (Lo <= Z[i] && Z[i] <= Hi) points.push_back(i);
    return points;
}

}  // namespace

namespace FeldorU {

std::string CheckGeometryPoint(double X, double Y) {
    if (std::fabs(X) <= MaxCoordinate && std::fabs(Y) <= MaxCoordinate) return "";
    return rtl::Format("Der Punkt x = %s m, y = %s m liegt weiter als 1000 km vom Ursprung und "
                       "kann nicht gezeichnet werden",
                       rtl::FloatToStr(X), rtl::FloatToStr(Y));
}

std::vector<HiddenHeight> HeightsOutsideWindows(const DoubleArray& Z, int Begin, int End,
                                                bool WithImpedance) {
    // The file's distinct stored heights; the points of one height mostly come in a run.
    std::vector<double> heights;
    for (int i = std::max(Begin, 0); i < End && i < Z.Length(); ++i) {
        const double z = Z[i];
        if (std::isfinite(z) && (heights.empty() || heights.back() != z)) heights.push_back(z);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    const auto holds = [&](double h) {  // a height of the file, allowing for the offset's rounding
        const auto it = std::lower_bound(heights.begin(), heights.end(), h - 1e-6);
        return it != heights.end() && *it <= h + 1e-6;
    };
    const int kinds = WithImpedance ? 3 : 2;
    bool hasPlanes[3] = {};  // the points hold planes of this type in its window
    for (const double s : heights)
        if (const int k = FieldKindOfHeight(s); k > 0) hasPlanes[k - 1] = true;
    std::vector<HiddenHeight> hidden;
    for (const double s : heights) {
        if (FieldKindOfHeight(s) != 0) continue;
        // The type at whose height the most other types have points (the reports hold E and
        // H planes at the same heights, a field file its impedance planes too), the first of
        // those on a tie; without such points, a type the points have planes of (a file of one
        // field type), the one whose window lies nearest.
        int best = 0, bestSiblings = -1;
        bool bestHas = false;
        double bestDistance = 0;
        for (int k = 0; k < kinds; ++k) {
            const Window& w = kWindows[k];
            int siblings = 0;
            for (int j = 0; j < kinds; ++j)
                if (j != k && holds(s - w.offset + kWindows[j].offset)) ++siblings;
            const double distance = s < w.lo ? w.lo - s : s - w.hi;
            const bool better =
                siblings != bestSiblings ? siblings > bestSiblings
                : siblings > 0           ? false
                : hasPlanes[k] != bestHas ? hasPlanes[k]
                                          : distance < bestDistance;
            if (better) {
                best = k;
                bestSiblings = siblings;
                bestHas = hasPlanes[k];
                bestDistance = distance;
            }
        }
        hidden.push_back({best + 1, s - kWindows[best].offset});
    }
    std::stable_sort(hidden.begin(), hidden.end(),
                     [](const HiddenHeight& a, const HiddenHeight& b) { return a.Kind < b.Kind; });
    return hidden;
}

double StoredHeightOfListed(long double Typed, double Listed, double Offset) {
    const long double height = std::fabs(Listed - Typed) <= PlaneTolerance ? Typed : Listed;
    return static_cast<double>(height + Offset);
}

std::string HeightWindowText(int Kind) {
    const Window& w = kWindows[std::clamp(Kind, 1, 3) - 1];
    return rtl::Format("%1.0f m bis %1.0f m", w.lo - w.offset, w.hi - w.offset);
}

std::string HiddenHeightsLine(const std::vector<std::pair<std::string, std::vector<HiddenHeight>>>& Files) {
    static constexpr const char* kNames[3] = {"E-Feld", "H-Feld", "Impedanzfeld"};
    static constexpr std::size_t kListed = 8;  // heights named per field type and file
    std::string text;
    for (const auto& [file, hidden] : Files) {
        if (hidden.empty()) continue;
        text += text.empty() ? "" : "; ";
        text += "Datei " + rtl::ExtractFileName(file) + ": ";
        for (std::size_t b = 0; b < hidden.size();) {
            std::size_t e = b;
            while (e < hidden.size() && hidden[e].Kind == hidden[b].Kind) ++e;
            const std::size_t listed = std::min(e - b, kListed);
            std::string heights;
            for (std::size_t i = 0; i < listed; ++i) {
                if (i > 0) heights += i + 1 == listed && e - b == listed ? " und " : ", ";
                heights += FormatDouble("%2.1f", hidden[b + i].Height) + " m";
            }
            if (e - b > listed)
                heights += rtl::Format(" und %d weiteren", static_cast<int>(e - b - listed));
            text += rtl::Format("%s%s in %s %s (Bereich %s)", b == 0 ? "" : ", ",
                                kNames[std::clamp(hidden[b].Kind, 1, 3) - 1], heights,
                                e - b > listed ? "Höhen" : "Höhe", HeightWindowText(hidden[b].Kind));
            b = e;
        }
    }
    if (text.empty()) return "";
    return "Ebenen außerhalb des Höhenbereichs ihres Feldtyps, die nicht dargestellt werden "
           "können: " + text;
}

FieldFault CheckFieldCanBeShown(const DoubleArray& X, const DoubleArray& Y, const DoubleArray& Z,
                                const DoubleArray* const Values[4], double Power,
                                bool WithImpedance) {
    const int n = Z.Length();
    if (n == 0) return {};  // an empty field shows nothing and asks for nothing
    // The extent of each stored height; the points of one height mostly come in a run.
    std::map<double, HeightExtent> heights;
    HeightExtent* run = nullptr;
    double runHeight = 0;
    // A point outside the field types' windows (with the tolerance of a plane at their edge
    // and as much again) belongs to no plane: it is never shown, nor checked.
    const auto inPlanes = [](double z) {
        for (const Window& w : kWindows)
            if (w.lo - 2 * PlaneTolerance <= z && z <= w.hi + 2 * PlaneTolerance) return true;
        return false;
    };
    for (int i = 0; i < n; ++i) {
        const double x = X[i], y = Y[i], z = Z[i];
        if (!inPlanes(z)) continue;
        if (!(std::fabs(x) <= MaxCoordinate && std::fabs(y) <= MaxCoordinate))
            return {rtl::Format("Der Feldpunkt x = %s m, y = %s m liegt weiter als 1000 km vom "
                                "Ursprung; das Feld kann nicht dargestellt werden",
                                rtl::FloatToStr(x), rtl::FloatToStr(y)),
                    {i}};
        if (!run || z != runHeight) {
            run = &heights[z];
            runHeight = z;
        }
        run->Add(x, y);
    }

    // Every plane the plane list shows, as the map loads it: the stored heights within
    // PlaneTolerance of the height the map asks for the listed one (StoredHeightOfListed).
    // Listed heights that load the same height are one plane, checked once. Planes whose ranges
    // overlap (heights off the 0,1 m steps closer than the tolerance) share a window of the
    // ascending heights that slides forward, so each height enters and leaves it once.
    bool anyPlane = false;
    for (const Window& w : kWindows) {
        std::vector<std::pair<double, const HeightExtent*>> near;  // ascending
        for (auto it = heights.lower_bound(w.lo - 2 * PlaneTolerance);
             it != heights.end() && it->first <= w.hi + 2 * PlaneTolerance; ++it)
            near.emplace_back(it->first, &it->second);
        ExtentWindow window;
        std::size_t lo = 0, hi = 0;  // near[lo..hi) is in the window
        double lastLoad = std::numeric_limits<double>::quiet_NaN();
        std::string lastText;
        long double typed = 0;  // the value of lastText
        for (const auto& [stored, extent] : near) {
            if (!(w.lo <= stored && stored <= w.hi)) continue;
            anyPlane = true;
            const double listed = stored - w.offset;  // as the plane list holds it
            const std::string text = FormatDouble("%2.1f", listed);
            if (text != lastText) {
                typed = rtl::StrToFloat(text);
                lastText = text;
            }
            const double load = StoredHeightOfListed(typed, listed, w.offset);
            if (load == lastLoad) continue;
            lastLoad = load;
            const double from = load - PlaneTolerance, to = load + PlaneTolerance;
            const auto below = [](const std::pair<double, const HeightExtent*>& a, double v) {
                return a.first < v;
            };
            const auto atOrBelow = [](double v, const std::pair<double, const HeightExtent*>& a) {
                return v < a.first;
            };
            const std::size_t first = static_cast<std::size_t>(
                std::lower_bound(near.begin(), near.end(), from, below) - near.begin());
            const std::size_t last = static_cast<std::size_t>(
                std::upper_bound(near.begin() + static_cast<std::ptrdiff_t>(first), near.end(), to,
                                 atOrBelow) -
                near.begin());
            if (first < lo || last < hi) {  // not ascending after all: the window anew
                window = ExtentWindow();
                lo = hi = first;
            }
            for (; hi < last; ++hi) window.Push(*near[hi].second);
            for (; lo < first; ++lo) window.Pop();
            const HeightExtent e = window.All();
            if (!(e.xMin <= e.xMax)) continue;
            const std::string plane = rtl::Format("des %s in %s m Höhe", w.name, text);
            try {
                double step = 1;
                if (e.xMin != e.xMax)
                    step = TSkalarFeld2::StepOfSmallest(e.xLo, e.xNext);
                else if (e.yMin != e.yMax)
                    step = TSkalarFeld2::StepOfSmallest(e.yLo, e.yNext);
                CheckMapSize(e.xMin, e.xMax, e.yMin, e.yMax, step, plane);
            } catch (rtl::Exception& err) {
                const std::string grid = "Die Rasterweite der Ebene";
                if (err.Message.starts_with(grid)) err.Message.insert(grid.size(), " " + plane);
                return {err.Message, PointsBetween(Z, from, to)};
            }
        }
    }
    if (!anyPlane) {
        // The window of each field type the points have.
        const std::vector<HiddenHeight> hidden = HeightsOutsideWindows(Z, 0, n, WithImpedance);
        std::string windows;
        bool named[4] = {};
        for (const HiddenHeight& h : hidden) {
            if (named[h.Kind]) continue;
            named[h.Kind] = true;
            windows += rtl::Format("%s%s %s in einer Höhe von %s", windows.empty() ? "" : ", ",
                                   windows.empty() ? "keiner seiner Punkte des" : "keiner des",
                                   kWindows[h.Kind - 1].name, HeightWindowText(h.Kind));
        }
        if (windows.empty()) windows = "keiner seiner Punkte liegt in einer Höhe von " +
                                       HeightWindowText(1);
        else windows.insert(windows.find(" in einer Höhe"), " liegt");
        return {"Das Feld hat keine Ebene, die dargestellt werden kann: " + windows, {}};
    }

    // The electric and magnetic strengths are shown at the display power, at most 1000 W:
    // E * sqrt(1000 W / Power), values above 1e300 left as they are. The largest stays below
    // 1e300, so that percentages of it stay finite too.
    if (Power > 0) {
        double largest = 0;
        bool magnetic = false;
        for (int i = 0; i < n; ++i) {
            if (!(inPlanes(Z[i]) && Z[i] <= HWindowHi + 2 * PlaneTolerance)) continue;
            for (int c = 0; c < 4; ++c) {
                const double v = std::fabs((*Values[c])[i]);
                if (v <= 1e300 && v > largest) {
                    largest = v;
                    magnetic = Z[i] > EWindowHi + 2 * PlaneTolerance;
                }
            }
        }
        if (largest * std::sqrt(1000.0L / Power) > 1e300L)
            return {rtl::Format("Die Feldstärken des Feldes (bis %s %s) können nicht dargestellt "
                                "werden: sie wären bei der Darstellung unendlich groß",
                                rtl::FloatToStr(largest), magnetic ? "A/m" : "V/m"),
                    {}};
    }
    return {};
}

}  // namespace FeldorU

void TraceLoadingPlane(TFormFeldor& Form, double Height) {
    Form.addInfo("LoadPlane: Vor dem Laden");
    TraceCounts(Form, TSkalarFeld2());
    Form.addInfo(rtl::Format("PlaneHeight : %1.0f", Height));
}

void TraceLoadedPlane(TFormFeldor& Form, double Height, int Count) {
    TraceLoadingPlane(Form, Height);
    Form.addInfo("LoadPlane: Nach dem Laden");
    for (const char* name : {"Result.x    : %1d", "Result.y    : %1d", "Result.Feld : %1d"})
        Form.addInfo(rtl::Format(name, Count - 1));
}

std::unique_ptr<TSkalarFeld2> TFormFeldor::LoadPlane(double Height, int Component) {
    auto plane = std::make_unique<TSkalarFeld2>();
    PlaneHeight = Height;
    if (DebugMode) TraceLoadingPlane(*this, Height);
    const DoubleArray* values = nullptr;
    switch (Component) {
        case 0: values = &tE; break;
        case 1: values = &tEx; break;
        case 2: values = &tEy; break;
        case 3: values = &tEz; break;
        default: break;
    }
    // The seven arrays have equal length; the points of the plane's own stored height (within
    // PlaneTolerance, the bounds as double sums, as WithinTolerance takes them) belong to it.
    // The plane index gives them in the order of the arrays.
    const int n = tE.Length();
    if (values && tz.Length() >= n && tx.Length() >= n && ty.Length() >= n &&
        values->Length() >= n) {
        std::vector<std::int32_t> scratch;
        const std::span<const std::int32_t> members =
            PointsOfPlane(Height, scratch);
        const double* px = tx.data();
        const double* py = ty.data();
        const double* v = values->data();
        // Ascending indices: those of points beyond the magnitudes (a longer tz) end the list.
        const std::size_t m = static_cast<std::size_t>(
            std::lower_bound(members.begin(), members.end(), n) - members.begin());
        const std::int32_t* first = members.data();
        if (m > 0 && static_cast<std::size_t>(first[m - 1] - first[0]) == m - 1) {
            // One run of points (ascending, distinct indices): copied as a block.
            const std::size_t at = static_cast<std::size_t>(first[0]);
            plane->x.vec().assign(px + at, px + at + m);
            plane->y.vec().assign(py + at, py + at + m);
            plane->Feld.vec().assign(v + at, v + at + m);
        } else {
            plane->x.vec().assign(Gather{first, px}, Gather{first + m, px});
            plane->y.vec().assign(Gather{first, py}, Gather{first + m, py});
            plane->Feld.vec().assign(Gather{first, v}, Gather{first + m, v});
        }
    } else if (values) {
        for (int i = 0; i <= tE.High(); ++i)
            if (WithinTolerance(tz[i], Height, PlaneTolerance)) plane->Add(tx[i], ty[i], (*values)[i]);
    }
    if (DebugMode) {
        addInfo("LoadPlane: Nach dem Laden");
        TraceCounts(*this, *plane);
    }
    return plane;
}

void TFormFeldor::ShowPlane(double Height) {
    EditPWRin->SetText(FilePowerText(Power));
    CurrentPlane = LoadPlane(Height, RGKomponente->ItemIndex());
    if (FeldTyp == 3 && RGBezug->ItemIndex() >= 0 && RGBezug->ItemIndex() <= 2)
        RGBezug->SetItemIndex(6);
    // The map no longer shows the current plane until it has been rendered.
    const bool render = FieldLoaded || FieldShown;
    FieldShown = false;
    ReadOutAtCursor();  // nothing of the previous plane stays in the read-out
    if (render) FeldShow2();
}

void TFormFeldor::afterLoading() {
    const int old = MaxI(CBPlanes->ItemIndex(), 0);
    // The selected field type without planes gives way to the first type that has some, in the
    // order E, H, Z; selecting it runs the field-type handler, which comes back here.
    const bool has[3] = {HasEPlanes, HasHPlanes, HasZPlanes};
    const int selected = RGFeldTyp->ItemIndex();
    if (selected < 0 || selected > 2 || !has[selected]) {
        int first = 0;
        while (first < 3 && !has[first]) ++first;
        RGFeldTyp->SetItemIndex(first < 3 ? first : 0);
    }
    if (!(HasEPlanes || HasHPlanes || HasZPlanes)) return;

    PlaneList = FieldPlanes(tz, RGFeldTyp->ItemIndex() + 1);
    rtl::TStrings* items = CBPlanes->Items();
    items->BeginUpdate();
    items->Clear();
    for (double h : PlaneList) items->Add(FormatDouble("%2.1f", h));
    items->EndUpdate();
    CBPlanes->SetItemIndex(old < items->Count() ? old : 0);
    if (Boden->Trim() > 0) laBoden->SetColor(0x83E2AB);
    if (Antenne->Trim() > 0) laAntenne->SetColor(0x83E2AB);
    EditPWRShow->SetText(rtl::Format("%2.0f W", PowerShow));
    EditPWRin->SetText(FilePowerText(Power));
    SBPowerShow->SetPosition(static_cast<int>(rtl::Round(PowerShow)));
    UpdateGrenzwerte(this);
}

void TFormFeldor::whatLoaded() {
    DoubleArray heights = FieldPlanes(tz, 0);
    std::string eText, hText;
    for (double h : heights) {
        if (FieldKindOfHeight(h) == 1)
            eText += FormatDouble("%2.1f  ", h);
        else
            hText += FormatDouble("%2.1f  ", h - 100);
    }
    addInfo("what loaded: gefundene Ebenen ");
    addInfo("E-Feld: " + eText);
    addInfo("H-Feld: " + hText);
}
