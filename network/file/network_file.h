#pragma once
// The plane-network file: the comma-separated observation file long
// exchanged in Chinese practice. UTF-8 (with or without a byte-order mark)
// or GB18030, CRLF or LF, blank lines and `#` comments ignored except the
// project's details (#project=, #grid=, ... #grade=):
//
//   mβ,a,b                 a priori errors: one direction (″), a distance a + b·S (mm, S in km)
//   name,X,Y               the known points (X north, Y east, metres)
//   station                a set of observations made at this station
//   target,L,value         a direction, packed DDD.MMSS (or 43°05′07.5″, 43 5 7.5, 43-05-07.5)
//   target,S,value         a horizontal distance, metres
//   target,A,value         an azimuth, as a direction is written
//
// A file that cannot be used is refused whole, with the line (and the
// column or the point) named.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "network/model/plane_network.h"

namespace kestavo::net {

// What a file may hold: a larger file is refused unread, and a file is
// refused at its first observation past the count.
struct NetworkFileLimits {
  std::size_t bytes = 0;
  int observations = 0;
};
// kestavo-net's: networks of some 200,000 points.
inline constexpr NetworkFileLimits kNetworkFileLimits{200 * 1024 * 1024, 2000000};
// The window's and the page's, whose tables show every observation as a row.
inline constexpr NetworkFileLimits kNetworkTableLimits{10 * 1024 * 1024, 100000};

struct NetworkFileRead {
  std::optional<PlaneNetwork> network;
  std::string problem;  // why the file cannot be used, in Chinese, naming the line
};

NetworkFileRead readNetworkFile(std::string_view bytes, const NetworkFileLimits& limits = kNetworkFileLimits);

// The network as a file that reads back to it: UTF-8 with a byte-order
// mark, CRLF, the details first, every observation's value as typed.
std::string networkFileText(const PlaneNetwork& network);

}  // namespace kestavo::net
