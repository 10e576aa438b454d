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

// Tab order position, 1-based as HTML's tabindex; 0 for a control not in it.
int tabIndex(const std::string& name) {
  const auto order = tabOrder();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (name == order[i]) return static_cast<int>(i) + 1;
  return 0;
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
  for (const auto& field : fieldSpecs()) {
    const std::string name = controlName(field.field);
    addField(name, fieldCaption(field), pixels(field.place.left), pixels(field.place.top),
             pixels(field.place.width), pixels(field.place.height), cssFont(kFieldFont),
             tabIndex(name));
  }
  for (const auto& button : buttonSpecs()) {
    const std::string name = "Command" + std::to_string(button.number);
    addButton(name, button.caption, pixels(button.place.left), pixels(button.place.top),
              pixels(button.place.width), pixels(button.place.height), cssFont(kButtonFont),
              tabIndex(name), button.number == 1 ? "kestavo_calculate" : "kestavo_end");
  }
  finishPage(pixels(kLayoutWidth) + kMarginPixels, pixels(kLayoutHeight) + kMarginPixels,
             tabOrder().front());
}

}  // namespace kestavo::web
