// Main window: the colour map of the current plane, and the controls that choose the plane,
// the field component and the field type.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/ColorLib.h"
#include "foundation/DebugLib.h"
#include "foundation/FormatLib.h"
#include "foundation/MathLib.h"
#include "foundation/StrUtilsLib.h"
#include "platform/rtl/SysUtils.h"
#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"
#include "viewer/VectorState.h"

using namespace FeldorU;

namespace {

// Largest bitmap side of a map; larger planes are refused.
constexpr int kMaxMapSide = 8192;

// Two doubles and the masks of their comparisons (all bits set where true), as the compiler's
// vector extension (one SSE2 register each); an operation runs lane by lane with the scalar's
// IEEE rounding.
constexpr int kLanes = 2;
using V2d = double __attribute__((vector_size(16)));
using V2l = std::int64_t __attribute__((vector_size(16)));
using V2i = std::int32_t __attribute__((vector_size(8)));

inline V2d Splat(double v) { return V2d{v, v}; }
inline V2l SplatMask(std::int64_t v) { return V2l{v, v}; }

// P[0..Count-1] (Count <= kLanes), the lanes beyond Count 0.
inline V2d Load(const double* p, int count) {
    if (count < kLanes) return V2d{p[0], 0.0};
    V2d v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A where Mask is set, else B.
inline V2d Select(V2l mask, V2d a, V2d b) {
    return reinterpret_cast<V2d>((reinterpret_cast<V2l>(a) & mask) |
                                 (reinterpret_cast<V2l>(b) & ~mask));
}

// std::nearbyint for 0 <= V < 2^52 without a call: adding and taking away 2^52 rounds to an
// integer in the current rounding mode (to nearest, ties to even), as nearbyint does.
inline V2d RoundEven(V2d v) {
    const V2d shift = Splat(4503599627370496.0);  // 2^52
    return (v + shift) - shift;
}

// Clip01 of X / D for doubles, without the extended-precision round trip: above 1 gives 1,
// below 0 and not a number give 0, anything else (-0 too) stays.
inline V2d ClippedRatio(V2d x, V2d d) {
    V2d q = x / d;
    q = Select(q > Splat(1.0), Splat(1.0), q);
    return Select(q >= Splat(0.0), q, Splat(0.0));
}

// Rescaling of a field strength from the file power to the display power, exactly as
// ScaleFieldStrength does it (E * sqrt(PNew / POld) in extended precision, values above 1e300
// and an unknown file power left alone), with the square root taken once for the whole plane.
class PowerScaling {
public:
    PowerScaling(double pOld, double pNew)
        : active_(pOld > 0), factor_(active_ ? std::sqrt(static_cast<long double>(pNew) / pOld) : 1) {}
    double operator()(double e) const {
        if (!active_ || e > 1e300) return e;
        return static_cast<double>(e * factor_);
    }
    // The same for In[0..N-1] into Out[0..N-1]. The products come first, in a loop of nothing
    // but load, multiply and store (the factor stays on the x87 stack, no spills), then the
    // choice of the values left alone, in a loop of its own.
    void Apply(const double* in, double* out, int n) const {
        if (!active_) {
            std::copy(in, in + n, out);
            return;
        }
        const long double f = factor_;
        int j = 0;
        for (; j + 4 <= n; j += 4) {
            out[j] = static_cast<double>(in[j] * f);
            out[j + 1] = static_cast<double>(in[j + 1] * f);
            out[j + 2] = static_cast<double>(in[j + 2] * f);
            out[j + 3] = static_cast<double>(in[j + 3] * f);
        }
        for (; j < n; ++j) out[j] = static_cast<double>(in[j] * f);
        const V2d large = Splat(1e300);
        for (int j = 0; j + kLanes <= n; j += kLanes) {
            V2d e, scaled;
            std::memcpy(&e, in + j, sizeof e);
            std::memcpy(&scaled, out + j, sizeof scaled);
            scaled = Select(e > large, e, scaled);
            std::memcpy(out + j, &scaled, sizeof scaled);
        }
        for (int j = n - n % kLanes; j < n; ++j) out[j] = in[j] > 1e300 ? in[j] : out[j];
    }

private:
    bool active_;
    long double factor_;
};

// The value behind an item of the reference group: the plane maximum, a limit or a row of the
// fixed reference table for the field type. No value (-99) for anything else.
double ReferenceValue(int item, double planeMax) {
    switch (item) {
        case 0: return planeMax;
        case 1: return GrenzwertPS;
        case 2: return GrenzwertHSM;
        default: break;
    }
    if (item < 3 || item > 9) return NoValue;
    const BezugsWert& row = BezugsTabelle[item - 2];
    switch (FeldTyp) {
        case 1: return row.E;
        case 2: return row.H;
        case 3: return row.Z;
        default: return NoValue;
    }
}

struct Extent {
    double xMin, xMax, yMin, yMax, fMax;
    // The two smallest distinct x (the pair TSkalarFeld2::getSteps starts from); xNext is +inf
    // when there are fewer than two.
    double xLo, xNext;
};

// Of two extremes that compare equal, the one of the earlier sample stays; the lanes of a
// vector do not tell which that was when the two are 0 and -0.
inline bool Ambiguous(double a, double b) { return a == b && std::signbit(a) != std::signbit(b); }

// One sample in order, as std::min / std::max take it, and the two smallest distinct x as
// getSteps takes them.
inline void AddSample(Extent& e, double x, double y, double f) {
    e.xMin = x < e.xMin ? x : e.xMin;
    e.xMax = e.xMax < x ? x : e.xMax;
    e.yMin = y < e.yMin ? y : e.yMin;
    e.yMax = e.yMax < y ? y : e.yMax;
    e.fMax = e.fMax < f ? f : e.fMax;
    if (x < e.xLo) {
        e.xNext = e.xLo;
        e.xLo = x;
    } else if (x > e.xLo && x < e.xNext) {
        e.xNext = x;
    }
}

// The extremes as std::min / std::max over the samples in order: the first of equal values
// stays, values that are not numbers take no part. With SSE2 each lane runs over every second
// sample (minpd / maxpd keep the first operand's order rule); the lanes are then joined in
// sample order, and the rare join that cannot tell 0 from -0 runs the samples again one by one.
[[gnu::noinline]] Extent PlaneExtent(const double* xs, const double* ys, const double* fs, int n) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    Extent e{inf, -inf, inf, -inf, -inf, inf, inf};
    int k = 0;
#if defined(__SSE2__)
    __m128d xMin = _mm_set1_pd(inf), xMax = _mm_set1_pd(-inf), yMin = xMin, yMax = xMax;
    __m128d fMax = xMax, xLo = xMin, xNext = xMin;
    const int pairs = n - n % 2;
    for (; k < pairs; k += 2) {
        const __m128d x = _mm_loadu_pd(xs + k), y = _mm_loadu_pd(ys + k), f = _mm_loadu_pd(fs + k);
        xMin = _mm_min_pd(x, xMin);  // x < xMin ? x : xMin
        xMax = _mm_max_pd(x, xMax);  // xMax < x ? x : xMax
        yMin = _mm_min_pd(y, yMin);
        yMax = _mm_max_pd(y, yMax);
        fMax = _mm_max_pd(f, fMax);
        const __m128d below = _mm_cmplt_pd(x, xLo);
        const __m128d between = _mm_and_pd(_mm_cmplt_pd(xLo, x), _mm_cmplt_pd(x, xNext));
        const __m128d kept = _mm_or_pd(_mm_and_pd(between, x), _mm_andnot_pd(between, xNext));
        xNext = _mm_or_pd(_mm_and_pd(below, xLo), _mm_andnot_pd(below, kept));
        xLo = _mm_min_pd(x, xLo);
    }
    if (pairs > 0) {
        alignas(16) double v[7][2];
        _mm_store_pd(v[0], xMin);
        _mm_store_pd(v[1], xMax);
        _mm_store_pd(v[2], yMin);
        _mm_store_pd(v[3], yMax);
        _mm_store_pd(v[4], fMax);
        _mm_store_pd(v[5], xLo);
        _mm_store_pd(v[6], xNext);
        bool ambiguous = false;
        for (int q = 0; q < 5; ++q) ambiguous = ambiguous || Ambiguous(v[q][0], v[q][1]);
        if (ambiguous) {
            for (int j = 0; j < pairs; ++j) AddSample(e, xs[j], ys[j], fs[j]);
        } else {
            // The lane of the earlier samples first: equal values keep it.
            e.xMin = v[0][1] < v[0][0] ? v[0][1] : v[0][0];
            e.xMax = v[1][0] < v[1][1] ? v[1][1] : v[1][0];
            e.yMin = v[2][1] < v[2][0] ? v[2][1] : v[2][0];
            e.yMax = v[3][0] < v[3][1] ? v[3][1] : v[3][0];
            e.fMax = v[4][0] < v[4][1] ? v[4][1] : v[4][0];
            // The smallest of the lanes' values, then the smallest above it.
            e.xLo = std::min(v[5][0], v[5][1]);
            for (const double c : {v[5][0], v[5][1], v[6][0], v[6][1]})
                if (c > e.xLo && c < e.xNext) e.xNext = c;
        }
    }
#endif
    for (; k < n; ++k) AddSample(e, xs[k], ys[k], fs[k]);
    return e;
}

// The grid step that sets the map's resolution in both directions: the step along x; for a line
// scan along y (one column) the step along y; a single point has no step and is one block.
double MapStep(const TSkalarFeld2& plane, const Extent& extent) {
    const auto varies = [](const DoubleArray& a) {
        for (double v : a)
            if (v != a[0]) return true;
        return false;
    };
    if (varies(plane.x)) return TSkalarFeld2::StepOfSmallest(extent.xLo, extent.xNext);
    if (varies(plane.y)) return plane.getSteps(2);
    return 1;
}

[[noreturn]] void RefuseSize(double spanX, double spanY, const std::string& plane = "") {
    const std::string what = "Die Ebene" + (plane.empty() ? "" : " " + plane);
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || spanX > 1e9 || spanY > 1e9)
        throw rtl::Exception(rtl::Format(
            "%s kann nicht dargestellt werden: ihr Bild hätte mehr als %d x %d Punkte", what,
            kMaxMapSide, kMaxMapSide));
    throw rtl::Exception(rtl::Format(
        "%s kann nicht dargestellt werden: ihr Bild hätte %d x %d Punkte, höchstens "
        "%d x %d sind möglich",
        what, static_cast<int>(rtl::Round(spanX)) + 1, static_cast<int>(rtl::Round(spanY)) + 1,
        kMaxMapSide, kMaxMapSide));
}

