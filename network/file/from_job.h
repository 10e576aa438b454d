#pragma once
// A figure of the job (a braced quadrilateral: A and B known, P1 and P2
// new, eight angles) as a plane network, so that the network adjustment
// can be held against the condition method.
#include <optional>
#include <string>

#include "job/figure.h"
#include "network/model/plane_network.h"

namespace kestavo::net {

// The figure as a network: A and B known; each angle b(j) a set of two
// directions at its corner, the first target at 0 and the second at the
// angle as typed, clockwise as the window's figure turns. The condition
// method holds the eight angles independent and of equal weight, and only
// one set per angle keeps them so (one set per station would make the two
// angles at a corner share a direction and their errors correlate).
// mβ of one direction is the grade's angle error (10″ without a grade)
// over √2, so that an angle, the difference of two directions, carries the
// grade's angle error. No distances: a = b = 0.
// Empty, with `problem` naming the cell, when the figure cannot be
// calculated or a name cannot stand in the file.
std::optional<PlaneNetwork> figureAsNetwork(const Figure& figure, std::string& problem);

// The same written as the plane-network file (UTF-8 with a byte-order mark,
// CRLF), or "" with `problem` set.
std::string figureAsNetworkFile(const Figure& figure, std::string& problem);

}  // namespace kestavo::net
