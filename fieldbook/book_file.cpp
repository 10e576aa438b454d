#include "fieldbook/book_file.h"

#include <map>
#include <tuple>
#include <utility>

#include "entry/reply_number.h"

namespace kestavo {
namespace {

constexpr const char* kKeys[] = {"figure", "station", "round", "target", "L", "R"};
enum Key { KFigure, KStation, KRound, KTarget, KLeft, KRight };

Column nameColumnOf(Role role) {
  switch (role) {
    case Role::A: return Column::N4;
    case Role::P1: return Column::N1;
    case Role::B: return Column::N2;
    case Role::P2: return Column::N3;
  }
  return Column::N4;
}

std::string columnText(int column, const char* key) {
  return "第 " + std::to_string(column + 1) + " 列（" + key + "）";
}

// A whole number from 1 to `most`, as typed.
std::optional<int> countNumber(const std::string& text, long most) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long n = std::stol(text);
  if (n < 1 || n > most) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

const std::string& pointName(const Figure& figure, Role role) { return figure[nameColumnOf(role)]; }

std::optional<Role> roleNamed(const Figure& figure, std::string_view text) {
  for (Role r : kRoles)
    if (text == roleName(r)) return r;
  for (Role r : kRoles)
    if (!text.empty() && text == pointName(figure, r)) return r;
  return std::nullopt;
}

bool hasFieldBook(const Job& job) {
  for (const Figure& f : job.figures)
    if (!f.book.empty()) return true;
  return false;
}

std::string writeFieldBook(const Job& job) {
  std::string out = "\xEF\xBB\xBF" "figure,station,round,target,L,R\r\n";
  for (std::size_t i = 0; i < job.figures.size(); ++i)
    for (Role station : kRoles) {
      const auto& rounds = job.figures[i].book[station];
      for (std::size_t k = 0; k < rounds.size(); ++k)
        for (const Reading& r : rounds[k].readings)
          out += std::to_string(i + 1) + "," + roleName(station) + "," + std::to_string(k + 1) + "," +
                 roleName(r.target) + "," + csvField(guardedCell(r.left)) + "," + csvField(guardedCell(r.right)) +
                 "\r\n";
    }
  return out;
}

FieldBookRead readFieldBook(std::string_view bytes, const Job& job, std::size_t maxBytes) {
  auto refused = [](std::string problem) { return FieldBookRead{std::nullopt, std::move(problem)}; };
  CsvTable table = readCsvTable(bytes, maxBytes);
  if (!table.problem.empty()) return refused(table.problem);
  int at[6];
  std::string twice;
  for (int k = 0; k < 6; ++k) {
    at[k] = table.column(kKeys[k], twice);
    if (!twice.empty()) return refused(twice);
    if (at[k] < 0) return refused(table.missing(kKeys[k]));
  }
  if (!table.rowsProblem.empty()) return refused(table.rowsProblem);
  // The rounds as the file gives them, in the order of their numbers; each
  // with the line of its last row, for a problem with its targets.
  struct RoundRows {
    Round round;
    std::size_t line = 0;
  };
  std::map<std::tuple<int, int, int>, RoundRows> rounds;  // (figure, station, round)
  for (CsvTable::Row& row : table.rows) {
    std::vector<std::string>& fields = row.fields;
    const std::size_t line = row.line;
    auto field = [&](Key k) -> const std::string& { return fields[at[k]]; };
    auto bad = [&](Key k, const std::string& why) {
      return refused(refusedAt(line, columnText(at[k], kKeys[k]) + "“" + field(k) + "”" + why));
    };
    const auto figure = countNumber(field(KFigure), static_cast<long>(job.figures.size()));
    if (!figure)
      return bad(KFigure, "不是作业中图形的行号（1 到 " + std::to_string(job.figures.size()) + "）");
    const Figure& f = job.figures[*figure - 1];
    const auto station = roleNamed(f, field(KStation));
    if (!station) return bad(KStation, "不是 A、P1、B、P2，也不是该图形的点名");
    const auto round = countNumber(field(KRound), 999);
    if (!round) return bad(KRound, "不是测回号（1 到 999）");
    const auto target = roleNamed(f, field(KTarget));
    if (!target) return bad(KTarget, "不是 A、P1、B、P2，也不是该图形的点名");
    if (*target == *station) return bad(KTarget, "就是测站本身");
    RoundRows& rows = rounds[{*figure, static_cast<int>(*station), *round}];
    rows.round.readings.push_back({*target, std::move(fields[at[KLeft]]), std::move(fields[at[KRight]])});
    rows.line = line;
  }
  // A book of thousands of figures: the table's memory goes before the books are made.
  std::vector<CsvTable::Row>().swap(table.rows);
  std::vector<FigureBook> books(job.figures.size());
  for (auto& [key, rows] : rounds) {
    const auto [figure, station, round] = key;
    const auto& readings = rows.round.readings;
    // The three other points once each, the first again to close.
    bool seen[4] = {};
    seen[station] = true;
    std::string wrong;
    for (std::size_t i = 0; i < readings.size() && wrong.empty(); ++i) {
      const int t = static_cast<int>(readings[i].target);
      const bool closing = i == 3 && readings[i].target == readings[0].target;
      if (seen[t] && !closing) wrong = std::string("照准 ") + roleName(readings[i].target) + " 重复";
      if (i >= 4) wrong = "照准多于四次";
      seen[t] = true;
    }
    for (Role r : kRoles)
      if (wrong.empty() && !seen[static_cast<int>(r)]) wrong = std::string("缺照准 ") + roleName(r);
    if (!wrong.empty())
      return refused(refusedAt(rows.line, "：图形 " + std::to_string(figure) + " 测站 " +
                                              roleName(static_cast<Role>(station)) + " 第 " +
                                              std::to_string(round) + " 测回" + wrong));
    books[figure - 1][static_cast<Role>(station)].push_back(std::move(rows.round));
  }
  return {std::move(books), ""};
}

}  // namespace kestavo
