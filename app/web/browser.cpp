#include "app/web/browser.h"

#include <emscripten.h>

#include <cstdlib>

#include "entry/entry_texts.h"

// The JavaScript side of each call; the page's own script (shell.html)
// holds the dialogs that the asynchronous ones wait for.
// clang-format off
EM_JS(void, js_addLabel, (const char* id, const char* caption, double left, double top,
                          double width, double height, const char* font), {
  const e = document.createElement('div');
  e.id = UTF8ToString(id);
  e.className = 'label';
  e.textContent = UTF8ToString(caption);
  Kestavo.place(e, left, top, width, height, UTF8ToString(font));
});

EM_JS(void, js_addField, (const char* id, const char* name, double left, double top,
                          double width, double height, const char* font), {
  const e = document.createElement('input');
  e.type = 'text';
  e.id = UTF8ToString(id);
  e.className = 'field';
  e.setAttribute('aria-label', UTF8ToString(name));
  e.autocomplete = 'off';
  e.spellcheck = false;
  Kestavo.place(e, left, top, width, height, UTF8ToString(font));
});

EM_JS(void, js_addButton, (const char* id, const char* caption, double left, double top,
                           double width, double height, const char* font,
                           const char* command), {
  const e = document.createElement('button');
  e.type = 'button';
  e.id = UTF8ToString(id);
  e.className = 'command';
  e.textContent = UTF8ToString(caption);
  const exported = UTF8ToString(command);
  e.addEventListener('click', () => Kestavo.command(exported));
  Kestavo.place(e, left, top, width, height, UTF8ToString(font));
});

EM_JS(void, js_addLine, (const char* id, double x1, double y1, double x2, double y2,
                         double width, int red), {
  Kestavo.line(UTF8ToString(id), x1, y1, x2, y2, width, red);
});

EM_JS(void, js_finishPage, (double width, double height, const char* focusId), {
  Kestavo.finish(width, height, UTF8ToString(focusId));
});

EM_JS(void, js_setFieldText, (const char* id, const char* text), {
  Kestavo.setField(UTF8ToString(id), UTF8ToString(text));
});

EM_JS(void, js_addResult, (const char* field, const char* caption), {
  Kestavo.addResult(UTF8ToString(field), UTF8ToString(caption));
});

EM_JS(void, js_addCoordinateRow, (const char* nameField, const char* xField, const char* yField), {
  Kestavo.addCoordinateRow(UTF8ToString(nameField), UTF8ToString(xField), UTF8ToString(yField));
});

EM_JS(void, js_setLabelText, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).textContent = UTF8ToString(text);
});

// "1" and the reply on OK; "0" and what the entry held on Cancel. A phone
// shows its number pad for a `numeric` prompt.
EM_ASYNC_JS(char*, js_prompt, (const char* message, const char* held, int numeric, const char* shown), {
  const answer = await Kestavo.prompt(UTF8ToString(message), UTF8ToString(held), numeric !== 0,
                                      UTF8ToString(shown));
  return allocateUTF8(answer);
});

EM_ASYNC_JS(int, js_abandon, (), {
  return (await Kestavo.question()) ? 1 : 0;
});

EM_ASYNC_JS(void, js_stopMessage, (const char* message), {
  await Kestavo.stopMessage(UTF8ToString(message));
});

EM_JS(void, js_endPage, (), {
  Kestavo.end();
});

// The browser may refuse storage (a private window, a full quota): what is
// kept then lives as long as the page.
EM_JS(char*, js_kept, (const char* key), {
  let text = null;
  try { text = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
  return text === null ? 0 : allocateUTF8(text);
});

EM_JS(void, js_keep, (const char* key, const char* text), {
  try { localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); } catch (e) {}
});

// Each copy that cannot be read under a name of its own, where nothing is
// stored over it.
EM_JS(void, js_setKeptAside, (const char* key), {
  try {
    const kept = UTF8ToString(key);
    let name = kept + ".unreadable";
    for (let n = 2; localStorage.getItem(name) !== null; ++n) name = kept + ".unreadable." + n;
    localStorage.setItem(name, localStorage.getItem(kept));
  } catch (e) {}
});

EM_JS(int, js_confirm, (const char* question), {
  return window.confirm(UTF8ToString(question)) ? 1 : 0;
});

EM_JS(char*, js_controlValue, (const char* id), {
  return allocateUTF8(document.getElementById(UTF8ToString(id)).value);
});

EM_JS(void, js_setControlValue, (const char* id, const char* text), {
  const e = document.getElementById(UTF8ToString(id));
  const value = UTF8ToString(text);
  if (e.value !== value) e.value = value;
});
// clang-format on

namespace kestavo::web {

void addLabel(const std::string& id, const std::string& caption, double left, double top,
              double width, double height, const std::string& font) {
  js_addLabel(id.c_str(), caption.c_str(), left, top, width, height, font.c_str());
}

void addField(const std::string& id, const std::string& accessibleName, double left, double top,
              double width, double height, const std::string& font) {
  js_addField(id.c_str(), accessibleName.c_str(), left, top, width, height, font.c_str());
}

void addButton(const std::string& id, const std::string& caption, double left, double top,
               double width, double height, const std::string& font,
               const std::string& command) {
  js_addButton(id.c_str(), caption.c_str(), left, top, width, height, font.c_str(),
               command.c_str());
}

void addResult(const std::string& field, const std::string& caption) {
  js_addResult(field.c_str(), caption.c_str());
}

void addCoordinateRow(const std::string& nameField, const std::string& xField,
                      const std::string& yField) {
  js_addCoordinateRow(nameField.c_str(), xField.c_str(), yField.c_str());
}

void addLine(const std::string& id, double x1, double y1, double x2, double y2, double width,
             bool red) {
  js_addLine(id.c_str(), x1, y1, x2, y2, width, red ? 1 : 0);
}

void finishPage(double width, double height, const std::string& focusId) {
  js_finishPage(width, height, focusId.c_str());
}

void setFieldText(const std::string& id, const std::string& text) {
  js_setFieldText(id.c_str(), text.c_str());
}

void setLabelText(const std::string& id, const std::string& text) {
  js_setLabelText(id.c_str(), text.c_str());
}

std::optional<std::string> promptOnPage(const std::string& message, std::string& held,
                                        const std::string& shown) {
  // Every prompt takes a number or a confirmation, except the name prompt.
  const bool numeric = message != kNamePrompt;
  char* answer = js_prompt(message.c_str(), held.c_str(), numeric ? 1 : 0, shown.c_str());
  const std::string text(answer + 1);
  const bool confirmed = answer[0] == '1';
  std::free(answer);
  if (confirmed) return text;
  held = text;
  return std::nullopt;
}

bool abandonOnPage() { return js_abandon() != 0; }

void stopMessageOnPage(const std::string& message) { js_stopMessage(message.c_str()); }

void endPage() { js_endPage(); }

void restoreKept(const char* key, const std::function<bool(const std::string&)>& restore) {
  char* kept = js_kept(key);
  if (!kept) return;
  if (!restore(kept)) js_setKeptAside(key);
  std::free(kept);
}

void keep(const char* key, const std::string& text) { js_keep(key, text.c_str()); }

bool confirmOnPage(const std::string& question) { return js_confirm(question.c_str()) != 0; }

std::string controlValue(const std::string& id) {
  char* text = js_controlValue(id.c_str());
  std::string value = text;
  std::free(text);
  return value;
}

void setControlValue(const std::string& id, const std::string& text) {
  js_setControlValue(id.c_str(), text.c_str());
}

}  // namespace kestavo::web
