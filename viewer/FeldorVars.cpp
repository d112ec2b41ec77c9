#include "viewer/FeldorVars.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/ArrayLib.h"

namespace FeldorU {

TFormFeldor* FormFeldor = nullptr;
DoubleArray tx, ty, tz, tE, tEx, tEy, tEz;
DoubleArray PlaneList;
std::unique_ptr<TSkalarFeld2> CurrentPlane;
double PlaneHeight = 0;
double CurrentHeight = 0;
bool HasEPlanes = false, HasHPlanes = false, HasZPlanes = false;
bool FieldShown = false;
bool FieldLoaded = false;
double Power = 1;
double PowerShow = 750;
int16_t FeldTyp = 1;
double GrenzwertPS = 0, GrenzwertHSM = 0, BezugsFeld = 0, ArrowPos = 0.8;
double PlaneXMin = 0, PlaneXMax = 0, PlaneYMin = 0, PlaneYMax = 0, PixelPerMeter = 0,
       ScreenScale = 0, ScreenOriginX = 0, ScreenOriginY = 0;
BezugsWert BezugsTabelle[8];
std::unique_ptr<TAntPoints> Antenne = std::make_unique<TAntPoints>();
std::unique_ptr<TAntPoints> Boden = std::make_unique<TAntPoints>();
gdi::TColor ColorOrigin = 0x0054A6, ColorBoden = 0x31637B, ColorMessPkt = 0x00DEFF;
double CutP1x = 0, CutP1y = -5, CutP2x = 0, CutP2y = 15;
int CutPointCount = 20;
bool CutSecondClick = false;
Vektor2Array CutPoints;
bool DebugMode = true;

std::string ProgDir, ProgTitle, ProgVersion, ProgNotice;
std::string EZNECDir, MMANADir, Dir4nec2, NECWinProDir, FeldorDir;
int MessTop = 20, MessLeft = 20, SkriptTop = 30, SkriptLeft = 30, SkriptHeight = 300,
    SkriptWidth = 300;
bool SkriptVisible = true, MesswertVisible = true;
std::string SaveTarget, LoadedFile;
std::string ProgDirOverride;

}  // namespace FeldorU

using namespace FeldorU;

namespace {

// The plane index of FeldorU::tz. Groups are kept in the order their height first occurs;
// `order` lists them by ascending height. Heights that are equal as numbers (0 and -0) share a
// group; points whose height is not a number belong to none (no height range holds them).
struct PlaneIndex {
    std::uint64_t generation = 0;  // of the point set the index was built for
    const double* data = nullptr;  // tz's storage then
    int count = -1;                // tz's length then; -1: not built
    std::vector<double> heights;   // per group: the first height seen
    std::vector<std::vector<std::int32_t>> members;
    std::vector<int> order;
    std::vector<double> sortedHeights;  // heights[order[k]]
    std::unordered_map<std::uint64_t, int> groupOf;
    bool hasNaN = false, hasPlusZero = false, hasMinusZero = false;
    std::array<DoubleArray, 4> planes;  // FieldPlanes(tz, kind) by kind 0..3, when valid
    std::array<bool, 4> planesValid{};

    // The group of height z (not a number), made when new; Sort puts new groups in order.
    int Group(double z, std::uint64_t& lastKey, int& lastGroup) {
        const std::uint64_t key = z == 0 ? 0 : std::bit_cast<std::uint64_t>(z);
        if (key == lastKey && lastGroup >= 0) return lastGroup;
        auto [it, added] = groupOf.try_emplace(key, static_cast<int>(heights.size()));
        if (added) {
            heights.push_back(z);
            members.emplace_back();
        }
        lastKey = key;
        lastGroup = it->second;
        return lastGroup;
    }

    // Takes the groups First.. (made since the last call) into the ascending order: sorted
    // among themselves (with their heights beside them, so the sort reads memory in order),
    // then appended (heights above all others, as the impedance planes come) or merged in.
    void Sort(std::size_t First) {
        if (First >= heights.size()) return;
        std::vector<std::pair<double, int>> added(heights.size() - First);
        for (std::size_t g = First; g < heights.size(); ++g)
            added[g - First] = {heights[g], static_cast<int>(g)};
        const auto below = [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
            return a.first < b.first;
        };
        std::sort(added.begin(), added.end(), below);
        if (order.empty() || sortedHeights.back() < added.front().first) {
            order.reserve(order.size() + added.size());
            sortedHeights.reserve(order.size() + added.size());
            for (const auto& [z, g] : added) {
                order.push_back(g);
                sortedHeights.push_back(z);
            }
            return;
        }
        std::vector<std::pair<double, int>> old(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) old[k] = {sortedHeights[k], order[k]};
        std::vector<std::pair<double, int>> merged(old.size() + added.size());
        std::merge(old.begin(), old.end(), added.begin(), added.end(), merged.begin(), below);
        order.resize(merged.size());
        sortedHeights.resize(merged.size());
        for (std::size_t k = 0; k < merged.size(); ++k) {
            sortedHeights[k] = merged[k].first;
            order[k] = merged[k].second;
        }
    }

