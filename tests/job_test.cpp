// The job beside the window: field-book angle forms, the job file, and the
// two routes between the table and a calculation.
#include <gtest/gtest.h>

#include "app/calculation.h"
#include "entry/entry_texts.h"
#include "job/angle_forms.h"
#include "job/job_file.h"
#include "job/job_session.h"
#include "job/table_route.h"
#include "job/text_encoding.h"
#include "random_figure.h"
#include "scripted_form.h"
#include "stop_cases.h"

namespace kestavo {
namespace {

using testing::ScriptedForm;

struct AngleCase {
  const char* typed;
  const char* packed;   // the cell afterwards
  const char* problem;  // a part of the message, "" for none
};

TEST(FieldBookAngleTest, BecomesPackedOrIsRefused) {
  const AngleCase cases[] = {
      {"43°05′07.5″", "43.05075", ""},
      {"43°5'7\"", "43.0507", ""},
      {" 123° 45′ 06″ ", "123.4506", ""},
      {"90°", "90.0000", ""},
      {"45°30′", "45.3000", ""},
      {"45°30'15''", "45.3015", ""},
      {"7 8 9.25", "7.080925", ""},
      {"45-30-15", "45.3015", ""},
      {"359 59 59.99", "359.595999", ""},
      // Plain packed angles stay as typed, trailing zeros included.
      {"45.3000", "45.3000", ""},
      {"45.3", "45.3", ""},
      {"-45.3015", "-45.3015", ""},
      {"abc", "abc", ""},
      {"", "", ""},
      // A minute or a second of 60 or more, in every form.
      {"43°61′11″", "43°61′11″", "“43°61′11″”中的分是 61，分和秒都应小于 60。"},
      {"43°59′60″", "43°59′60″", "中的秒是 60"},
      {"43 60 00", "43 60 00", "中的分是 60"},
      {"43-05-75.5", "43-05-75.5", "中的秒是 75"},
      {"43.6111", "43.6111", "“43.6111”中的分是 61，分和秒都应小于 60。"},
      {"43.0560", "43.0560", "中的秒是 60"},
      {"43.006", "43.006", "中的秒是 60"},
      {"45.5959", "45.5959", ""},
      // Not an angle form: kept for the number reading to judge.
      {"45°30′15", "45°30′15", ""},
      {"45 30", "45 30", ""},
  };
  for (const auto& c : cases) {
    const AngleText result = fieldBookAngle(c.typed);
    EXPECT_EQ(result.packed, c.packed) << c.typed;
    if (*c.problem == '\0')
      EXPECT_EQ(result.problem, "") << c.typed;
    else
      EXPECT_NE(result.problem.find(c.problem), std::string::npos)
          << c.typed << ": " << result.problem;
  }
}

Figure figureOf(std::initializer_list<const char*> values) {
  Figure f;
  int c = 0;
  for (const char* v : values) f.values[c++] = v;
  return f;
}

const Figure kWorked =
    figureOf({"方形", "1000", "1000", "1000", "2000", "P1", "B", "P2", "A", "45.0004", "45.0000",
              "45.0000", "45.0000", "45.0000", "45.0000", "45.0000", "45.0002"});

TEST(JobFileTest, WritesTheHeaderAndEveryValueAsTyped) {
  Job job;
  job.figures.push_back(kWorked);
  Figure odd = kWorked;
  odd[Column::Name] = "东山, \"北\"";
  odd[Column::N1] = "=A1";
  odd[Column::N2] = "'quoted";
  odd[Column::N3] = "line\nbreak";
  odd[Column::Xa] = "-12.500";  // a number: no apostrophe
  odd[Column::N4] = "@home";
  job.figures.push_back(odd);
  EXPECT_EQ(writeJobFile(job),
            "\xEF\xBB\xBF"
            "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\r\n"
            "方形,1000,1000,1000,2000,P1,B,P2,A,45.0004,45.0000,45.0000,45.0000,45.0000,45.0000,"
            "45.0000,45.0002\r\n"
            "\"东山, \"\"北\"\"\",-12.500,1000,1000,2000,'=A1,''quoted,\"line\nbreak\",'@home,"
            "45.0004,45.0000,45.0000,45.0000,45.0000,45.0000,45.0000,45.0002\r\n");
}

TEST(JobFileTest, ReadsBackExactlyWhatWasWritten) {
  Job job;
  job.figures.push_back(kWorked);
  Figure odd = figureOf({"", "+1", "-", "=1+2", "'", "\"", ",", "\r\n", "  blank  ", "''x", "@",
                         "43°05′07.5″", "", "1e3", "０.５", "-0", "东"});
  job.figures.push_back(odd);
  job.figures.push_back(Figure{});  // nothing typed yet: written, but read as a blank row
  const JobFileRead read = readJobFile(writeJobFile(job));
  ASSERT_TRUE(read.job) << read.problem;
  job.figures.pop_back();
  EXPECT_EQ(*read.job, job);
}

std::string row(const Figure& f, const std::string& separator = ",") {
  std::string out;
  for (int c = 0; c < kColumnCount; ++c) out += (c ? separator : "") + f.values[c];
  return out;
}

TEST(JobFileTest, ReadsWhatSpreadsheetsWrite) {
  // Columns in another order, an extra column, LF line ends, blank rows,
  // no byte-order mark.
  const std::string text =
      "note,B8,B7,B6,B5,B4,B3,B2,B1,N4,N3,N2,N1,Yb,Xb,Ya,Xa,name\n"
      "\n"
      "x,45.0002,45.0000,45.0000,45.0000,45.0000,45.0000,45.0000,45.0004,A,P2,B,P1,2000,1000,1000,"
      "1000,方形\n"
      ",,,,,,,,,,,,,,,,,\n";
  const JobFileRead read = readJobFile(text);
  ASSERT_TRUE(read.job) << read.problem;
  ASSERT_EQ(read.job->figures.size(), 1u);
  EXPECT_EQ(read.job->figures[0], kWorked);
}

TEST(JobFileTest, ReadsGb18030) {
  // "东山" in GBK, and U+20000, which GB18030 writes in four bytes.
  const std::string header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\r\n";
  const std::string gbk =
      header + "\xB6\xAB\xC9\xBD,1,2,3,4,\x95\x32\x82\x36,B,P2,A,1,2,3,4,5,6,7,8\r\n";
  const JobFileRead read = readJobFile(gbk);
  ASSERT_TRUE(read.job) << read.problem;
  EXPECT_EQ(read.job->figures[0][Column::Name], "东山");
  EXPECT_EQ(read.job->figures[0][Column::N1], "\xF0\xA0\x80\x80");
}

TEST(JobFileTest, RefusesAnUnusableFileWithOneMessage) {
  const std::string header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\r\n";
  const std::string good = row(kWorked) + "\r\n";
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "第 1 行（标题行）缺少列“name”，没有打开。"},
      {"name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7\r\n" + good,
       "第 1 行（标题行）缺少列“B8”，没有打开。"},
      {"\r\n" + header.substr(0, header.size() - 2) + ",Xa\r\n",
       "第 2 行（标题行）的列“Xa”出现了两次，没有打开。"},
      {header + good + "a,b\r\n", "第 3 行有 2 个值，标题行有 17 列，没有打开。"},
      {header + good + good + row(kWorked) + ",extra\r\n",
       "第 4 行有 18 个值，标题行有 17 列，没有打开。"},
      {header + "\"unclosed,1\r\n" + good, "第 2 行第 1 列的引号不成对，没有打开。"},
      {header + "a,b\"c\r\n", "第 2 行第 2 列的引号不成对，没有打开。"},
      {header + "\"a\"b,1\r\n", "第 2 行第 1 列的引号不成对，没有打开。"},
      {header + "\"multi\nline\",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n\"x",
       "第 4 行第 1 列的引号不成对，没有打开。"},
      {header + "\xFF\xFE\xFD,1", "文件的编码既不是 UTF-8 也不是 GB18030，没有打开。"},
      {"\xEF\xBB\xBF" + header + "\xB6\xAB", "文件以 UTF-8 标记开头，内容却不是 UTF-8，没有打开。"},
      {std::string(kMaxJobFileBytes + 1, 'x'), "文件大于 1 MiB，没有打开。"},
  };
  for (const auto& c : cases) {
    const JobFileRead read = readJobFile(c.bytes);
    EXPECT_FALSE(read.job) << c.message;
    EXPECT_EQ(read.problem, c.message);
  }
}

