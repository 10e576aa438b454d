#pragma once
// The shape of a triangle network's triangles, as GB 50026 lays out a
// triangle network (section 3.4; clause 3.4.5 in its 2007 edition): the
// angles of the triangles should not be under 30°; where the ground allows
// no better, an odd angle may be smaller, but not under 25°.
namespace kestavo {

inline constexpr double kTriangleAngleMin = 30;     // degrees
inline constexpr double kTriangleAngleOddMin = 25;  // degrees, an odd angle at most

// The shape's verdicts: 合格 from 30°, 放宽 from 25° (allowed for an odd
// angle), 超限 under 25°.
inline constexpr const char* kShapeRelaxed = "放宽";

inline constexpr const char* kTriangleShapeSource = "GB 50026-2020《工程测量标准》3.4 三角形网的布设";

}  // namespace kestavo