    // Takes in the points From..tz's end.
    void Add(int From) {
        HashGroups();
        const double* z = tz.data();
        const int n = tz.Length();
        const std::size_t oldGroups = heights.size();
        std::uint64_t lastKey = 0;
        int lastGroup = -1;
        if (From == 0) {
            // Exact capacities: count first, then fill.
            std::vector<std::int32_t> counts;
            for (int i = 0; i < n; ++i) {
                if (std::isnan(z[i])) continue;
                const std::size_t g = static_cast<std::size_t>(Group(z[i], lastKey, lastGroup));
                if (g >= counts.size()) counts.resize(g + 1, 0);
                ++counts[g];
            }
            for (std::size_t g = 0; g < counts.size(); ++g) members[g].reserve(counts[g]);
            lastGroup = -1;
        }
        for (int i = From; i < n; ++i) {
            const double v = z[i];
            if (std::isnan(v)) {
                hasNaN = true;
                continue;
            }
            if (v == 0) (std::signbit(v) ? hasMinusZero : hasPlusZero) = true;
            members[static_cast<std::size_t>(Group(v, lastKey, lastGroup))].push_back(i);
        }
        Sort(oldGroups);
        data = tz.data();
        count = n;
        planesValid.fill(false);
    }

    // Without the groups' table (built by sorting), made for points appended later.
    void HashGroups() {
        if (groupOf.size() == heights.size()) return;
        groupOf.clear();
        groupOf.reserve(heights.size());
        for (std::size_t g = 0; g < heights.size(); ++g)
            groupOf.emplace(heights[g] == 0 ? 0 : std::bit_cast<std::uint64_t>(heights[g]),
                            static_cast<int>(g));
    }

    // The whole set by sorting its points by height (then index): for sets whose heights change
    // often from point to point (many planes, or points of planes interleaved), where a table
    // lookup per point and a list per height made one by one cost more than the sort.
    void BuildBySorting() {
        const double* z = tz.data();
        const int n = tz.Length();
        std::vector<std::pair<double, std::int32_t>> points;
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double v = z[i];
            if (std::isnan(v)) {
                hasNaN = true;
                continue;
            }
            if (v == 0) (std::signbit(v) ? hasMinusZero : hasPlusZero) = true;
            points.emplace_back(v, i);
        }
        std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);
        });
        for (std::size_t b = 0; b < points.size();) {
            std::size_t e = b + 1;
            while (e < points.size() && points[e].first == points[b].first) ++e;
            const int g = static_cast<int>(heights.size());
            heights.push_back(points[b].first);  // the run's first point is the first seen
            std::vector<std::int32_t>& m = members.emplace_back();
            m.reserve(e - b);
            for (std::size_t k = b; k < e; ++k) m.push_back(points[k].second);
            order.push_back(g);
            sortedHeights.push_back(points[b].first);
            b = e;
        }
        data = tz.data();
        count = n;
        planesValid.fill(false);
    }

    void Build() {
        *this = PlaneIndex{};
        // Points of one height mostly come in runs; many runs call for the sort.
        const double* z = tz.data();
        const int n = tz.Length();
        int runs = 0;
        for (int i = 0; i < n && runs <= kRunsForSorting; ++i)
            runs += i == 0 || !(z[i] == z[i - 1] || (std::isnan(z[i]) && std::isnan(z[i - 1])));
        if (runs > kRunsForSorting)
            BuildBySorting();
        else
            Add(0);
    }
    static constexpr int kRunsForSorting = 4096;
};

std::uint64_t pointSetGeneration = 1;
PlaneIndex planeIndex;

PlaneIndex& CurrentIndex() {
    PlaneIndex& x = planeIndex;
    if (x.count != tz.Length() || x.data != tz.data() || x.generation != pointSetGeneration) {
        x.Build();
        x.generation = pointSetGeneration;
    }
    return x;
}