// The details' columns: optional, in any order, written only when a figure
// has one, so that a job without them is written as before byte for byte.
TEST(JobFileTest, DetailsAreOptionalColumnsWrittenOnlyWhenFilled) {
  const std::string plain = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\r\n";
  const std::string row = "东山,1,2,3,4,P1,B,P2,A,45,45,45,45,45,45,45,45\r\n";
  // Written before details existed: opens, and is written again the same.
  const JobFileRead old = readJobFile("\xEF\xBB\xBF" + plain + row);
  ASSERT_TRUE(old.job) << old.problem;
  EXPECT_EQ(writeJobFile(*old.job), "\xEF\xBB\xBF" + plain + row);

  // Details in any order, some columns missing; read into their figure.
  const JobFileRead withDetails = readJobFile(
      "grade,name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8,reviewer,project\r\n"
      "四等,东山,1,2,3,4,P1,B,P2,A,45,45,45,45,45,45,45,45,王五,'=城东控制网\r\n");
  ASSERT_TRUE(withDetails.job) << withDetails.problem;
  const Figure& f = withDetails.job->figures[0];
  EXPECT_EQ(f[Detail::Grade], "四等");
  EXPECT_EQ(f[Detail::Reviewer], "王五");
  EXPECT_EQ(f[Detail::Project], "=城东控制网");
  EXPECT_EQ(f[Detail::Observer], "");
  EXPECT_EQ(f[Column::Name], "东山");
  // Written with every detail column, after the figure's, and read back.
  const std::string written = writeJobFile(*withDetails.job);
  EXPECT_NE(written.find("B8,project,grid,instrument,observer,observed,computer,checker,reviewer,grade,instrument_class\r\n"),
            std::string::npos);
  EXPECT_NE(written.find(",'=城东控制网,"), std::string::npos);  // the formula guard
  EXPECT_EQ(readJobFile(written).job->figures[0], f);

  // A details column twice is refused like any other.
  EXPECT_EQ(readJobFile("name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8,grade,grade\r\n").problem,
            "第 1 行（标题行）的列“grade”出现了两次，没有打开。");
}