// A grid step in tenths of a metre (the steps are rounded to 0,1 m).
long long Tenths(double step) { return std::llround(step * 10); }

// The step along y as TSkalarFeld2::getSteps(2) takes it (the two smallest distinct y, their
// distance rounded to 0,1 m), without its errors: 0 when y does not vary or the step rounds to 0.
double StepAlongY(const double* ys, int n) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo = inf, next = inf;
    for (int k = 0; k < n; ++k) {
        const double y = ys[k];
        if (y < lo) {
            next = lo;
            lo = y;
        } else if (y > lo && y < next) {
            next = y;
        }
    }
    if (!(next < inf)) return 0;
    return static_cast<double>(RoundDigits(1, next - lo));
}

constexpr int kBlock = 256;
static_assert(kBlock % kLanes == 0);

// The pixel of each of N <= kBlock samples (XS, YS) on a map of SpanX x SpanY pixel steps from
// (X0, Y0) at Scale pixels per metre (the nearest pixel, ties to even), and whether the sample
// is on the map at all (a coordinate that is not a number puts it off).
inline void SamplePixels(const double* xs, const double* ys, int n, double x0Value,
                         double y0Value, double scale, double spanX, double spanY,
                         std::int32_t* px, std::int32_t* py, std::int64_t* onMap) {
    const V2d x0 = Splat(x0Value), y0 = Splat(y0Value), scaleV = Splat(scale);
    const V2d maxX = Splat(spanX), maxY = Splat(spanY), zero = Splat(0.0);
    for (int j = 0; j < n; j += kLanes) {
        const int count = std::min(kLanes, n - j);
        const V2d fx = (Load(xs + j, count) - x0) * scaleV;
        const V2d fy = (Load(ys + j, count) - y0) * scaleV;
        V2l in = (fx >= zero) & (fx <= maxX) & (fy >= zero) & (fy <= maxY);
        if (count < kLanes) in &= SplatMask(count) > V2l{0, 1};
        const V2i rx = __builtin_convertvector(Select(in, RoundEven(fx), zero), V2i);
        const V2i ry = __builtin_convertvector(Select(in, RoundEven(fy), zero), V2i);
        std::memcpy(px + j, &rx, sizeof rx);
        std::memcpy(py + j, &ry, sizeof ry);
        std::memcpy(onMap + j, &in, sizeof in);
    }
}

