#include "levelbook/book_sections.h"

#include <algorithm>
#include <cmath>

#include "job/job_file.h"

namespace kestavo::levelbook {
namespace {

constexpr double kMmPerKm = 1e6;

bool startsWithFolded(const std::string& name, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= name.size()) return false;
    const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isTurningPoint(const BookDetails& details, const std::string& name) {
  if (startsWithFolded(name, "TP") || startsWithFolded(name, "ZD")) return true;
  return std::find(details.turning.begin(), details.turning.end(), name) != details.turning.end();
}

bool ForwardBack::over() const {
  return limit && std::abs(shownValue(difference, kForwardBackDecimals)) > *limit;
}
bool LoopClosure::over() const {
  return limit && std::abs(shownValue(W, kForwardBackDecimals)) > *limit;
}

BookSections bookSections(const LevelBook& book, const std::vector<StationCells>& cells,
                          const BookPrecision& shown, LevelStandard standard, LevelGrade grade) {
  BookSections out;
  const auto& stations = book.stations;
  std::optional<Section> open;
  double sightsMm = 0;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const StationRow& s = stations[i];
    if (i > 0 && s.back != stations[i - 1].front &&
        isTurningPoint(book.details, stations[i - 1].front)) {
      out.problem = refusedAt(s.line, "：后视点“" + s.back + "”不是上一站的前视点（转点“" +
                                          stations[i - 1].front + "”），转点之间的测站不能断开");
      return out;
    }
    if (!open) {
      if (isTurningPoint(book.details, s.back)) {
        out.problem =
            refusedAt(s.line, "：测段从转点“" + s.back + "”起测；测段应从水准点起测，止于水准点");
        return out;
      }
      open = Section{s.back, "", 0, 0, 0, i, i};
      sightsMm = 0;
    }
    open->dh += cells[i].dh;
    sightsMm += cells[i].backMm + cells[i].frontMm;
    ++open->stations;
    if (!isTurningPoint(book.details, s.front)) {
      open->to = s.front;
      open->last = i;
      open->km = sightsMm / kMmPerKm;
      open->dh =
          shownValue(open->dh, shown.millimetres + 1);  // a sum of means, held to their resolution
      out.sections.push_back(std::move(*open));
      open.reset();
    }
  }
  if (open)
    out.unfinished = "第 " + std::to_string(open->first + 1) + "–" +
                     std::to_string(stations.size()) + " 站止于转点“" + stations.back().front +
                     "”，未到水准点，不成测段";

  // Each section with the first later one observed the other way; a loop
  // stands alone.
  std::vector<bool> paired(out.sections.size(), false);
  for (std::size_t f = 0; f < out.sections.size(); ++f) {
    const Section& s = out.sections[f];
    if (s.from == s.to) {
      LoopClosure loop{f, s.dh, s.km, {}};
      if (const auto limit = forwardBackLimit(standard, grade, s.km))
        loop.limit = shownValue(*limit, kForwardBackDecimals);
      out.loops.push_back(loop);
      continue;
    }
    if (paired[f]) continue;
    for (std::size_t b = f + 1; b < out.sections.size(); ++b) {
      if (paired[b] || out.sections[b].from != out.sections[f].to ||
          out.sections[b].to != out.sections[f].from)
        continue;
      paired[f] = paired[b] = true;
      ForwardBack p{f,
                    b,
                    out.sections[f].dh + out.sections[b].dh,
                    (out.sections[f].km + out.sections[b].km) / 2,
                    {}};
      if (const auto limit = forwardBackLimit(standard, grade, p.km))
        p.limit = shownValue(*limit, kForwardBackDecimals);
      out.pairs.push_back(p);
      break;
    }
  }
  return out;
}

}  // namespace kestavo::levelbook