TEST(JobSessionTest, DetailsGoToTheFigureOrToEveryFigure) {
  JobSession session;
  session.addFigure();
  std::array<std::string, kDetailCount> details{};
  details[detailIndex(Detail::Project)] = "城东控制网";
  details[detailIndex(Detail::Grade)] = "二等";  // not set this way: the panel chooses it
  session.setDetails(details, false);
  EXPECT_EQ(session.job().figures[1][Detail::Project], "城东控制网");
  EXPECT_EQ(session.job().figures[0][Detail::Project], "");
  EXPECT_EQ(session.job().figures[1][Detail::Grade], "");
  session.setDetails(details, true);
  EXPECT_EQ(session.job().figures[0][Detail::Project], "城东控制网");
  session.editDetail(Detail::Grade, "三等");
  EXPECT_EQ(session.figure()[Detail::Grade], "三等");
  EXPECT_EQ(session.job().figures[0][Detail::Grade], "");
}

TEST(JobFileTest, AFileOfExactlyOneMebibyteOpens) {
  const std::string header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\r\n";
  const std::string rest = ",2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8\r\n";
  std::string text = header + std::string(kMaxJobFileBytes - header.size() - rest.size(), 'n') + rest;
  ASSERT_EQ(text.size(), kMaxJobFileBytes);
  const JobFileRead read = readJobFile(text);
  ASSERT_TRUE(read.job) << read.problem;
  EXPECT_EQ(read.job->figures.size(), 1u);
  text.insert(header.size(), "n");
  EXPECT_EQ(readJobFile(text).problem, "文件大于 1 MiB，没有打开。");
}

TEST(JobFileTest, HoldsAtMostTenThousandFigures) {
  const std::string header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8\n";
  std::string text = header;
  for (std::size_t i = 0; i < kMaxJobFigures; ++i) text += "1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8\n";
  const JobFileRead full = readJobFile(text);
  ASSERT_TRUE(full.job) << full.problem;
  EXPECT_EQ(full.job->figures.size(), kMaxJobFigures);
  text += "1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8\n";
  EXPECT_EQ(readJobFile(text).problem, "文件中的图形多于 10000 个，没有打开。");
}

TEST(TextEncodingTest, TellsWellFormedUtf8) {
  EXPECT_TRUE(isUtf8("plain 东 \xF0\xA0\x80\x80"));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xE4\xB8", "\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(isUtf8(bad)) << ::testing::PrintToString(std::string(bad));
}

