#pragma once
// Writing a file so that a failure never costs the previous copy.
#include <QString>
#include <string>

namespace kestavo::window {

// Writes `bytes` to a new file beside `path` that replaces it only when
// every byte is on the disk: a crash, a full disk or a file-size limit
// mid-write leaves the previous copy as it was. Gives the reason for a
// failure, or an empty text. Makes the folder if need be.
QString writeAtomically(const QString& path, const std::string& bytes);

}  // namespace kestavo::window
