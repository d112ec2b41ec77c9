// What is checked of a new field before it takes the place of the field shown, and the
// impedance planes that could not be formed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/cUtils.h"

namespace FeldorU {

// Field and geometry points lie within this distance of the origin along x and y (m), so that
// every screen position of the map, the overlay and the read-out stays an integer.
inline constexpr double MaxCoordinate = 1e6;

// Why a field cannot be shown (empty: it can) and the points concerned: those of the plane at
// fault, the one point at fault, or none when the fault is the field's as a whole.
struct FieldFault {
    std::string Reason;
    std::vector<std::int32_t> Points;
};

// Checks what the map and its companions will compute of a field of these arrays (equal
// lengths, finite values): coordinates within MaxCoordinate, at least one plane the plane list
// shows, every such plane's map at most 8192 x 8192 pixels with a grid step the map takes, and
// field strengths that stay finite when scaled from the file power Power to any display power.
// Linear in the points and n log n in their distinct heights. WithImpedance: the field may hold
// impedance points (a field file), which a field without planes is refused for too.
FieldFault CheckFieldCanBeShown(const DoubleArray& X, const DoubleArray& Y, const DoubleArray& Z,
                                const DoubleArray* const Values[4], double Power,
                                bool WithImpedance = true);

// A plane height no plane list shows: the field type it is taken for (1 E, 2 H, 3 impedance)
// and its height without that type's offset.
struct HiddenHeight {
    int Kind;
    double Height;
};
// The distinct stored heights of the points Begin..End-1 that lie in no field type's window,
// ordered by field type, then height. A stored height outside the windows does not tell its
// type: it is taken for the type at whose height the points hold the other types' planes (E and
// H in a report), else for a type the points have planes of in its window (a file of one field
// type), the one whose window lies nearest. Without WithImpedance only E and H.
std::vector<HiddenHeight> HeightsOutsideWindows(const DoubleArray& Z, int Begin, int End,
                                                bool WithImpedance);
// The stored height the map shows for a listed plane height Listed (without the field type's
// Offset) named by a text of the value Typed ("2,0" for 2,0 or 2,004): the text's value while
// it lies within PlaneTolerance of the listed height, else the listed height itself (a height
// off the 0,1 m steps, kept by a field file or an unrounded magnetic MMANA pass), so that its
// points are found.
double StoredHeightOfListed(long double Typed, double Listed, double Offset);
// The heights a plane list of this field type shows, "-20 m bis 60 m".
std::string HeightWindowText(int Kind);
// The one script-window line that names, by file, the heights that cannot be shown; empty when
// there are none.
std::string HiddenHeightsLine(
    const std::vector<std::pair<std::string, std::vector<HiddenHeight>>>& Files);

// Why a geometry point cannot be drawn (empty: it can).
std::string CheckGeometryPoint(double X, double Y);

// The heights (as the plane list writes them) whose impedance planes the last construction
// could not form because the electric and the magnetic points do not lie on one grid.
const std::vector<std::string>& UnformedZPlanes();
// The one box about them, after the work that built them (nothing when every plane was
// formed); Files are the files of the field, none for the field shown as a whole.
void ReportUnformedZPlanes(const std::vector<std::string>& Files);

}  // namespace FeldorU

// The error the map gives for a plane of this extent and grid step (m) when its picture would
// be larger than 8192 x 8192 pixels; Plane names the plane in the text ("Die Ebene" + Plane).
void CheckMapSize(double XMin, double XMax, double YMin, double YMax, double Step,
                  const std::string& Plane = "");