// The figure of a random realistic figure as a user would type it.
Figure tableFigure(const testing::Figure& f) {
  Figure out;
  out[Column::Name] = "随机";
  for (int k = 0; k < 4; ++k) out[coordinateColumn(k)] = f.coordinates[k];
  const char* names[] = {"P1", "B", "P2", "A"};
  for (int i = 1; i <= 4; ++i) out[nameColumn(i)] = names[i - 1];
  for (int i = 1; i <= 8; ++i) out[angleColumn(i)] = f.packed[i - 1];
  return out;
}

std::vector<std::string> promptReplies(const Figure& f) {
  std::vector<std::string> coordinates, names, angles;
  for (int k = 0; k < 4; ++k) coordinates.push_back(f[coordinateColumn(k)]);
  for (int i = 1; i <= 4; ++i) names.push_back(f[nameColumn(i)]);
  for (int i = 1; i <= 8; ++i) angles.push_back(f[angleColumn(i)]);
  return testing::confirmedReplies(coordinates, names, angles);
}

// What a route leaves in the window: every write in order, and the stop.
struct RouteResult {
  std::vector<std::string> writes;
  RunResult result;
};

RouteResult byPrompts(const Figure& f, Figure& filled) {
  ScriptedForm window(promptReplies(f));
  PromptFillingPort port(window, filled, nullptr);
  RunResult result = runGuarded(port);
  EXPECT_TRUE(window.scriptUsedUp());
  return {window.writes(), result};
}

RouteResult byTable(const Figure& f) {
  ScriptedForm window;  // no replies: any dialog would fail the test
  JobSession session;
  for (int c = 0; c < kColumnCount; ++c) session.editCell(static_cast<Column>(c), f.values[c]);
  RunResult result = session.calculateFromTable(window);
  for (const auto& entry : window.log) EXPECT_NE(entry.rfind("ask ", 0), 0u) << entry;
  return {window.writes(), result};
}

void expectSameRoutes(const Figure& f) {
  Figure filled;
  filled[Column::Name] = f[Column::Name];
  const RouteResult prompts = byPrompts(f, filled);
  const RouteResult table = byTable(f);
  EXPECT_EQ(table.writes, prompts.writes);
  EXPECT_EQ(table.result.outcome, prompts.result.outcome);
  EXPECT_EQ(table.result.message, prompts.result.message);
  // The prompt route leaves exactly the figure's values in the table.
  EXPECT_EQ(filled, f);
}

TEST(TableRouteTest, ShowsWhatThePromptsShowForRandomFigures) {
  testing::Random random(20261212);
  for (int n = 0; n < 1000; ++n) {
    SCOPED_TRACE(n);
    expectSameRoutes(tableFigure(testing::randomFigure(random)));
    if (HasFailure()) break;
  }
}

TEST(TableRouteTest, StopsWhereThePromptsStop) {
  for (const auto& c : testing::stopCases()) {
    SCOPED_TRACE(c.name);
    Figure f;
    for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = c.coordinates[k];
    const char* names[] = {"P1", "B", "P2", "A"};
    for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = names[i - 1];
    for (int i = 1; i <= 8; ++i) f[angleColumn(i)] = c.angles[i - 1];
    expectSameRoutes(f);
    EXPECT_EQ(byTable(f).result.outcome, Outcome::Stopped);
  }
  // The exactly closing square stops when 1/m is formed: the same there too.
  Figure square = kWorked;
  for (int i = 1; i <= 8; ++i) square[angleColumn(i)] = "45";
  expectSameRoutes(square);
}

TEST(TableRouteTest, AnglesInFieldBookFormsGiveTheirPackedResults) {
  Figure typed = kWorked;
  typed[Column::B1] = "45°00′04″";
  typed[Column::B8] = "45 0 2";
  ScriptedForm fromTable, fromPrompts(promptReplies(kWorked));
  JobSession session;
  for (int c = 0; c < kColumnCount; ++c) session.editCell(static_cast<Column>(c), typed.values[c]);
  EXPECT_EQ(session.calculateFromTable(fromTable).outcome, Outcome::Finished);
  runCalculation(fromPrompts);
  // The window shows the packed text, as if it had been typed at the prompt.
  EXPECT_EQ(fromTable.texts["Text5(0)"], " 45.0004");
  EXPECT_EQ(fromTable.writes(), fromPrompts.writes());
}