// The map's pixels: W x H from (XMin, YMin) at PPM pixels per metre, SpanX x SpanY steps.
struct MapGeometry {
    int w, h;
    double xMin, yMin, ppm, spanX, spanY;
};

// Pixels that no sample reaches (a grid step that the rounding of the coordinates makes uneven,
// a y step larger than the x step that sets the pixel size) take the colour of their nearest
// sample when one lies within one grid step along x and along y: ReachX pixel columns and
// ReachY pixel rows, the plane's steps in whole pixels. Other pixels keep the white of a new
// bitmap (a gap in the field, the corners of a field that is no rectangle).
// Nearest: by the distance between the pixel and the pixel the sample is drawn on (the later
// sample where several share one); of equally near ones the sample that lies nearer to the
// pixel's centre, then the earlier sample of the plane. Only drawn samples give colours.
// Only the columns within ReachX of a column with a drawn pixel and the rows within ReachY of a
// row with one can be filled; the work and the tables cover these alone (a few samples far
// apart on a large map leave most of it white at no cost). Linear in those pixels: a sweep up
// and one down give each pixel the rows to the nearest drawn pixel of its column on either side;
// of a column's drawn pixels only these two can be the nearest, so each pixel weighs two per
// column within reach.
// Reached marks the pixels a sample is drawn on.
[[gnu::noinline]] void FillUnreachedPixels(const std::vector<std::uint8_t*>& rows,
                                           const std::uint8_t* reached, const MapGeometry& g,
                                           const double* xs, const double* ys, int n,
                                           int reachX, int reachY) {
    const int w = g.w, h = g.h;
    const double xMin = g.xMin, yMin = g.yMin, ppm = g.ppm;
    reachX = std::min(reachX, w - 1);
    reachY = std::min(reachY, h - 1);
    if (reachX <= 0 && reachY <= 0) return;

    alignas(32) std::int32_t px[kBlock];
    alignas(32) std::int32_t py[kBlock];
    alignas(32) std::int64_t onMap[kBlock];
    // Runs Take(k, row, column) for every drawn sample k, in the order of the plane.
    const auto eachDrawn = [&](auto take) {
        for (int k0 = 0; k0 < n; k0 += kBlock) {
            const int m = std::min(n - k0, kBlock);
            SamplePixels(xs + k0, ys + k0, m, xMin, yMin, ppm, g.spanX, g.spanY, px, py, onMap);
            for (int j = 0; j < m; ++j)
                if (onMap[j]) take(k0 + j, h - 1 - py[j], px[j]);
        }
    };

    // The columns and rows a filled pixel can lie in, and their places in the tables (-1: none).
    std::vector<std::uint8_t> columnDrawn(static_cast<std::size_t>(w)), rowDrawn(static_cast<std::size_t>(h));
    for (int r = 0; r < h; ++r) {
        const std::uint8_t* __restrict hit = reached + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        std::uint8_t* __restrict drawn = columnDrawn.data();
        std::uint8_t any = 0;
        for (int c = 0; c < w; ++c) {
            drawn[c] |= hit[c];
            any |= hit[c];
        }
        rowDrawn[static_cast<std::size_t>(r)] = any;
    }
    // Lines within Reach of a line that has a drawn pixel, in ascending order.
    const auto withinReach = [](const std::vector<std::uint8_t>& drawn, int reach,
                                std::vector<int>& list, std::vector<std::int32_t>& place) {
        const int count = static_cast<int>(drawn.size());
        place.assign(drawn.size(), -1);
        int lastDrawn = std::numeric_limits<int>::min() / 2, next = 0;
        for (int i = 0; i < count; ++i) {
            if (next <= i) {
                next = i;
                while (next < count && !drawn[static_cast<std::size_t>(next)]) ++next;
            }
            if (drawn[static_cast<std::size_t>(i)]) lastDrawn = i;
            const bool near = i - lastDrawn <= reach || (next < count && next - i <= reach);
            if (!near) continue;
            place[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(list.size());
            list.push_back(i);
        }
    };
    std::vector<int> columns, rowList;
    std::vector<std::int32_t> columnAt, rowAt;
    withinReach(columnDrawn, reachX, columns, columnAt);
    withinReach(rowDrawn, reachY, rowList, rowAt);
    const std::size_t C = columns.size(), R = rowList.size();
    if (C == 0 || R == 0) return;

    // The tables' lines and their places; where every row and column is in reach (a regular
    // grid with gaps) without looking them up.
    const auto fill = [&]<bool Dense>() {
        const auto Col = [&](std::size_t j) { return Dense ? static_cast<int>(j) : columns[j]; };
        const auto Row = [&](std::size_t k) { return Dense ? static_cast<int>(k) : rowList[k]; };
        const auto ColAt = [&](int c) {
            return Dense ? static_cast<std::int32_t>(c) : columnAt[static_cast<std::size_t>(c)];
        };
        const auto RowAt = [&](int r) {
            return Dense ? static_cast<std::int32_t>(r) : rowAt[static_cast<std::size_t>(r)];
        };
        // The sample drawn on each pixel of the tables, -1 where none, as the drawing placed them.
        std::vector<std::int32_t> ownerOf(C * R, -1);
        eachDrawn([&](int k, int r, int c) {
            ownerOf[static_cast<std::size_t>(RowAt(r)) * C + static_cast<std::size_t>(ColAt(c))] = k;
        });
        const std::int32_t* const owner = ownerOf.data();

        // Rows to the nearest drawn pixel of the column below (down, per pixel) and above (up, per
        // column, for the row at hand); None when it is farther than the reach. Rows left out of the
        // tables hold no drawn pixel.
        const auto none = static_cast<std::uint16_t>(reachY + 1);  // h <= 8192
        const std::size_t W = static_cast<std::size_t>(w);
        std::vector<std::uint16_t> down(C * R);
        for (std::size_t k = R; k-- > 0;) {
            const int r = Row(k);
            const std::uint8_t* __restrict hit = reached + static_cast<std::size_t>(r) * W;
            std::uint16_t* __restrict d = down.data() + k * C;
            if (k + 1 == R) {
                for (std::size_t j = 0; j < C; ++j) d[j] = hit[Col(j)] ? 0 : none;
                continue;
            }
            const int gap = Dense ? 1 : Row(k + 1) - r;
            const std::uint16_t* __restrict next = d + C;
            for (std::size_t j = 0; j < C; ++j) {
                const std::uint16_t further =
                    next[j] < none ? static_cast<std::uint16_t>(std::min<int>(next[j] + gap, none)) : none;
                d[j] = hit[Col(j)] ? 0 : further;
            }
        }
        std::vector<std::uint16_t> up(C, none);
        std::vector<double> centreX(C);
        for (std::size_t j = 0; j < C; ++j) centreX[j] = xMin + static_cast<double>(Col(j)) / ppm;

        int previousRow = -1;
        for (std::size_t k = 0; k < R; ++k) {
            const int r = Row(k);
            const int gap = previousRow < 0 ? none : Dense ? 1 : r - previousRow;
            previousRow = r;
            const std::uint8_t* const hit = reached + static_cast<std::size_t>(r) * W;
            bool holes = false;
            for (std::size_t j = 0; j < C; ++j) {
                const bool drawn = hit[Col(j)] != 0;
                up[j] = drawn ? 0 : static_cast<std::uint16_t>(std::min<int>(up[j] + gap, none));
                holes |= !drawn;
            }
            if (!holes) continue;
            const std::uint16_t* const dn = down.data() + k * C;
            const double centreY = yMin + (h - 1 - r) / ppm;
            std::uint8_t* const row = rows[static_cast<std::size_t>(r)];
            for (std::size_t j = 0; j < C; ++j) {
                const int c = Col(j);
                if (hit[c]) continue;
                int best = -1, bestRow = 0, bestCol = 0, bestD2 = std::numeric_limits<int>::max();
                double bestTrue = -1;  // not yet computed
                const auto trueDist2 = [&](int s) {
                    const double dx = xs[s] - centreX[j];
                    const double dy = ys[s] - centreY;
                    return dx * dx + dy * dy;
                };
                const auto consider = [&](int rr, int cc, std::size_t jj, int d2) {
                    if (d2 > bestD2) return;
                    const int s = owner[static_cast<std::size_t>(RowAt(rr)) * C + jj];
                    if (d2 == bestD2) {
                        if (bestTrue < 0) bestTrue = trueDist2(best);
                        const double t = trueDist2(s);
                        if (t > bestTrue || (t == bestTrue && s > best)) return;
                        bestTrue = t;
                    } else {
                        bestTrue = -1;
                    }
                    best = s;
                    bestD2 = d2;
                    bestRow = rr;
                    bestCol = cc;
                };
                const int c1 = std::min(w - 1, c + reachX);
                for (int cc = std::max(0, c - reachX); cc <= c1; ++cc) {
                    const std::int32_t jj = ColAt(cc);
                    if (jj < 0) continue;  // no drawn pixel in that column
                    const int dc2 = (cc - c) * (cc - c);
                    const int u = up[static_cast<std::size_t>(jj)];
                    const int d = dn[jj];
                    if (u <= reachY) consider(r - u, cc, static_cast<std::size_t>(jj), dc2 + u * u);
                    if (d <= reachY && d > 0)
                        consider(r + d, cc, static_cast<std::size_t>(jj), dc2 + d * d);
                }
                if (best < 0) continue;
                const std::uint8_t* src = rows[static_cast<std::size_t>(bestRow)] + 3 * bestCol;
                std::uint8_t* dst = row + 3 * c;
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
    };
    if (C == static_cast<std::size_t>(w) && R == static_cast<std::size_t>(h))
        fill.template operator()<true>();
    else
        fill.template operator()<false>();
}

}  // namespace

// The size rule of FeldShow2, with the same arithmetic.
void CheckMapSize(double XMin, double XMax, double YMin, double YMax, double Step,
                  const std::string& Plane) {
    const double ppm = 1 / Step;
    const double spanX = (XMax - XMin) * ppm;
    const double spanY = (YMax - YMin) * ppm;
    if (!(spanX >= 0 && spanY >= 0 && spanX <= kMaxMapSide && spanY <= kMaxMapSide))
        RefuseSize(spanX, spanY, Plane);
    if (static_cast<int>(std::nearbyint(spanX)) + 1 > kMaxMapSide ||
        static_cast<int>(std::nearbyint(spanY)) + 1 > kMaxMapSide)
        RefuseSize(spanX, spanY, Plane);
}

// Everything is computed into locals first: an error (an empty plane, no grid step, a plane
// too large) leaves the map, the mapping variables and FieldShown as they were.
void TFormFeldor::FeldShow2() {
    ClearUpperVectorState();
    static const TSkalarFeld2 kEmpty;
    const TSkalarFeld2& plane = CurrentPlane ? *CurrentPlane : kEmpty;
    const int n = plane.Count();
    if (n == 0 || plane.x.Length() != n || plane.y.Length() != n) rtl::RaiseRangeError();
    const double* xs = plane.x.data();
    const double* ys = plane.y.data();
    const double* fs = plane.Feld.data();

    // Impedance values are shown as they are; E and H at the display power.
    const bool scaled = FeldTyp == 1 || FeldTyp == 2;
    const PowerScaling scale(scaled ? Power : 0, PowerShow);

    // Extent and maximum in one pass (values that are not numbers take no part).
    const Extent extent = PlaneExtent(xs, ys, fs, n);
    const double xMin = extent.xMin, xMax = extent.xMax, yMin = extent.yMin, yMax = extent.yMax;
    double fMax = extent.fMax;
    fMax = scale(fMax);

    const double ppm = 1 / MapStep(plane, extent);
    const double spanX = (xMax - xMin) * ppm;
    const double spanY = (yMax - yMin) * ppm;
    if (!(spanX >= 0 && spanY >= 0 && spanX <= kMaxMapSide && spanY <= kMaxMapSide))
        RefuseSize(spanX, spanY);
    const int w = static_cast<int>(std::nearbyint(spanX)) + 1;
    const int h = static_cast<int>(std::nearbyint(spanY)) + 1;
    if (w > kMaxMapSide || h > kMaxMapSide) RefuseSize(spanX, spanY);

    // The reference is the same for every sample. One that is not above 0 (no limit, a plane
    // maximum of 0) gives no scale: the map is drawn black.
    const double bezug = ReferenceValue(RGBezug->ItemIndex(), fMax) * (1 / ArrowPos);
    const bool noScale = !(bezug > 0);

    gdi::TBitmap bmp;
    bmp.SetPixelFormat(gdi::pf24bit);
    bmp.SetSize(w, h);
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(h));
    for (int r = 0; r < h; ++r) rows[static_cast<std::size_t>(r)] = bmp.ScanLine(r);

    // One pixel per grid point, north up; a later sample on the same pixel wins. A block of
    // samples at a time: the pixel of every sample, then the colours, then the writes, each
    // a loop of its own over the whole block (a sample off the picture, from a coordinate that
    // is not a number, gets a colour but is not written).
    ClearUpperVectorState();
    alignas(32) double shown[kBlock] = {};
    alignas(32) std::int32_t px[kBlock] = {};
    alignas(32) std::int32_t py[kBlock] = {};
    alignas(32) std::int64_t onMap[kBlock] = {};
    gdi::TColor colors[kBlock];
    // The pixels some sample reaches, and how many.
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(w) * h, 0);
    std::size_t reachedCount = 0;
    for (int k0 = 0; k0 < n; k0 += kBlock) {
        const int m = std::min(n - k0, kBlock);
        SamplePixels(xs + k0, ys + k0, m, xMin, yMin, ppm, spanX, spanY, px, py, onMap);
        if (noScale) {
            std::fill(colors, colors + m, gdi::clBlack);
        } else {
            scale.Apply(fs + k0, shown, m);
            const V2d ref = Splat(bezug);
            for (int j = 0; j < m; j += kLanes) {
                V2d q;
                std::memcpy(&q, shown + j, sizeof q);
                q = ClippedRatio(q, ref);
                std::memcpy(shown + j, &q, sizeof q);
            }
            ValuesToScaleColors(shown, colors, m);
        }
        for (int j = 0; j < m; ++j) {
            if (!onMap[j]) continue;
            const int row = h - 1 - py[j];
            std::uint8_t* p = rows[static_cast<std::size_t>(row)] + 3 * px[j];
            const gdi::TColor c = colors[j];
            p[0] = static_cast<std::uint8_t>(gdi::GetBValue(c));
            p[1] = static_cast<std::uint8_t>(gdi::GetGValue(c));
            p[2] = static_cast<std::uint8_t>(gdi::GetRValue(c));
            std::uint8_t& hit = reached[static_cast<std::size_t>(row) * w + px[j]];
            reachedCount += hit ^ 1u;
            hit = 1;
        }
    }
    if (reachedCount < reached.size()) {
        // One grid step in pixels along each axis: the x step is the pixel when x varies, the
        // y step counts in whole pixels (0 when y does not vary or its step rounds to 0).
        const bool xVaries = w > 1;
        const long long pixelTenths = Tenths(1 / ppm);
        const int reachX = xVaries ? 1 : 0;
        int reachY = 0;
        if (h > 1) {
            if (!xVaries)
                reachY = 1;
            else if (pixelTenths > 0)
                reachY = static_cast<int>(
                    std::min<long long>(h, Tenths(StepAlongY(ys, n)) / pixelTenths));
        }
        const MapGeometry geometry{w, h, xMin, yMin, ppm, spanX, spanY};
        FillUnreachedPixels(rows, reached.data(), geometry, xs, ys, n, reachX, reachY);
    }

    // Screen pixels per metre: the plane's extent fills the image along the tighter axis. An
    // axis of a single row or column does not limit the scale.
    const long double iw = ImageFeld->Width();
    const long double ih = ImageFeld->Height();
    long double s;
    if (w > 1 && h > 1)
        s = std::min(iw * ppm / (w - 1), ih * ppm / (h - 1));
    else if (w > 1)
        s = iw * ppm / (w - 1);
    else if (h > 1)
        s = ih * ppm / (h - 1);
    else
        s = std::min(iw, ih) * ppm;

    const std::string xRange = rtl::Format("x-Intervall: %2.1f m ... %2.1f m", xMin, xMax);
    const std::string yRange = rtl::Format("y-Intervall: %2.1f m ... %2.1f m", yMin, yMax);

    // Commit.
    bmp.Modified();
    ImageFeld->SetStretch(true);
    ImageFeld->SetProportional(true);
    ImageFeld->Picture()->Assign(&bmp);
    LAxRange->SetCaption(xRange);
    LAyRange->SetCaption(yRange);
    PlaneXMin = xMin;
    PlaneXMax = xMax;
    PlaneYMin = yMin;
    PlaneYMax = yMax;
    PixelPerMeter = ppm;
    ScreenScale = static_cast<double>(s);
    ScreenOriginX = xMin;
    ScreenOriginY = yMax;
    BezugsFeld = bezug;
    FieldShown = true;
    ReadOutAtCursor();
}

