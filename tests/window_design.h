// The main window as designed, written out once more apart from the
// layout table the window is built from (app/layout.cpp), so that a slip in
// either shows: every control's place and size in twips (15 to the pixel),
// its caption and font, the lines of the figure, the colours and the order
// of the Tab key. Do not generate this from app/layout.cpp.
#pragma once
#include <array>

namespace kestavo::testing {

// A font as designed; window_look_test requires a control's family and point size to equal these
// exactly, and the font to be bold.
struct DesignFont {
  // Compared through QString::fromUtf8, so the non-Latin family names must stay UTF-8 encoded.
  const char* family;
  // Compared with == against QFont::pointSizeF, so a value such as 8.25 must match exactly, not be
  // rounded.
  double points;  // every font is bold
};

// F1..F8.
inline constexpr std::array<DesignFont, 8> kDesignFonts = {{
    {"MS Sans Serif", 8.25},
    {"MS Sans Serif", 9.75},
    {"MS Sans Serif", 12},
    {"Microsoft Sans Serif", 8.25},
    {"Microsoft Sans Serif", 12},
    {"宋体", 9},
    {"宋体", 10.5},
    {"宋体", 15.75},
}};

// A label as designed; the test finds it by object name and checks its geometry, text and font
// against this entry.
struct DesignLabel {
  // Object name given to findChild; an entry that matches no QLabel fails the test.
  const char* name;
  // Compared whole with the label's text, leading blanks and inner runs of spaces included, so "
  // B( 1 )" and "B( 1 )" differ.
  const char* caption;
  // Twips; each value is turned into pixels on its own by qRound(twips / 15.0), so Label1's 5640,
  // 840, 2895, 375 become 376, 56, 193, 25.
  int left, top, width, height;
  // Read as kDesignFonts[font - 1]; 0 or a value above 8 would index outside the table.
  int font;  // 1..8 for F1..F8
};

// The entry count must equal the number of QLabel children of the window, so a label added to the
// window needs an entry here too.
inline constexpr DesignLabel kDesignLabels[] = {
    {"Label1", "Kestavo", 5640, 840, 2895, 375, 8},
    {"Label2", "(起算数据)", 3000, 2400, 975, 255, 2},
    {"Label3", "(观测角度)", 3000, 4320, 975, 255, 2},
    {"Label4", " B( 1 )", 2160, 4680, 615, 255, 4},
    {"Label5", " B( 2 )", 2160, 5040, 615, 255, 4},
    {"Label6", " B( 3 )", 2160, 5400, 615, 255, 4},
    {"Label7", " B( 4 )", 2160, 5760, 615, 255, 4},
    {"Label8", " B( 5 )", 2160, 6120, 615, 255, 4},
    {"Label9", " B( 6 )", 2160, 6480, 615, 255, 4},
    {"Label10", " B( 7 )", 2160, 6840, 615, 255, 4},
    {"Label11", " B( 8 )", 2160, 7200, 615, 255, 4},
    {"Label12", " A点纵座标 Xa", 1440, 2760, 1335, 255, 4},
    {"Label13", " A点横座标 Ya", 1440, 3120, 1335, 255, 4},
    {"Label14", " B点纵座标 Xb", 1440, 3480, 1335, 255, 4},
    {"Label15", " B点横座标 Yb", 1440, 3840, 1335, 255, 4},
    {"Label16", "md1", 5760, 5760, 375, 255, 1},
    {"Label17", "(第一组条件方程式闭合差)", 5760, 1320, 2775, 255, 7},
    {"Label18", "w( 1--1 )", 5520, 1680, 735, 255, 4},
    {"Label19", "w( 1--2 )", 8040, 1680, 735, 255, 4},
    {"Label20", "(第二组条件方程式闭合差)", 5760, 2280, 2775, 255, 7},
    {"Label21", "w( 2--1 )", 5520, 2640, 735, 255, 4},
    {"Label22", "w( 2--2 )", 8160, 2640, 735, 255, 4},
    {"Label23", "三角形闭合差", 4200, 1920, 1215, 255, 6},
    {"Label24", "三角形闭合差", 6720, 1920, 1215, 255, 6},
    {"Label25", "对角和闭合差", 4200, 2880, 1215, 255, 6},
    {"Label26", "极条件闭合差", 6600, 2880, 1215, 255, 6},
    {"Label27", "单位权测角中误差 ", 5040, 3360, 1575, 255, 6},
    {"Label28", "mb", 6960, 3120, 255, 255, 4},
    {"Label29", "md2", 8040, 5760, 375, 255, 1},
    {"Label30", "A", 9240, 4320, 255, 255, 3},
    {"Label31", "B", 13560, 4320, 255, 255, 3},
    {"Label32", "P1", 11400, 2760, 255, 255, 3},
    {"Label33", "p2", 11400, 5760, 375, 375, 3},
    {"Label34", "b(1)", 10080, 4080, 375, 255, 1},
    {"Label35", "b(2)", 11040, 3360, 375, 255, 1},
    {"Label36", "b(3)", 11640, 3360, 375, 255, 1},
    {"Label37", "(座 标 计 算 结 果)", 5880, 6960, 2175, 255, 5},
    {"Label38", "     待定点     点位中误差 ", 4320, 5880, 1095, 375, 4},
    {"Label39", "    待定点   点位中误差 ", 6600, 5880, 975, 375, 4},
    {"Label40", "b(4)", 12600, 4200, 375, 255, 1},
    {"Label41", "b(5)", 12600, 4560, 375, 255, 1},
    {"Label42", "点  名", 5040, 7320, 615, 255, 6},
    {"Label43", "纵 座 标", 6480, 7320, 855, 255, 6},
    {"Label44", "横 座 标", 8400, 7320, 855, 255, 6},
    {"Label45", " N1", 4560, 7560, 375, 255, 4},
    {"Label46", "Xp1", 5880, 7560, 375, 255, 4},
    {"Label47", "Yp1", 7800, 7560, 375, 255, 4},
    {"Label48", " N2", 4560, 7920, 375, 255, 4},
    {"Label49", "Xp2", 5880, 7920, 375, 255, 4},
    {"Label50", "Yp2", 7800, 7920, 375, 255, 4},
    {"Label51", " N3", 4560, 8280, 375, 255, 4},
    {"Label52", "Xp3", 5880, 8280, 375, 255, 4},
    {"Label53", "Yp3", 7800, 8280, 375, 255, 4},
    {"Label54", " N4", 4560, 8640, 375, 255, 4},
    {"Label55", "Xp4", 5880, 8640, 375, 255, 4},
    {"Label56", "Yp4", 7800, 8640, 375, 255, 4},
    {"Label57", "  扩大边   对数中误差", 4200, 6480, 1095, 375, 6},
    {"Label58", "  扩大边  相对中误差", 6600, 6480, 1095, 375, 6},
    {"Label59", "mlog", 5640, 6360, 495, 255, 1},
    {"Label60", "1/m", 8160, 6360, 375, 255, 1},
    {"Label61", "b(6)", 11640, 5160, 375, 255, 1},
    {"Label62", "b(7)", 11040, 5160, 375, 255, 1},
    {"Label63", "b(8)", 10080, 4560, 375, 255, 1},
    {"Label64", "注: b(i) 为观测角", 10800, 6240, 1575, 255, 2},
    {"Label65", "[ Xa,Ya ]", 8880, 4680, 855, 255, 1},
    {"Label66", "[ Xb,Yb ]", 13320, 4680, 855, 255, 1},
    {"Label67", "[ Xp1,Yp1 ]", 11760, 2880, 1095, 255, 1},
    {"Label68", "[ Xp2,Yp2 ]", 11760, 5880, 1095, 255, 1},
};

// Every field is 270 high, in font F6.
struct DesignField {
  // Object name; the eight angle fields carry their index in the name, Text5(0) to Text5(7).
  const char* name;
  // Twips, converted like the labels' and combined with the shared height: Text5(0) at 2760, 4665,
  // 1335 becomes the rectangle 184, 311, 89, 18.
  int left, top, width;
};
// 270 twips, 18 pixels after division by 15.
inline constexpr int kDesignFieldHeight = 270;

// Kept in layout order rather than Tab order (Text25 and Text26 come before Text13); the entry
// count must equal the window's QLineEdit children, and each field must start empty and show white
// 4 pixels left of its right edge.
inline constexpr DesignField kDesignFields[] = {
    {"Text1", 2760, 2745, 1335},
    {"Text2", 2760, 3105, 1335},
    {"Text3", 2760, 3465, 1335},
    {"Text4", 2760, 3825, 1335},
    {"Text5(0)", 2760, 4665, 1335},
    {"Text5(1)", 2760, 5025, 1335},
    {"Text5(2)", 2760, 5385, 1335},
    {"Text5(3)", 2760, 5745, 1335},
    {"Text5(4)", 2760, 6105, 1335},
    {"Text5(5)", 2760, 6465, 1335},
    {"Text5(6)", 2760, 6825, 1335},
    {"Text5(7)", 2760, 7185, 1335},
    {"Text6", 5400, 1905, 1095},
    {"Text7", 7920, 1905, 1095},
    {"Text8", 5400, 2865, 1095},
    {"Text9", 7800, 2865, 1575},
    {"Text10", 6600, 3345, 975},
    {"Text11", 5400, 5985, 1095},
    {"Text12", 7680, 5985, 1095},
    {"Text25", 5280, 6585, 1215},
    {"Text26", 7680, 6585, 1215},
    {"Text13", 4920, 7545, 855},
    {"Text14", 6240, 7545, 1335},
    {"Text15", 8160, 7545, 1335},
    {"Text16", 4920, 7905, 855},
    {"Text17", 6240, 7905, 1335},
    {"Text18", 8160, 7905, 1335},
    {"Text19", 4920, 8265, 855},
    {"Text20", 6240, 8265, 1335},
    {"Text21", 8160, 8265, 1335},
    {"Text22", 4920, 8625, 855},
    {"Text23", 6240, 8625, 1335},
    {"Text24", 8160, 8625, 1335},
};

// Both buttons in font F2 with a light-cyan face.
struct DesignButton {
  const char* name;
  const char* caption;
  // Command1's 5880, 9120, 855, 495 become 392, 608, 57, 33 pixels; its face is sampled 8 pixels
  // in from the left and 3 up from the bottom.
  int left, top, width, height;
};

// The window must hold exactly these two push buttons, each neither default nor auto-default.
inline constexpr DesignButton kDesignButtons[] = {
    {"Command1", "计 算", 5880, 9120, 855, 495},
    {"Command2", "结 束", 7200, 9120, 855, 495},
};

// Two pixels wide; Line1 (the base line A-B) red, the others the default
// line colour.
struct DesignLine {
  const char* name;
  // Twips divided by 15 without rounding; the test samples a quarter and three quarters along, so
  // Line1 is first looked at around pixel (700, 296).
  int x1, y1, x2, y2;
};
// Checked half a pixel either side of the line, where it must be drawn, and three pixels either
// side, where the colour must lie within 40 of the background per channel.
inline constexpr int kDesignLinePixels = 2;

// The six lines join every pair of the four points (9480, 4440), (13560, 4440), (11520, 3000) and
// (11520, 5760).
inline constexpr DesignLine kDesignLines[] = {
    {"Line1", 9480, 4440, 13560, 4440},
    {"Line2", 11520, 3000, 9480, 4440},
    {"Line3", 11520, 3000, 13560, 4440},
    {"Line4", 9480, 4440, 11520, 5760},
    {"Line5", 13560, 4440, 11520, 5760},
    {"Line6", 11520, 3000, 11520, 5760},
};

// RGB.
inline constexpr std::array<int, 3> kDesignBackground = {255, 255, 192};  // window and labels
// Matched within 20 per channel because the style shades the face; the window background is
// matched exactly at pixel (3, 3) and at label corners.
inline constexpr std::array<int, 3> kDesignButtonFace = {192, 255, 255};
// window_look_test checks the drawn base line as strongly red (red above 200, green and blue below
// 90) rather than against this exact value.
inline constexpr std::array<int, 3> kDesignBaseLine = {255, 0, 0};

// The Tab key's order; Text1 has the focus when the window opens.
inline constexpr const char* kDesignTabOrder[] = {
    "Text1", "Text2", "Text3", "Text4", "Text5(0)", "Text5(1)",
    "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)", "Text5(6)", "Text5(7)",
    "Text6", "Text7", "Text8", "Text9", "Text10", "Text11",
    "Text12", "Text13", "Text14", "Text15", "Text16", "Text17",
    "Text18", "Command1", "Command2", "Text19", "Text20", "Text21",
    "Text22", "Text23", "Text24", "Text25", "Text26",
};

}  // namespace kestavo::testing
