#include "fieldbook/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestavo {
namespace {

double shown(double seconds) { return std::round(seconds * 10) / 10; }

std::string limitText(double limit) {
  char text[16];
  std::snprintf(text, sizeof text, "%g″", limit);
  return text;
}

// The largest computed value; of equal ones the first.
void keepLargest(std::optional<Check>& largest, const Check& c) {
  if (!largest || std::fabs(c.value) > std::fabs(largest->value)) largest = c;
}

// A complete round's reduced direction to `target`, degrees.
std::optional<double> reducedTo(const ReducedRound& round, Role target) {
  if (!round.complete) return std::nullopt;
  for (const ReducedDirection& d : round.directions)
    if (d.target == target && d.hasReduced) return d.reduced;
  return std::nullopt;
}

// Of three or more rounds, the one farthest from the mean of the others.
int oddRoundOut(const ReducedStation& station, Role target) {
  std::vector<std::pair<int, double>> values;  // round, reduced direction
  for (std::size_t i = 0; i < station.rounds.size(); ++i)
    if (const auto d = reducedTo(station.rounds[i], target); d && station.rounds[i].problem.empty())
      values.emplace_back(static_cast<int>(i), *d);
  int farthest = values.front().first;
  double worst = -1;
  for (const auto& [round, value] : values) {
    double others = 0;  // the others' mean, as an offset from this round's value
    for (const auto& [other, v] : values)
      if (other != round) others += aroundZero(v - value);
    const double off = std::fabs(others / static_cast<double>(values.size() - 1));
    if (off > worst) worst = off, farthest = round;
  }
  return farthest;
}

std::string roundList(const std::vector<int>& rounds, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < rounds.size(); ++i) text += (i ? separator : "") + std::to_string(rounds[i] + 1);
  return text;
}

}  // namespace

std::optional<InstrumentClass> instrumentClassNamed(std::string_view text) {
  std::string digits;
  for (char ch : text)
    if (ch >= '0' && ch <= '9') digits += ch;
  if (digits == "1") return InstrumentClass::One;
  if (digits == "2") return InstrumentClass::Two;
  if (digits == "6") return InstrumentClass::Six;
  return std::nullopt;
}

const char* instrumentClassKey(InstrumentClass c) {
  return c == InstrumentClass::One ? "1" : c == InstrumentClass::Two ? "2" : "6";
}

std::string instrumentClassName(InstrumentClass c) { return std::string(instrumentClassKey(c)) + "″级"; }

bool Check::over() const { return limit && std::fabs(shown(value)) > *limit; }

bool RoundChecks::over() const {
  for (const auto* c : {&closureLeft, &closureRight, &twoC})
    if (*c && (*c)->over()) return true;
  return false;
}

bool StationChecks::over() const { return !overLimits.empty(); }

std::string StationChecks::reobserveKey() const {
  if (!reobserve.empty()) return roundList(reobserve, ",");
  return oneMoreRound ? "加测" : "";
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f″", shown(seconds) + 0.0);  // + 0.0: no "-0.0"
  return text;
}

std::string overLimitText(const OverLimit& over, std::span<const std::string> labels, const char* separator) {
  const std::string where = over.round >= 0 ? "第 " + std::to_string(over.round + 1) + " 测回"
                                            : "照准 " + labels[static_cast<int>(over.target)];
  return where + separator + over.what + " " + secondsText(over.check.value) + " " + kOverLimit;
}

StationChecks checkStation(const ReducedStation& station, Grade grade, InstrumentClass c,
                           std::span<const std::string> labels) {
  StationChecks out{station.station};
  out.spread.resize(station.meanDirection.size());
  const auto row = directionRow(grade, c);
  if (row) out.limits = row->limits;
  if (row && row->heldTo != c) out.heldTo = row->heldTo;
  out.required = roundsRequired(grade, c);
  out.observed = station.completeRounds;
  const auto& limits = out.limits;
  const std::optional<double> closureLimit = limits ? std::optional(limits->closure) : std::nullopt;
  auto judge = [&](int round, Role target, const char* what, const Check& check) {
    if (check.over()) out.overLimits.push_back({round, target, what, check});
  };
  for (std::size_t i = 0; i < station.rounds.size(); ++i) {
    const ReducedRound& round = station.rounds[i];
    RoundChecks& checks = out.rounds.emplace_back();
    if (!round.complete) continue;
    checks.judged = true;
    const int k = static_cast<int>(i);
    if (round.closed) {
      checks.closureLeft = Check{round.closureLeft, closureLimit};
      checks.closureRight = Check{round.closureRight, closureLimit};
      keepLargest(out.largestClosure, *checks.closureLeft);
      keepLargest(out.largestClosure, *checks.closureRight);
      judge(k, station.station, "盘左半测回归零差", *checks.closureLeft);
      judge(k, station.station, "盘右半测回归零差", *checks.closureRight);
    }
    if (c != InstrumentClass::Six) {
      checks.twoC = Check{round.twoCSpread, limits ? limits->twoC : std::nullopt};
      keepLargest(out.largestTwoC, *checks.twoC);
      judge(k, station.station, "2C互差", *checks.twoC);
    }
    if (checks.over()) out.reobserve.push_back(k);
  }
  const std::vector<int> overOnTheirOwn = out.reobserve;
  for (std::size_t t = 0; t < station.meanDirection.size(); ++t) {
    const auto target = static_cast<Role>(t);
    if (target == station.station || station.completeRounds < 2 || !station.meanDirection[t]) continue;
    const Check spread{station.spread[t], limits ? std::optional(limits->spread) : std::nullopt};
    out.spread[t] = spread;
    keepLargest(out.largestSpread, spread);
    if (!spread.over()) continue;
    judge(-1, target, "各测回方向值较差", spread);
    // Three or more rounds: the odd one out. Two: neither can be told
    // from the other unless one is over on its own checks; else a third
    // round decides.
    if (station.completeRounds >= 3) out.reobserve.push_back(oddRoundOut(station, target));
    else if (overOnTheirOwn.empty()) out.oneMoreRound = true;
  }
  std::sort(out.reobserve.begin(), out.reobserve.end());
  out.reobserve.erase(std::unique(out.reobserve.begin(), out.reobserve.end()), out.reobserve.end());

  for (const OverLimit& over : out.overLimits)
    out.advice.push_back(overLimitText(over, labels, "：") + "（限差 " + limitText(*over.check.limit) + "）");
  if (!out.reobserve.empty())
    out.advice.push_back("重测第 " + roundList(out.reobserve, "、") + " 测回");
  else if (out.oneMoreRound)
    out.advice.push_back("两测回的方向值较差超限：加测一测回，保留较差合格的两测回");
  if (grade != Grade::None && !limits)
    out.advice.push_back(std::string(gradeLimits(grade).name) + "不用" + instrumentClassName(c) + "仪器（表中无此组合）");
  else if (grade != Grade::None && !out.required)
    out.advice.push_back(std::string(gradeLimits(grade).name) + "的测回数表中没有" + instrumentClassName(c) + "仪器");
  return out;
}

}  // namespace kestavo
