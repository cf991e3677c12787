#pragma once
// What the shared procedures' tests have in common: the text of a PDF, its
// first page as a picture for a person to look at, and a home folder of the
// test's own for the exports.
#include "support/capturas.h"
#include "support/casa_temporal.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace prueba {

inline QString textoPdf(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int paginasPdf(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(30000);
  for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (l.startsWith(QStringLiteral("Pages:")))
      return l.mid(6).trimmed().toInt();
  return -1;
}

// Page 1 as build/capturas/<nombre>.png.
inline QString capturarPdf(const QString &pdf, const QString &nombre) {
  const QString carpeta = carpetaCapturas();
  const QString base = QDir(carpeta).filePath(nombre);
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-f"),
           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
           QStringLiteral("-singlefile"), pdf, base});
  p.waitForFinished(30000);
  return base + QStringLiteral(".png");
}

} // namespace prueba
