#pragma once
// HOME, where the exports and the PDF dialog's first proposal go, in a folder
// of the test's own for the life of the object, and back as it was afterwards
// however the test ends.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace prueba {

class CasaTemporal {
public:
  CasaTemporal() : CasaTemporal(QString()) {}
  // HOME in `carpeta` instead (a small disk the test fills).
  explicit CasaTemporal(const QString &carpeta) : ruta_(carpeta.isEmpty() ? dir_.path() : carpeta) {
    qputenv("HOME", ruta_.toUtf8());
  }
  ~CasaTemporal() { qputenv("HOME", antes_); }
  CasaTemporal(const CasaTemporal &) = delete;
  CasaTemporal &operator=(const CasaTemporal &) = delete;
  QString ruta() const { return ruta_; }

private:
  QByteArray antes_ = qgetenv("HOME");
  QTemporaryDir dir_;
  QString ruta_;
};

} // namespace prueba
