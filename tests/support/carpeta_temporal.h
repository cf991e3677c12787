#pragma once
// A fresh program folder per test, removed afterwards.
#include <QDir>
#include <QTemporaryDir>

namespace prueba {

class CarpetaTemporal {
public:
  CarpetaTemporal() { dir_.setAutoRemove(true); }
  QString ruta() const { return dir_.path(); }
  QString archivo(const QString &nombre) const { return QDir(dir_.path()).filePath(nombre); }

private:
  QTemporaryDir dir_;
};

} // namespace prueba
