// The plane network written back as its file.
#include "network/file/network_file.h"
#include "network/file/observed_value.h"

namespace kestavo::net {
namespace {

constexpr const char* kLineEnd = "\r\n";

// A line break inside a detail would end its line early.
std::string oneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

char kindLetter(ObservationKind kind) {
  switch (kind) {
    case ObservationKind::Direction: return 'L';
    case ObservationKind::Distance: return 'S';
    case ObservationKind::Azimuth: return 'A';
  }
  return 'L';
}

// The value as typed, or, for an observation made by the program, its
// value written out.
std::string valueText(const Observation& o) {
  if (!o.text.empty()) return o.text;
  return o.kind == ObservationKind::Distance ? numberText(o.value) : packedText(o.value);
}

}  // namespace

std::string networkFileText(const PlaneNetwork& network) {
  std::string out = "\xEF\xBB\xBF";
  for (int d = 0; d < kNetworkDetailCount; ++d) {
    const std::string& value = network.details[d];
    if (!value.empty())
      out += "#" + std::string(networkDetailKey(static_cast<NetworkDetail>(d))) + "=" + oneLine(value) + kLineEnd;
  }
  const APriori& a = network.apriori;
  out += numberText(a.direction) + "," + numberText(a.distanceA) + "," + numberText(a.distanceB) + kLineEnd;
  for (const KnownPoint& p : network.known)
    out += p.name + "," + numberText(p.x) + "," + numberText(p.y) + kLineEnd;
  for (const ObservationSet& set : network.sets) {
    out += set.station + kLineEnd;
    for (const Observation& o : set.observations)
      out += o.target + "," + kindLetter(o.kind) + "," + valueText(o) + kLineEnd;
  }
  return out;
}

}  // namespace kestavo::net
