// What is checked of a new field before it takes the place of the field shown, and the
// impedance planes that could not be formed.
#pragma once

#include <cstdint>
#include <string>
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
FieldFault CheckFieldCanBeShown(const DoubleArray& X, const DoubleArray& Y, const DoubleArray& Z,
                                const DoubleArray* const Values[4], double Power);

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
