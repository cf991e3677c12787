#pragma once
// Pictures of windows and pages for a person to look at: build/capturas.
#include <QDir>
#include <QString>
#include <QWidget>

namespace prueba {

// The folder, created on first use.
inline QString carpetaCapturas() {
  const QString carpeta =
      QDir(QStringLiteral(NORVI_CARPETA_PROGRAMA)).absoluteFilePath(QStringLiteral("../capturas"));
  QDir().mkpath(carpeta);
  return QDir::cleanPath(carpeta);
}

// The path a picture named `nombre` (with its extension) is saved to.
inline QString captura(const QString &nombre) {
  return QDir(carpetaCapturas()).filePath(nombre);
}

// build/capturas/<nombre>.png of the widget.
inline void capturar(QWidget *w, const QString &nombre) {
  w->grab().save(captura(nombre + QStringLiteral(".png")));
}

} // namespace prueba
