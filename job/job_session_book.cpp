// The session's field book: readings typed, rounds made and dropped, the
// angles filled into the cells, the field book file opened and saved.
#include "fieldbook/book_file.h"
#include "job/job_session.h"

namespace kestavo {

bool JobSession::restoreBook(std::string_view bookFile) {
  if (bookFile.empty()) return true;
  FieldBookRead read = readFieldBook(bookFile, job_, kMaxKeptJobBytes);
  if (!read.books) {
    status_ = "上次的观测手簿无法读入（" + read.problem + "），已另存一份。";
    return false;
  }
  for (std::size_t i = 0; i < job_.figures.size(); ++i) job_.figures[i].book = std::move((*read.books)[i]);
  return true;
}

void JobSession::editReading(Role station, int round, int row, bool right, std::string text) {
  auto& rounds = job_.figures[current_].book[station];
  if (round < 0 || round >= static_cast<int>(rounds.size())) return;
  auto& readings = rounds[round].readings;
  if (row < 0 || row >= static_cast<int>(readings.size())) return;
  std::string& cell = right ? readings[row].right : readings[row].left;
  if (cell == text) return;
  cell = std::move(text);
  changed();
}

int JobSession::addRound(Role station) {
  auto& rounds = job_.figures[current_].book[station];
  Round round;
  if (!rounds.empty()) {
    round = rounds.back();
    for (Reading& r : round.readings) r.left.clear(), r.right.clear();
  } else {
    const int s = static_cast<int>(station);
    for (int k = 1; k <= 3; ++k) round.readings.push_back({static_cast<Role>((s + k) % 4), "", ""});
    round.readings.push_back(round.readings.front());  // 归零 on the first
  }
  rounds.push_back(std::move(round));
  changed();
  return static_cast<int>(rounds.size()) - 1;
}

void JobSession::removeEmptyRound(Role station, int round) {
  auto& rounds = job_.figures[current_].book[station];
  if (round < 0 || round >= static_cast<int>(rounds.size())) return;
  for (const Reading& r : rounds[round].readings)
    if (!r.left.empty() || !r.right.empty()) return;
  rounds.erase(rounds.begin() + round);
  changed();
}

int JobSession::enterStation(Role station) {
  const auto& rounds = job_.figures[current_].book[station];
  return rounds.empty() ? addRound(station) : static_cast<int>(rounds.size()) - 1;
}

void JobSession::leaveStation(Role station) {
  const auto& rounds = job_.figures[current_].book[station];
  for (std::size_t n = rounds.size(); n > 0; --n) {
    removeEmptyRound(station, static_cast<int>(n - 1));
    if (rounds.size() == n) break;  // the last holds a reading
  }
}

int JobSession::nextRound(Role station, int round) {
  const int count = static_cast<int>(job_.figures[current_].book[station].size());
  return round + 1 < count ? round + 1 : addRound(station);
}

void JobSession::fillAngles(const std::array<std::string, 9>& packed, const std::string& shortfall) {
  bool edited = false;
  for (int j = 1; j <= 8; ++j) {
    std::string& cell = job_.figures[current_][angleColumn(j)];
    if (packed[j].empty() || cell == packed[j]) continue;
    cell = packed[j];
    edited = true;
  }
  status_ = figureNamed() + "：已由观测手簿填入角度。" + shortfall;
  if (edited) cellsEdited();
  changed();
}

std::optional<std::string> JobSession::openBook(std::string_view bytes, const std::string& fileName,
                                                const Ask& replace) {
  FieldBookRead read = readFieldBook(bytes, job_);
  if (!read.books) {
    status_ = fileName + "：" + read.problem;
    return status_;
  }
  if (replace && hasFieldBook(job_) &&
      !replace("当前作业已有观测手簿的读数。用“" + fileName + "”替换全部读数吗？")) {
    status_ = "没有打开 " + fileName + "：手簿保持原样。";
    return status_;
  }
  int figures = 0;
  for (std::size_t i = 0; i < job_.figures.size(); ++i) {
    job_.figures[i].book = std::move((*read.books)[i]);
    figures += !job_.figures[i].book.empty();
  }
  status_ = "已打开观测手簿 " + fileName + "：" + std::to_string(figures) + " 个图形有读数。";
  changed();
  return std::nullopt;
}

std::string JobSession::bookText() const { return writeFieldBook(job_); }

std::string JobSession::bookSaveName() const {
  std::string name = saveName();
  return name.substr(0, name.size() - 4) + "-手簿.csv";
}

void JobSession::bookSaved(const std::string& where, std::size_t bytes) {
  status_ = "观测手簿已保存到 " + where + "。";
  if (bytes > kMaxJobFileBytes) status_ += "文件大于 1 MiB，“打开手簿…”不能再读入它。";
}

}  // namespace kestavo