namespace {

// A height as the plane combo lists it; a height that shows as zero is "0,0" whatever its sign.
std::string PlaneText(double height) {
    std::string text = FormatDouble("%2.1f", height);
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// The item of the plane combo that a text names: a number that, written as the list writes the
// heights, is that item ("2" and "2,00" name "2,0"). -1 for any other text.
int PlaneItemOfText(gui::TComboBox& combo, const std::string& text) {
    long double value = 0;
    if (!IsFloatString(text) || !rtl::TryStrToFloat(text, value)) return -1;
    const std::string key = PlaneText(static_cast<double>(value));
    rtl::TStrings* items = combo.Items();
    for (int i = 0; i < items->Count(); ++i) {
        long double height = 0;
        if (rtl::TryStrToFloat(items->Get(i), height) &&
            PlaneText(static_cast<double>(height)) == key)
            return i;
    }
    return -1;
}

// The plane combo shows the height of the plane on the map again ("-keine-" without planes);
// the item of that height becomes the selected one (the text selects it). Runs no handler.
void ShowPlaneTextOfMap(TFormFeldor& form) {
    gui::TComboBox& combo = *form.CBPlanes;
    if (combo.Items()->Count() == 0) {
        combo.SetText("-keine-");
        return;
    }
    double height = CurrentHeight;
    if (form.RGFeldTyp->ItemIndex() == 1) height -= HOffset;
    if (form.RGFeldTyp->ItemIndex() == 2) height -= ZOffset;
    const std::string text = PlaneText(height);
    const int item = PlaneItemOfText(combo, text);
    combo.SetText(item >= 0 ? combo.Items()->Get(item) : text);
}

// A typed height that names a listed plane ("1" for "1,0") becomes the selected item, written as
// the list writes it, so that "+", "-" and a change of the field type go on from the plane shown.
// While the user types, the text stays as typed (the plane is shown all the same); this runs
// when the typing is over. Runs no handler.
void SelectPlaneOfText(gui::TComboBox& combo) {
    const int item = PlaneItemOfText(combo, combo.Text());
    if (item >= 0 && combo.ItemIndex() != item) combo.SetItemIndex(item);
}

}  // namespace

void TFormFeldor::UpdatePicture(rtl::TObject*) {
    const std::string text = CBPlanes->Text();
    if (!IsFloatString(text)) {
        msgError("Fehler in TFormFeldor.UpdatePicture: CBPlanes.Text nicht vom Typ Float!");
        return;
    }
    const long double typed = rtl::StrToFloat(text);
    double offset = 0;
    if (RGFeldTyp->ItemIndex() == 1) offset = HOffset;
    if (RGFeldTyp->ItemIndex() == 2) offset = ZOffset;
    // The listed height the text names: the selected item when the text is its own (an item
    // chosen from the list, or by "+" and "-"), else the first item the text names.
    int item = CBPlanes->ItemIndex();
    if (item < 0 || item >= CBPlanes->Items()->Count() || CBPlanes->Items()->Get(item) != text)
        item = PlaneItemOfText(*CBPlanes, text);
    if (item >= 0 && item < PlaneList.Length() && CBPlanes->Items()->Count() == PlaneList.Length())
        CurrentHeight = StoredHeightOfListed(typed, PlaneList[item], offset);
    else
        CurrentHeight = static_cast<double>(typed + offset);
    ShowPlane(CurrentHeight);
}

// The user's text in the plane combo (typed or chosen): a text that names no plane, as it does
// on the way to one ("", "0,", "0,1" before "0,5"), leaves the map as it is.
void TFormFeldor::CBPlaneshange(rtl::TObject* Sender) {
    if (PlaneItemOfText(*CBPlanes, CBPlanes->Text()) >= 0) UpdatePicture(Sender);
}

void TFormFeldor::CBPlanesKeyDown(rtl::TObject*, unsigned short& Key, gui::TShiftState) {
    if (Key != gui::VK_RETURN) return;
    if (PlaneItemOfText(*CBPlanes, CBPlanes->Text()) >= 0) {
        SelectPlaneOfText(*CBPlanes);
        return;
    }
    ShowPlaneTextOfMap(*this);
    Key = 0;
}

void TFormFeldor::CBPlanesExit(rtl::TObject*) {
    if (PlaneItemOfText(*CBPlanes, CBPlanes->Text()) < 0)
        ShowPlaneTextOfMap(*this);
    else
        SelectPlaneOfText(*CBPlanes);
}

void TFormFeldor::ButTooglePlusClick(rtl::TObject* Sender) {
    const int n = CBPlanes->Items()->Count();
    if (n == 0) return;
    SelectPlaneOfText(*CBPlanes);
    int i = CBPlanes->ItemIndex();
    IncMod(i, n);
    CBPlanes->SetItemIndex(i);
    UpdatePicture(Sender);
}

void TFormFeldor::ButToggleMinusClick(rtl::TObject* Sender) {
    const int n = CBPlanes->Items()->Count();
    if (n == 0) return;
    SelectPlaneOfText(*CBPlanes);
    int i = CBPlanes->ItemIndex();
    DecMod(i, n);
    CBPlanes->SetItemIndex(i);
    UpdatePicture(Sender);
}

void TFormFeldor::UpdateFeldChange(rtl::TObject* Sender) {
    int fallback = -1;
    if (HasEPlanes) fallback = 0;
    if (HasHPlanes) fallback = 1;
    if (fallback < 0) return;
    // Setting the item runs this handler again for the new item.
    if (RGFeldTyp->ItemIndex() == 0 && !HasEPlanes) RGFeldTyp->SetItemIndex(fallback);
    if (RGFeldTyp->ItemIndex() == 1 && !HasHPlanes) RGFeldTyp->SetItemIndex(fallback);
    if (RGFeldTyp->ItemIndex() == 2 && !HasZPlanes) RGFeldTyp->SetItemIndex(fallback);
    // The new type's list keeps the position of the plane shown, also of a typed height.
    SelectPlaneOfText(*CBPlanes);
    afterLoading();
    UpdatePicture(Sender);
    UpdateGrenzwerte(Sender);
    DrawArrowInColorScale();
    RGBezug->SetItemIndex(1);
}

void TFormFeldor::UpDateFeld(rtl::TObject* Sender) {
    UpdateGrenzwerte(Sender);
    UpdatePicture(Sender);
}
