#include "fieldbook/checks.h"

#include <cmath>
#include <cstdio>

namespace kestavo {
namespace {

// The direction method's limits (seconds) by band and class.
struct LimitsRow {
  bool fourthOrAbove;
  InstrumentClass instrument;
  DirectionLimits limits;
};
constexpr LimitsRow kLimits[] = {
    {true, InstrumentClass::One, {6, 9, 6}},
    {true, InstrumentClass::Two, {8, 13, 9}},
    {false, InstrumentClass::Two, {12, 18, 12}},
    {false, InstrumentClass::Six, {18, std::nullopt, 24}},
};

// The rounds a grade asks for, by class.
struct RoundsRow {
  Grade grade;
  InstrumentClass instrument;
  int rounds;
};
constexpr RoundsRow kRounds[] = {
    {Grade::Second, InstrumentClass::One, 12},     {Grade::Third, InstrumentClass::One, 6},
    {Grade::Third, InstrumentClass::Two, 9},       {Grade::Fourth, InstrumentClass::One, 4},
    {Grade::Fourth, InstrumentClass::Two, 6},      {Grade::FirstClass, InstrumentClass::Two, 2},
    {Grade::FirstClass, InstrumentClass::Six, 4},  {Grade::SecondClass, InstrumentClass::Two, 1},
    {Grade::SecondClass, InstrumentClass::Six, 2},
};

bool fourthOrAbove(Grade g) { return g == Grade::Second || g == Grade::Third || g == Grade::Fourth; }

double shown(double seconds) { return std::round(seconds * 10) / 10; }

std::string limitText(double limit) {
  char text[16];
  std::snprintf(text, sizeof text, "%g″", limit);
  return text;
}

std::string overText(const char* what, const Check& c) {
  return std::string(what) + " " + secondsText(c.value) + " 超限（限差 " + limitText(*c.limit) + "）";
}

// The larger by the value as shown, the first kept on a tie.
void keepLargest(std::optional<Check>& largest, const Check& c) {
  if (!largest || std::fabs(shown(c.value)) > std::fabs(shown(largest->value))) largest = c;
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

std::optional<DirectionLimits> directionLimits(Grade grade, InstrumentClass c) {
  for (const LimitsRow& row : kLimits)
    if (row.fourthOrAbove == fourthOrAbove(grade) && row.instrument == c) return row.limits;
  return std::nullopt;
}

std::optional<int> roundsRequired(Grade grade, InstrumentClass c) {
  for (const RoundsRow& row : kRounds)
    if (row.grade == grade && row.instrument == c) return row.rounds;
  return std::nullopt;
}

bool Check::over() const { return limit && std::fabs(shown(value)) > *limit; }

bool RoundChecks::over() const {
  for (const auto* c : {&closureLeft, &closureRight, &twoC})
    if (*c && (*c)->over()) return true;
  return false;
}

bool StationChecks::over() const {
  for (const RoundChecks& r : rounds)
    if (r.over()) return true;
  for (const auto& s : spread)
    if (s && s->over()) return true;
  return false;
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f″", shown(seconds) + 0.0);  // + 0.0: no "-0.0"
  return text;
}

StationChecks checkStation(const ReducedStation& station, Grade grade, InstrumentClass c) {
  StationChecks out{station.station};
  out.limits = directionLimits(grade, c);
  out.required = roundsRequired(grade, c);
  out.observed = station.completeRounds;
  const auto& limits = out.limits;
  for (std::size_t i = 0; i < station.rounds.size(); ++i) {
    const ReducedRound& round = station.rounds[i];
    RoundChecks& checks = out.rounds.emplace_back();
    if (!round.complete) continue;
    checks.judged = true;
    const std::optional<double> closureLimit = limits ? std::optional(limits->closure) : std::nullopt;
    if (round.closed) {
      checks.closureLeft = Check{round.closureLeft, closureLimit};
      checks.closureRight = Check{round.closureRight, closureLimit};
      keepLargest(out.largestClosure, *checks.closureLeft);
      keepLargest(out.largestClosure, *checks.closureRight);
    }
    if (c != InstrumentClass::Six) {
      checks.twoC = Check{round.twoCSpread, limits ? limits->twoC : std::nullopt};
      keepLargest(out.largestTwoC, *checks.twoC);
    }
    const std::string which = "第 " + std::to_string(i + 1) + " 测回：";
    std::string over;
    if (checks.closureLeft && checks.closureLeft->over()) over += overText("盘左半测回归零差", *checks.closureLeft);
    if (checks.closureRight && checks.closureRight->over())
      over += (over.empty() ? "" : "，") + overText("盘右半测回归零差", *checks.closureRight);
    if (checks.twoC && checks.twoC->over())
      over += (over.empty() ? "" : "，") + overText("2C互差", *checks.twoC);
    if (!over.empty()) out.advice.push_back(which + over + "，重测本测回");
  }
  for (Role target : kRoles) {
    const int t = static_cast<int>(target);
    if (target == station.station || station.completeRounds < 2 || !station.meanDirection[t]) continue;
    Check spread{station.spread[t], limits ? std::optional(limits->spread) : std::nullopt};
    out.spread[t] = spread;
    keepLargest(out.largestSpread, spread);
    if (!spread.over()) continue;
    // The round farthest from the mean is the one to observe again.
    std::size_t farthest = 0;
    double worst = -1;
    for (std::size_t i = 0; i < station.rounds.size(); ++i) {
      const ReducedRound& round = station.rounds[i];
      if (!round.complete) continue;
      for (const ReducedDirection& d : round.directions)
        if (d.target == target && d.hasReduced) {
          const double off = std::fabs(aroundZero(d.reduced - *station.meanDirection[t]));
          if (off > worst) worst = off, farthest = i;
          break;
        }
    }
    out.advice.push_back(std::string("照准 ") + roleName(target) + "：" + overText("各测回方向值较差", spread) +
                         "，重测第 " + std::to_string(farthest + 1) + " 测回");
  }
  if (grade != Grade::None && !limits)
    out.advice.push_back(std::string(gradeLimits(grade).name) + "不用" + instrumentClassName(c) + "仪器（表中无此组合）");
  else if (grade != Grade::None && !out.required)
    out.advice.push_back(std::string(gradeLimits(grade).name) + "的测回数表中没有" + instrumentClassName(c) + "仪器");
  else if (!out.enoughRounds())
    out.advice.push_back("已测 " + std::to_string(out.observed) + " 测回，" + gradeLimits(grade).name +
                         instrumentClassName(c) + "仪器应测 " + std::to_string(*out.required) + " 测回");
  return out;
}

}  // namespace kestavo
