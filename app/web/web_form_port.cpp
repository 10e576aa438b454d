#include "app/web/web_form_port.h"

#include "app/way_out.h"
#include "entry/entry_texts.h"
#include "app/web/browser.h"

namespace kestavo::web {

// A question shows, on a phone, the value it asks to confirm.
std::string WebFormPort::ask(const std::string& message) {
  const bool question = isQuestion(message);
  const std::string shown = question ? lastReply_ : std::string();
  std::string reply = askWithWayOut(
      [&](std::string& held) { return promptOnPage(message, held, shown); }, abandonOnPage);
  if (!question) lastReply_ = reply;
  return reply;
}

void WebFormPort::setText(Field field, const std::string& text) {
  setFieldText(controlName(field), text);
}

void WebFormPort::setCaption(int label, const std::string& caption) {
  setLabelText("Label" + std::to_string(label), caption);
}

void WebFormPort::endProgram() { endPage(); }

}  // namespace kestavo::web
