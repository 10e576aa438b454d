#include "app/layout.h"

#include <string_view>

namespace kestavo {
namespace {

constexpr FontSpec kFonts[] = {
    {"MS Sans Serif", 8.25},         // F1: the window's own font
    {"MS Sans Serif", 9.75},         // F2
    {"MS Sans Serif", 12},           // F3
    {"Microsoft Sans Serif", 8.25},  // F4
    {"Microsoft Sans Serif", 12},    // F5
    {"宋体", 9},                     // F6: every text field
    {"宋体", 10.5},                  // F7
    {"宋体", 15.75},                 // F8
};

constexpr LabelSpec kLabels[] = {
    {1, "Kestavo", {5640, 840, 2895, 375}, Font::F8},
    {2, "(起算数据)", {3000, 2400, 975, 255}, Font::F2},
    {3, "(观测角度)", {3000, 4320, 975, 255}, Font::F2},
    {4, " B( 1 )", {2160, 4680, 615, 255}, Font::F4},
    {5, " B( 2 )", {2160, 5040, 615, 255}, Font::F4},
    {6, " B( 3 )", {2160, 5400, 615, 255}, Font::F4},
    {7, " B( 4 )", {2160, 5760, 615, 255}, Font::F4},
    {8, " B( 5 )", {2160, 6120, 615, 255}, Font::F4},
    {9, " B( 6 )", {2160, 6480, 615, 255}, Font::F4},
    {10, " B( 7 )", {2160, 6840, 615, 255}, Font::F4},
    {11, " B( 8 )", {2160, 7200, 615, 255}, Font::F4},
    {12, " A点纵座标 Xa", {1440, 2760, 1335, 255}, Font::F4},
    {13, " A点横座标 Ya", {1440, 3120, 1335, 255}, Font::F4},
    {14, " B点纵座标 Xb", {1440, 3480, 1335, 255}, Font::F4},
    {15, " B点横座标 Yb", {1440, 3840, 1335, 255}, Font::F4},
    {16, "md1", {5760, 5760, 375, 255}, Font::F1},
    {17, "(第一组条件方程式闭合差)", {5760, 1320, 2775, 255}, Font::F7},
    {18, "w( 1--1 )", {5520, 1680, 735, 255}, Font::F4},
    {19, "w( 1--2 )", {8040, 1680, 735, 255}, Font::F4},
    {20, "(第二组条件方程式闭合差)", {5760, 2280, 2775, 255}, Font::F7},
    {21, "w( 2--1 )", {5520, 2640, 735, 255}, Font::F4},
    {22, "w( 2--2 )", {8160, 2640, 735, 255}, Font::F4},
    {23, "三角形闭合差", {4200, 1920, 1215, 255}, Font::F6},
    {24, "三角形闭合差", {6720, 1920, 1215, 255}, Font::F6},
    {25, "对角和闭合差", {4200, 2880, 1215, 255}, Font::F6},
    {26, "极条件闭合差", {6600, 2880, 1215, 255}, Font::F6},
    {27, "单位权测角中误差 ", {5040, 3360, 1575, 255}, Font::F6},
    {28, "mb", {6960, 3120, 255, 255}, Font::F4},
    {29, "md2", {8040, 5760, 375, 255}, Font::F1},
    {30, "A", {9240, 4320, 255, 255}, Font::F3},
    {31, "B", {13560, 4320, 255, 255}, Font::F3},
    {32, "P1", {11400, 2760, 255, 255}, Font::F3},
    {33, "p2", {11400, 5760, 375, 375}, Font::F3},
    {34, "b(1)", {10080, 4080, 375, 255}, Font::F1},
    {35, "b(2)", {11040, 3360, 375, 255}, Font::F1},
    {36, "b(3)", {11640, 3360, 375, 255}, Font::F1},
    {37, "(座 标 计 算 结 果)", {5880, 6960, 2175, 255}, Font::F5},
    {38, "     待定点     点位中误差 ", {4320, 5880, 1095, 375}, Font::F4},
    {39, "    待定点   点位中误差 ", {6600, 5880, 975, 375}, Font::F4},
    {40, "b(4)", {12600, 4200, 375, 255}, Font::F1},
    {41, "b(5)", {12600, 4560, 375, 255}, Font::F1},
    {42, "点  名", {5040, 7320, 615, 255}, Font::F6},
    {43, "纵 座 标", {6480, 7320, 855, 255}, Font::F6},
    {44, "横 座 标", {8400, 7320, 855, 255}, Font::F6},
    {45, " N1", {4560, 7560, 375, 255}, Font::F4},
    {46, "Xp1", {5880, 7560, 375, 255}, Font::F4},
    {47, "Yp1", {7800, 7560, 375, 255}, Font::F4},
    {48, " N2", {4560, 7920, 375, 255}, Font::F4},
    {49, "Xp2", {5880, 7920, 375, 255}, Font::F4},
    {50, "Yp2", {7800, 7920, 375, 255}, Font::F4},
    {51, " N3", {4560, 8280, 375, 255}, Font::F4},
    {52, "Xp3", {5880, 8280, 375, 255}, Font::F4},
    {53, "Yp3", {7800, 8280, 375, 255}, Font::F4},
    {54, " N4", {4560, 8640, 375, 255}, Font::F4},
    {55, "Xp4", {5880, 8640, 375, 255}, Font::F4},
    {56, "Yp4", {7800, 8640, 375, 255}, Font::F4},
    {57, "  扩大边   对数中误差", {4200, 6480, 1095, 375}, Font::F6},
    {58, "  扩大边  相对中误差", {6600, 6480, 1095, 375}, Font::F6},
    {59, "mlog", {5640, 6360, 495, 255}, Font::F1},
    {60, "1/m", {8160, 6360, 375, 255}, Font::F1},
    {61, "b(6)", {11640, 5160, 375, 255}, Font::F1},
    {62, "b(7)", {11040, 5160, 375, 255}, Font::F1},
    {63, "b(8)", {10080, 4560, 375, 255}, Font::F1},
    {64, "注: b(i) 为观测角", {10800, 6240, 1575, 255}, Font::F2},
    {65, "[ Xa,Ya ]", {8880, 4680, 855, 255}, Font::F1},
    {66, "[ Xb,Yb ]", {13320, 4680, 855, 255}, Font::F1},
    {67, "[ Xp1,Yp1 ]", {11760, 2880, 1095, 255}, Font::F1},
    {68, "[ Xp2,Yp2 ]", {11760, 5880, 1095, 255}, Font::F1},
};

// Each field with its captions: the symbol above it (or the caption to its
// left in the input column and the results table) and the Chinese caption.
constexpr FieldSpec kFields[] = {
    {{1}, {2760, 2745, 1335, kFieldHeight}, {12, 0}},
    {{2}, {2760, 3105, 1335, kFieldHeight}, {13, 0}},
    {{3}, {2760, 3465, 1335, kFieldHeight}, {14, 0}},
    {{4}, {2760, 3825, 1335, kFieldHeight}, {15, 0}},
    {{5, 0}, {2760, 4665, 1335, kFieldHeight}, {4, 0}},
    {{5, 1}, {2760, 5025, 1335, kFieldHeight}, {5, 0}},
    {{5, 2}, {2760, 5385, 1335, kFieldHeight}, {6, 0}},
    {{5, 3}, {2760, 5745, 1335, kFieldHeight}, {7, 0}},
    {{5, 4}, {2760, 6105, 1335, kFieldHeight}, {8, 0}},
    {{5, 5}, {2760, 6465, 1335, kFieldHeight}, {9, 0}},
    {{5, 6}, {2760, 6825, 1335, kFieldHeight}, {10, 0}},
    {{5, 7}, {2760, 7185, 1335, kFieldHeight}, {11, 0}},
    {{6}, {5400, 1905, 1095, kFieldHeight}, {18, 23}},
    {{7}, {7920, 1905, 1095, kFieldHeight}, {19, 24}},
    {{8}, {5400, 2865, 1095, kFieldHeight}, {21, 25}},
    {{9}, {7800, 2865, 1575, kFieldHeight}, {22, 26}},
    {{10}, {6600, 3345, 975, kFieldHeight}, {28, 27}},
    {{11}, {5400, 5985, 1095, kFieldHeight}, {16, 38}},
    {{12}, {7680, 5985, 1095, kFieldHeight}, {29, 39}},
    {{25}, {5280, 6585, 1215, kFieldHeight}, {59, 57}},
    {{26}, {7680, 6585, 1215, kFieldHeight}, {60, 58}},
    {{13}, {4920, 7545, 855, kFieldHeight}, {45, 42}},
    {{14}, {6240, 7545, 1335, kFieldHeight}, {46, 43}},
    {{15}, {8160, 7545, 1335, kFieldHeight}, {47, 44}},
    {{16}, {4920, 7905, 855, kFieldHeight}, {48, 42}},
    {{17}, {6240, 7905, 1335, kFieldHeight}, {49, 43}},
    {{18}, {8160, 7905, 1335, kFieldHeight}, {50, 44}},
    {{19}, {4920, 8265, 855, kFieldHeight}, {51, 42}},
    {{20}, {6240, 8265, 1335, kFieldHeight}, {52, 43}},
    {{21}, {8160, 8265, 1335, kFieldHeight}, {53, 44}},
    {{22}, {4920, 8625, 855, kFieldHeight}, {54, 42}},
    {{23}, {6240, 8625, 1335, kFieldHeight}, {55, 43}},
    {{24}, {8160, 8625, 1335, kFieldHeight}, {56, 44}},
};

constexpr ButtonSpec kButtons[] = {
    {1, "计 算", {5880, 9120, 855, 495}},
    {2, "结 束", {7200, 9120, 855, 495}},
};

// The figure: A (9480, 4440), B (13560, 4440), P1 (11520, 3000), p2 (11520, 5760).
constexpr LineSpec kLines[] = {
    {1, 9480, 4440, 13560, 4440, true},    // A-B, the base line
    {2, 11520, 3000, 9480, 4440, false},   // P1-A
    {3, 11520, 3000, 13560, 4440, false},  // P1-B
    {4, 9480, 4440, 11520, 5760, false},   // A-p2
    {5, 13560, 4440, 11520, 5760, false},  // B-p2
    {6, 11520, 3000, 11520, 5760, false},  // P1-p2, the other diagonal
};

constexpr const char* kTabOrder[] = {
    "Text1",    "Text2",    "Text3",    "Text4",    "Text5(0)", "Text5(1)", "Text5(2)",
    "Text5(3)", "Text5(4)", "Text5(5)", "Text5(6)", "Text5(7)", "Text6",    "Text7",
    "Text8",    "Text9",    "Text10",   "Text11",   "Text12",   "Text13",   "Text14",
    "Text15",   "Text16",   "Text17",   "Text18",   "Command1", "Command2", "Text19",
    "Text20",   "Text21",   "Text22",   "Text23",   "Text24",   "Text25",   "Text26",
};

}  // namespace

const FontSpec& fontSpec(Font font) { return kFonts[static_cast<int>(font)]; }
std::span<const LabelSpec> labelSpecs() { return kLabels; }
std::span<const FieldSpec> fieldSpecs() { return kFields; }
std::span<const ButtonSpec> buttonSpecs() { return kButtons; }
std::span<const LineSpec> lineSpecs() { return kLines; }
std::span<const char* const> tabOrder() { return kTabOrder; }

std::string fieldCaption(const FieldSpec& field) {
  std::string out;
  for (const int number : field.labels) {
    if (number == 0) continue;
    for (const auto& label : kLabels) {
      if (label.number != number) continue;
      // Words of the caption, split at ASCII blanks.
      const std::string_view caption = label.caption;
      std::size_t i = 0;
      while (i < caption.size()) {
        while (i < caption.size() && caption[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < caption.size() && caption[i] != ' ') ++i;
        if (i > start) {
          if (!out.empty()) out += ' ';
          out.append(caption.substr(start, i - start));
        }
      }
    }
  }
  return out;
}

}  // namespace kestavo