TEST(TableRouteTest, RefusesACellThatCannotStartACalculation) {
  struct Case {
    Column column;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {Column::Xa, "", "A点纵坐标 Xa：未填写。"},
      {Column::Yb, "2000m", "B点横坐标 Yb：“2000m”不是数值。"},
      {Column::B3, "43.6111", "b(3) 测站 P1：“43.6111”中的分是 61，分和秒都应小于 60。"},
      {Column::B8, "45°30′75″", "b(8) 测站 A：“45°30′75″”中的秒是 75，分和秒都应小于 60。"},
      {Column::B5, "  ", "b(5) 测站 B：“  ”不是数值。"},
  };
  for (const auto& c : cases) {
    Figure f = kWorked;
    f[c.column] = c.value;
    JobSession session;
    for (int k = 0; k < kColumnCount; ++k) session.editCell(static_cast<Column>(k), f.values[k]);
    ScriptedForm window;
    const RunResult result = session.calculateFromTable(window);
    EXPECT_EQ(result.outcome, Outcome::Refused) << c.value;
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.cell, c.column);
    EXPECT_EQ(session.status(), c.message);
    EXPECT_TRUE(window.log.empty()) << "a refused table starts nothing";
  }
  // Names are free text, as the prompts take them: an empty one is no problem.
  Figure unnamed = kWorked;
  unnamed[Column::N2] = "";
  unnamed[Column::Name] = "";
  EXPECT_FALSE(checkFigure(unnamed).problem);
}

TEST(PromptRouteTest, WritesOnlyConfirmedValuesAndEveryName) {
  const auto& xa = kCoordinateTexts[0];
  ScriptedForm window({"1000", "0", "1001", "", "abc", "", "2.5", "", "3", "", "P1", ""});
  Figure figure;
  std::vector<Column> told;
  PromptFillingPort port(window, figure, [&](Column c) { told.push_back(c); });
  EXPECT_THROW(runCalculation(port), std::logic_error);  // the script ends at Yb's re-entry
  EXPECT_EQ(window.log[0], "ask " + xa.firstPrompt);
  EXPECT_EQ(figure[Column::Xa], "1001");  // the re-entered value, once confirmed
  EXPECT_EQ(figure[Column::Ya], "2.5");   // "abc" was never confirmed
  EXPECT_EQ(figure[Column::Xb], "3");
  EXPECT_EQ(figure[Column::Yb], "");  // "P1" is no number: asked for again
  EXPECT_EQ(told, (std::vector<Column>{Column::Xa, Column::Ya, Column::Xb}));
}

TEST(PromptRouteTest, KeepsWhatWasConfirmedWhenTheUserGivesUp) {
  class GivingUp : public ScriptedForm {
   public:
    using ScriptedForm::ScriptedForm;
    std::string ask(const std::string& message) override {
      if (scriptUsedUp()) throw CalculationCancelled();
      return ScriptedForm::ask(message);
    }
  } window({"1000", "", "1000", "", "1000", "", "2000", "", "P1", "B", "P2", "A", "45.0004", ""});
  JobSession session;
  session.editCell(Column::B2, "earlier");
  int stored = 0;
  session.setStore([&](const std::string&) { ++stored; });
  const RunResult result = session.calculateFromPrompts(window, nullptr);
  EXPECT_EQ(result.outcome, Outcome::Cancelled);
  EXPECT_EQ(session.figure()[Column::B1], "45.0004");
  EXPECT_EQ(session.figure()[Column::N4], "A");
  EXPECT_EQ(session.figure()[Column::B2], "earlier");  // never confirmed this time
  EXPECT_EQ(stored, 9);                                // every cell kept as soon as it was written
  EXPECT_NE(session.status().find("已放弃"), std::string::npos) << session.status();
}

TEST(JobSessionTest, StatusTellsWhatTheWindowShows) {
  JobSession session;
  for (int c = 0; c < kColumnCount; ++c)
    session.editCell(static_cast<Column>(c), kWorked.values[c]);
  ScriptedForm window;
  ASSERT_EQ(session.calculateFromTable(window).outcome, Outcome::Finished);
  EXPECT_NE(session.status().find("按表计算（"), std::string::npos) << session.status();
  EXPECT_NE(session.status().find("完成：窗口显示图形“方形”的结果。"), std::string::npos)
      << session.status();

  session.editCell(Column::Xb, "1000");
  session.editCell(Column::Yb, "1000");
  ASSERT_EQ(session.calculateFromTable(window).outcome, Outcome::Stopped);
  EXPECT_NE(session.status().find("）中止：A、B 两点的坐标相同"), std::string::npos)
      << session.status();
}