void ApplyKind(DoubleArray& h, int Kind) {
    switch (Kind) {
        case 1:
            RemoveOutside(h, EWindowLo, EWindowHi);
            break;
        case 2:
            RemoveOutside(h, HWindowLo, HWindowHi);
            ArraySubConst(h, HOffset);
            break;
        case 3:
            RemoveOutside(h, ZWindowLo, ZWindowHi);
            ArraySubConst(h, ZOffset);
            break;
        default:
            break;
    }
}

}  // namespace

void PointSetChanged() {
    ++pointSetGeneration;
    planeIndex = PlaneIndex{};
}

void PointSetAppended(int OldCount) {
    PlaneIndex& x = planeIndex;
    if (x.count == OldCount && x.generation == pointSetGeneration && OldCount <= tz.Length())
        x.Add(OldCount);
}

std::span<const std::int32_t> PointsInHeightRange(double Lo, double Hi,
                                                  std::vector<std::int32_t>& Scratch) {
    if (!(Lo <= Hi)) return {};
    const PlaneIndex& x = CurrentIndex();
    const auto first = std::lower_bound(x.sortedHeights.begin(), x.sortedHeights.end(), Lo);
    const auto last = std::upper_bound(first, x.sortedHeights.end(), Hi);
    const std::size_t k0 = static_cast<std::size_t>(first - x.sortedHeights.begin());
    const std::size_t k1 = static_cast<std::size_t>(last - x.sortedHeights.begin());
    if (k1 == k0) return {};
    if (k1 == k0 + 1) return x.members[static_cast<std::size_t>(x.order[k0])];
    // Several heights within the range: their points in the order of the arrays.
    Scratch.clear();
    for (std::size_t k = k0; k < k1; ++k) {
        const auto& m = x.members[static_cast<std::size_t>(x.order[k])];
        const std::size_t mid = Scratch.size();
        Scratch.insert(Scratch.end(), m.begin(), m.end());
        std::inplace_merge(Scratch.begin(), Scratch.begin() + static_cast<std::ptrdiff_t>(mid),
                           Scratch.end());
    }
    return Scratch;
}

std::span<const std::int32_t> PointsOfPlane(double Height, std::vector<std::int32_t>& Scratch) {
    return PointsInHeightRange(Height - PlaneTolerance, Height + PlaneTolerance, Scratch);
}

void ClearFeld2Dim() {
    for (DoubleArray* a : {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz}) {
        ClearDoubleArray(*a);
        std::vector<double>().swap(a->vec());
    }
    PointSetChanged();
}

void TakeFieldPoints(FieldPoints& From) {
    DoubleArray* to[7] = {&tx, &ty, &tz, &tE, &tEx, &tEy, &tEz};
    DoubleArray* from[7] = {&From.tx, &From.ty, &From.tz, &From.tE, &From.tEx, &From.tEy, &From.tEz};
    for (int k = 0; k < 7; ++k) {
        to[k]->vec().swap(from[k]->vec());
        std::vector<double>().swap(from[k]->vec());
    }
    PointSetChanged();
}

void AppendFieldPoint(double x, double y, double z, double E, double Ex, double Ey, double Ez) {
    tx.push_back(x);
    ty.push_back(y);
    tz.push_back(z);
    tE.push_back(E);
    tEx.push_back(Ex);
    tEy.push_back(Ey);
    tEz.push_back(Ez);
}

DoubleArray SortedFieldPlanes(const DoubleArray& Heights, int Kind) {
    DoubleArray h = Heights;
    SortDoubles(h);
    RemoveDuplicateDoubles(h, true);
    ApplyKind(h, Kind);
    return h;
}

// Sorting all heights and cutting runs of equal ones leaves each distinct value once, in
// ascending order; without a NaN (placed by the sort) and without both zeros (equal, so the
// sort decides which stays) that is the index's sorted list of heights.
DoubleArray FieldPlanes(const DoubleArray& Heights, int Kind) {
    if (&Heights != &tz) return SortedFieldPlanes(Heights, Kind);
    PlaneIndex& x = CurrentIndex();
    const std::size_t k = Kind >= 1 && Kind <= 3 ? static_cast<std::size_t>(Kind) : 0;
    if (!x.planesValid[k]) {
        if (x.hasNaN || (x.hasPlusZero && x.hasMinusZero)) {
            x.planes[k] = SortedFieldPlanes(tz, Kind);
        } else {
            x.planes[k] = DoubleArray(x.sortedHeights);
            ApplyKind(x.planes[k], Kind);
        }
        x.planesValid[k] = true;
    }
    return x.planes[k];
}
