#include "app/window/window_style.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace kestavo::window {

namespace {

// Song/Ming-style faces for "宋体", the first one installed is used.
const QStringList kSongStyle = {"AR PL UMing CN",    "AR PL UMing TW",   "AR PL SungtiL GB",
                                "Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei"};

}  // namespace

QFont windowFont(Font key) {
  const FontSpec& control = fontSpec(key);
  QFont font(QString::fromUtf8(control.family));
  font.setPointSizeF(control.points);
  font.setBold(true);
  return font;
}

void setUpApplication(QApplication& app) {
  // The window is Chinese whatever the system's language: so are Qt's own
  // message boxes, file and print dialogs.
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  // Fusion draws the buttons in their palette colour on every platform.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QStringList sans = {"Liberation Sans", "DejaVu Sans"};
  QFont::insertSubstitutions(QString::fromUtf8("宋体"), kSongStyle);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
  QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), sans);
  // The desktop entry's name lets a Wayland desktop find the icon and menu
  // entry of the running window.
  app.setDesktopFileName(QStringLiteral("org.kestavo.Kestavo"));
  app.setWindowIcon(QIcon(QStringLiteral(":/org.kestavo.Kestavo.svg")));
}

}  // namespace kestavo::window
