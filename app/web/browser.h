#pragma once
// The few calls into the browser that the page needs. Everything else of
// the page, from its controls to the order of the prompts, is C++.
#include <functional>
#include <optional>
#include <string>

namespace kestavo::web {

// Places one control of the layout on the page; places are CSS pixels.
// Controls that take the focus are added in the window's Tab order, which
// the document's order then gives: no tabindex is needed.
void addLabel(const std::string& id, const std::string& caption, double left, double top,
              double width, double height, const std::string& font);
void addField(const std::string& id, const std::string& accessibleName, double left, double top,
              double width, double height, const std::string& font);
void addButton(const std::string& id, const std::string& caption, double left, double top,
               double width, double height, const std::string& font, const std::string& command);
void addLine(const std::string& id, double x1, double y1, double x2, double y2, double width,
             bool red);
// The results as a list beside the window's fields, for a phone: one entry
// that shows a field's text under its caption, and one row of the
// coordinate table.
void addResult(const std::string& field, const std::string& caption);
void addCoordinateRow(const std::string& nameField, const std::string& xField,
                      const std::string& yField);
// Sizes the window and lets it follow the width of a small screen.
void finishPage(double width, double height, const std::string& focusId);

void setFieldText(const std::string& id, const std::string& text);
void setLabelText(const std::string& id, const std::string& text);

// The page's modal prompt: the reply on OK, nullopt on Cancel, Escape or
// close, with `held` set to what the entry line held then.
// `shown` is the value a question asks to confirm, shown large on a phone.
std::optional<std::string> promptOnPage(const std::string& message, std::string& held,
                                        const std::string& shown);
// The question after a cancelled prompt: true for "放弃计算".
bool abandonOnPage();
// A modal message with an OK button, for a stopped calculation.
void stopMessageOnPage(const std::string& message);
// Closes the page where the browser allows it, else shows that Kestavo
// has ended and offers to start it again.
void endPage();

// What the browser keeps under `key` in its local storage, handed to
// `restore`; a copy that `restore` cannot use is set aside under a name of
// its own ("KEY.unreadable", then ".2", ...) and never stored over.
void restoreKept(const char* key, const std::function<bool(const std::string&)>& restore);
void keep(const char* key, const std::string& text);
// The browser's own yes/no question: true for OK.
bool confirmOnPage(const std::string& question);
// A control's value, and setting it (left alone when it already holds the
// text, so that a caret in it stays where it is).
std::string controlValue(const std::string& id);
void setControlValue(const std::string& id, const std::string& text);

}  // namespace kestavo::web
