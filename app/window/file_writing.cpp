#include "app/window/file_writing.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kestavo::window {

QString writeAtomically(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size()))
    return file.errorString();
  // The bytes still in Qt's buffer are written here, and a failure is
  // seen here: Qt 6.4's commit() reports success even when its own final
  // write fails (a small file on a full disk), and would then put the
  // cut-off copy in place of the previous one.
  if (!file.flush()) {
    const QString problem = file.errorString();
    file.cancelWriting();
    return problem;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace kestavo::window