TEST(JobSessionTest, FiguresAreAddedSelectedAndRemoved) {
  JobSession session;
  session.editCell(Column::Name, "一");
  session.addFigure();
  session.editCell(Column::Name, "三");
  session.select(0);
  session.addFigure();
  session.editCell(Column::Name, "二");
  ASSERT_EQ(session.job().figures.size(), 3u);
  EXPECT_EQ(session.figureTitle(1), "2  二");
  EXPECT_EQ(session.job().figures[2][Column::Name], "三");
  session.select(2);
  session.removeFigure();
  EXPECT_EQ(session.current(), 1);
  session.removeFigure();
  session.removeFigure();  // the last figure is emptied, never removed
  ASSERT_EQ(session.job().figures.size(), 1u);
  EXPECT_EQ(session.figure(), Figure{});
  session.select(5);  // out of range: nothing changes
  EXPECT_EQ(session.current(), 0);
}

TEST(JobSessionTest, OpeningABrokenFileLeavesTheJobAsItWas) {
  JobSession session;
  session.editCell(Column::Name, "在做");
  std::string kept;
  session.setStore([&](const std::string& file) { kept = file; });
  EXPECT_EQ(session.openFile("name,Xa\n1,2\n", "坏.csv"),
            "坏.csv：第 1 行（标题行）缺少列“Ya”，没有打开。");
  EXPECT_EQ(session.figure()[Column::Name], "在做");
  EXPECT_EQ(kept, "");  // nothing changed, nothing stored

  Job job;
  job.figures = {kWorked, kWorked};
  EXPECT_EQ(session.openFile(writeJobFile(job), "好.csv"), std::nullopt);
  EXPECT_EQ(session.job(), job);
  EXPECT_EQ(session.status(), "已打开 好.csv：2 个图形。");
  EXPECT_EQ(kept, writeJobFile(job));

  JobSession restarted;
  EXPECT_TRUE(restarted.restore(kept));
  EXPECT_EQ(restarted.job(), job);
  JobSession unreadable;
  EXPECT_FALSE(unreadable.restore("garbage\xFF"));
  EXPECT_EQ(unreadable.job().figures.size(), 1u);
  EXPECT_NE(unreadable.status().find("上次的作业无法读入"), std::string::npos)
      << unreadable.status();
}

TEST(JobSessionTest, LeavingAnAngleCellPacksIt) {
  JobSession session;
  session.editCell(Column::B4, "43°5′7″");
  EXPECT_EQ(session.leaveCell(Column::B4), std::nullopt);
  EXPECT_EQ(session.figure()[Column::B4], "43.0507");
  session.editCell(Column::B4, "43°65′7″");
  EXPECT_EQ(session.leaveCell(Column::B4),
            "b(4) 测站 B：“43°65′7″”中的分是 65，分和秒都应小于 60。");
  EXPECT_EQ(session.figure()[Column::B4], "43°65′7″");
  session.editCell(Column::N1, "1°2′3″");  // a name stays as typed
  EXPECT_EQ(session.leaveCell(Column::N1), std::nullopt);
  EXPECT_EQ(session.figure()[Column::N1], "1°2′3″");
}

// 10,000 figures of realistic values are more than a file to open may
// hold, but the program's own kept copy comes back whole.
TEST(JobSessionTest, ALargeKeptJobComesBack) {
  Figure gauss = kWorked;  // coordinates of Gauss projection size
  gauss[Column::Xa] = "3512345.678";
  gauss[Column::Ya] = "39487654.321";
  gauss[Column::Xb] = "3513537.903";
  gauss[Column::Yb] = "39488602.660";
  Job job;
  job.figures.assign(kMaxJobFigures, gauss);
  const std::string kept = writeJobFile(job);
  ASSERT_GT(kept.size(), kMaxJobFileBytes);
  EXPECT_FALSE(readJobFile(kept).job);
  JobSession session;
  session.restore(kept);
  EXPECT_EQ(session.job(), job);
  session.saved("大.csv", kept.size());
  EXPECT_NE(session.status().find("文件大于 1 MiB"), std::string::npos) << session.status();
}

TEST(JobSessionTest, SaveNameIsTheFigureName) {
  JobSession session;
  EXPECT_EQ(session.saveName(), "kestavo.csv");
  session.editCell(Column::Name, "东山 a/b");
  EXPECT_EQ(session.saveName(), "东山 a_b.csv");
}

}  // namespace
}  // namespace kestavo
