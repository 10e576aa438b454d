#include "app/web/page.h"

#include <cstring>
#include <string_view>

#include "app/web/browser.h"

namespace kestavo::web {
namespace {

// Families of the layout and the CSS stacks that stand in for them: first
// the faces the layout was drawn with (there on Windows), then macOS's and
// Debian's look-alikes.
struct FamilyStack {
  const char* family;
  const char* stack;
};
constexpr FamilyStack kStacks[] = {
    {"宋体", R"("SimSun", "宋体", "Songti SC", "Noto Serif CJK SC", "AR PL UMing CN", serif)"},
    {"MS Sans Serif",
     R"("Microsoft Sans Serif", "MS Sans Serif", Arial, "Liberation Sans", sans-serif)"},
    {"Microsoft Sans Serif",
     R"("Microsoft Sans Serif", "MS Sans Serif", Arial, "Liberation Sans", sans-serif)"},
};

double pixels(int twips) { return twips / static_cast<double>(kTwipsPerPixel); }

void placeField(const FieldSpec& field) {
  addField(controlName(field.field), fieldCaption(field), pixels(field.place.left),
           pixels(field.place.top), pixels(field.place.width), pixels(field.place.height),
           cssFont(kFieldFont));
}

void placeButton(const ButtonSpec& button) {
  addButton("Command" + std::to_string(button.number), button.caption, pixels(button.place.left),
            pixels(button.place.top), pixels(button.place.width), pixels(button.place.height),
            cssFont(kButtonFont), button.number == 1 ? "kestavo_calculate" : "kestavo_end");
}

}  // namespace

std::string cssFont(Font font) {
  const FontSpec& face = fontSpec(font);
  std::string points = std::to_string(face.points);
  while (points.back() == '0') points.pop_back();
  if (points.back() == '.') points.pop_back();
  for (const auto& entry : kStacks)
    if (std::strcmp(entry.family, face.family) == 0) return "bold " + points + "pt " + entry.stack;
  return "bold " + points + "pt sans-serif";
}

void buildPage() {
  for (const auto& line : lineSpecs())
    addLine("Line" + std::to_string(line.number), pixels(line.x1), pixels(line.y1), pixels(line.x2),
            pixels(line.y2), kLineWidthPixels, line.red);
  for (const auto& label : labelSpecs())
    addLabel("Label" + std::to_string(label.number), label.caption, pixels(label.place.left),
             pixels(label.place.top), pixels(label.place.width), pixels(label.place.height),
             cssFont(label.font));
  // The document's order is the Tab order.
  for (const char* name : tabOrder()) {
    for (const auto& field : fieldSpecs())
      if (controlName(field.field) == name) placeField(field);
    for (const auto& button : buttonSpecs())
      if ("Command" + std::to_string(button.number) == name) placeButton(button);
  }
  // The results list of the phone view: the closures and precision
  // figures, then the coordinate table, each showing its field's text.
  for (const int number : {6, 7, 8, 9, 10, 11, 12, 25, 26})
    for (const auto& field : fieldSpecs())
      if (field.field == Field{number}) addResult(controlName(field.field), fieldCaption(field));
  for (int nameField = 13; nameField <= 22; nameField += 3)
    addCoordinateRow(controlName(Field{nameField}), controlName(Field{nameField + 1}),
                     controlName(Field{nameField + 2}));
  finishPage(pixels(kLayoutWidth) + kMarginPixels, pixels(kLayoutHeight) + kMarginPixels,
             tabOrder().front());
}

}  // namespace kestavo::web
