#pragma once
#include <QByteArray>
#include <QTemporaryDir>

namespace prueba {

// HOME in a temporary folder, where the export goes.
struct Casa {
  QTemporaryDir dir;
  QByteArray antes = qgetenv("HOME");
  Casa() { qputenv("HOME", dir.path().toUtf8()); }
  ~Casa() { qputenv("HOME", antes); }
};

} // namespace prueba
