#pragma once
// Ten documents for the print mark and what prints from it: authors that
// differ only in case or by a trailing letter, an empty and a missing author,
// several types and languages, one title with accents and an apostrophe.
// Exports go to a home folder of the test's own; report runs are recorded;
// boxes are answered.
#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "platform/db/consulta.h"
#include "platform/ui/impresoras.h"
#include "printing/impresos.h"
#include "shared/exportar.h"
#include "shared/plantillas.h"
#include "support/app_temporal.h"
#include "support/casa_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <QFile>
#include <gtest/gtest.h>

namespace prueba {

inline void catalogoMarcas(db::Conexion &c) {
  c.Execute("DELETE FROM LIBROS");
  c.Execute("DELETE FROM IDIOMAS");
  c.Execute("INSERT INTO IDIOMAS (NUID, NOMB) VALUES (501, 'Catalán'), (502, 'Español'), "
            "(503, 'Gallego')");
  c.Execute(
      R"(INSERT INTO LIBROS (NULI, TIPO, AUTO, AUT1, TITU, TIT1, NUCO, SIGL, LETI, EDIT, CIUD, ANOP, PAGI, ISBN, IDIO, FICH) VALUES
    (1, 0, 'A', '', 'Alba', '', '821', 'A', 'alb', 'Anaya', 'Madrid', '1990', '120 p.', '', 502, 0),
    (2, 0, 'C', 'Segundo, Sara', 'Camino', 'novela', '860', 'C', 'cam', 'Destino', 'Barcelona', '1950', '', '', 502, 0),
    (3, 10, 'c', '', 'Cine mudo', '', '791', 'C', 'cin', '', '', '', '', '', 501, 0),
    (4, 0, 'Cx', '', 'Cuentos', '', '860', 'CX', 'cue', '', '', '', '', '', 502, 0),
    (5, 2, 'Baroja, Pío', '', 'Zalacaín', '', '821', 'BAR', 'zal', 'Anaya', 'Madrid', '1909', '', '', 503, 0),
    (6, 0, NULL, '', 'Sin autor', '', '0', '', 'sin', '', '', '', '', '', 502, 0),
    (7, 0, '', '', 'Autor vacío', '', '0', '', 'aut', '', '', '', '', '', 501, 0),
    (8, 20, 'Bach, Johann', 'Orquesta de Cámara', 'Misa', '', '78', 'BAC', 'mis', '', '', '', '', '', 502, 0),
    (12, 0, 'Évole, Ana', '', 'L''àvia i l''ós', '', '82', 'EVO', 'lav', 'Edicions 62', 'Barcelona', '2001', '96 p.', '8429750000', 501, 0),
    (25, 40, 'Zurita, Ana', '', 'Atlas digital', '', '91', 'ZUR', 'atl', '', '', '', '', '', 503, 0))");
}

struct Marcas {
  CasaTemporal casa;
  AppTemporal a;
  Cuadros cuadros;
  InformesGrabados grabados;

  // One printer; what it prints goes to <impresoras>/Impresora.pdf.
  QTemporaryDir impresoras;

  Marcas() : a(OpcionesApp{1, QDate(2024, 3, 10), false}) {
    catalogoMarcas(c());
    ui::fijarImpresorasPrueba(QStringList{QStringLiteral("Impresora")}, impresoras.path());
  }
  ~Marcas() {
    ui::fijarImpresorasPrueba(std::nullopt);
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  Aplicacion &app() { return a.app(); }
  // What the label and card windows hand the rules: boxes titled as the
  // window, and the template their chooser holds.
  Decir decir() { return decirEn(nullptr, ui::titulo(nullptr, ui::Titulo::Ventana, {})); }
  impresos::Etiquetas etiquetas(impresos::Etiquetas e, plantillas::Clase c) {
    e.plantilla = [this, c] { return plantillas::elegida(app(), c, nullptr); };
    return e;
  }
  Aplicacion *operator->() { return &a.app(); }
  db::Conexion &c() { return a->conexion(); }
  QString msg(int n) { return app().TextoMensaje(n); }

  void marcar(const QList<qint64> &nulis) {
    c().Execute("UPDATE LIBROS SET FICH = 0");
    for (qint64 n : nulis)
      c().Execute("UPDATE LIBROS SET FICH = -1 WHERE NULI = ?", {n});
  }
  QList<qint64> marcados() {
    QList<qint64> l;
    for (db::Consulta q = c().consulta("SELECT NULI FROM LIBROS WHERE FICH = -1 ORDER BY NULI");
         !q.Eof(); q.MoveNext())
      l << q.campo(0).toLongLong();
    return l;
  }
  // The registration numbers of the export file, in its order (none without a file).
  QList<qint64> exportados() {
    QFile f(ArchivoDocumentos());
    if (!f.open(QIODevice::ReadOnly))
      return {};
    QList<qint64> n;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    for (qsizetype i = 1; i < lineas.size(); ++i)
      if (!lineas[i].trimmed().isEmpty())
        n << lineas[i].split('\t').value(0).toLongLong();
    return n;
  }
  QStringList textosVistos() const {
    QStringList l;
    for (const ui::Cuadro &c : cuadros.vistos)
      l << c.texto;
    return l;
  }
};

} // namespace prueba
