#pragma once
// A small library of our own for the printing tests: a few documents with
// known authors, publishers, dates and languages, members, current and
// returned loans; the export goes to a home folder of the test's own, report
// runs are recorded, and message boxes are answered.
#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "platform/db/consulta.h"
#include "platform/informes/pintor.h"
#include "shared/exportar.h"
#include "support/app_temporal.h"
#include "support/casa_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace prueba {

inline void documentos(db::Conexion &c) {
  c.Execute("DELETE FROM LIBROS");
  c.Execute("DELETE FROM IDIOMAS");
  c.Execute("INSERT INTO IDIOMAS (NUID, NOMB) VALUES (2, 'Catalán'), (1, 'Español'), "
            "(3, 'Gallego')");
  // NULI, TITU, AUTO, NUCO, EDIT, CIUD, SOLI, IDIO
  c.Execute(
      R"(INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, EDIT, CIUD, ANOP, VALO, SIGL, SOLI, IDIO) VALUES
    (1, 0, 'Zalacaín el aventurero', 'Baroja, Pío', '821', 'Anaya', 'Madrid', '1990', '10', 'BAR', '2004-03-05', 1),
    (2, 0, 'Marianela', 'Pérez Galdós, Benito', 'N', 'Alianza', 'Madrid', '2001', '12', 'PER', '2004-03-09', 1),
    (3, 0, 'El camí', 'Delibes, Miguel', '860', 'Destino', 'Barcelona', '1950', '8', 'DEL', '2004-03-10', 2),
    (4, 0, 'Nadar dos pájaros', 'O''Brien, Flann', '820', 'Edicions 62', 'Barcelona', '1993', '9', 'OBR', '2004-03-04', 2),
    (5, 0, 'Abecedario', 'Martín, Ana', '81', 'Anaya', 'Zaragoza', '2005', '5', 'MAR', '2005-03-05', 3),
    (100000, 0, 'Número alto', 'Alto, Número', '0', 'Xerais', 'Vigo', '2006', '7', 'ALT', '2005-03-06', 3))");
}

struct Fondo {
  CasaTemporal casa;
  AppTemporal a;
  Cuadros cuadros;
  InformesGrabados grabados;

  explicit Fondo(int idioma = 1, QDate hoy = QDate(2024, 3, 10))
      : a(OpcionesApp{idioma, hoy, false}) {
    documentos(a->conexion());
    for (const char *p : {"registro.rpt", "lautor.rpt", "adquirid.rpt", "Prefec.rpt",
                          "PrefecNC.rpt", "lmleidos.rpt", "smaslee.rpt", "cmlee.rpt"})
      a.copiarDelPrograma(p);
  }
  ~Fondo() {
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  Aplicacion &app() { return a.app(); }
  Aplicacion *operator->() { return &a.app(); }
  db::Conexion &c() { return a->conexion(); }
  QString msg(int n) { return app().TextoMensaje(n); }

  const ControlInforme *ultimo() { return fcrystal(app()).ultimo(); }
  // The registration numbers the last report listed, in its order.
  QString texto() {
    const ControlInforme *cr = ultimo();
    return cr && cr->documento() ? cr->documento()->texto() : QStringLiteral("(sin informe)");
  }
  // The registration numbers of the export file, in its order ("" without a file).
  QStringList exportados() {
    QFile f(ArchivoDocumentos());
    if (!f.open(QIODevice::ReadOnly))
      return {};
    QStringList n;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    for (qsizetype i = 1; i < lineas.size(); ++i)
      if (!lineas[i].trimmed().isEmpty())
        n << QString::fromLatin1(lineas[i].split('\t').value(0));
    return n;
  }
  // What the printing windows do with a result: a box titled 112.
  Decir decir() { return decirEn(nullptr, a->TextoMensaje(112)); }
  QStringList textosVistos() const {
    QStringList l;
    for (const ui::Cuadro &c : cuadros.vistos)
      l << c.texto;
    return l;
  }
  // The last report written to PDF and read back; a copy and a picture of
  // page 1 stay among the captures for the eye.
  QString pdf(const QString &captura) {
    const ControlInforme *cr = ultimo();
    EXPECT_TRUE(cr && cr->documento());
    if (!cr || !cr->documento())
      return {};
    QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
    const QString ruta = QStringLiteral(NORVI_CAPTURAS "/") + captura + QStringLiteral(".pdf");
    informes::guardarPdf(*cr->documento(), ruta);
    QProcess png;
    png.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", ruta,
                           QStringLiteral(NORVI_CAPTURAS "/") + captura});
    png.waitForFinished(30000);
    QProcess p;
    p.start("pdftotext", {"-layout", ruta, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

// The documents of the fixture a report lists, by the order their titles
// appear in its text.
inline QStringList enLista(const QString &texto) {
  static const QList<QPair<QString, QString>> titulos{
      {"1", "Zalacaín el aventurero"}, {"2", "Marianela"},  {"3", "El camí"},
      {"4", "Nadar dos pájaros"},      {"5", "Abecedario"}, {"100000", "Número alto"}};
  QList<QPair<qsizetype, QString>> vistos;
  for (const auto &[n, t] : titulos)
    if (const qsizetype i = texto.indexOf(t); i >= 0)
      vistos.append({i, n});
  std::sort(vistos.begin(), vistos.end());
  QStringList out;
  for (const auto &v : vistos)
    out << v.second;
  return out;
}

inline void contiene(const QString &texto, const QStringList &partes) {
  for (const QString &p : partes)
    EXPECT_TRUE(texto.contains(p)) << p.toStdString() << "\n---\n" << texto.toStdString();
}

} // namespace prueba
