#include "search/datos_ficha.h"

#include "app/nucleo.h"
#include "platform/db/conexion.h"

namespace busqueda {

namespace {

// The name of the row that holds code `codigo` in a lookup table; a missing
// code or a code without a row gives a null value. Codes are 16-bit numbers.
QVariant nombrePorCodigo(db::Tabla &t, const char *indice, const QVariant &codigo,
                         const char *campo = "NOMB") {
  if (codigo.isNull())
    return {};
  bool ok = false;
  const int n = codigo.toInt(&ok);
  if (!ok || n < -32768 || n > 32767)
    return {};
  t.setIndex(QString::fromLatin1(indice));
  t.Seek(QStringLiteral("="), n);
  if (t.NoMatch())
    return {};
  return t.campo(QString::fromLatin1(campo));
}

Busquedas busquedasDe(Cursores &t, const Fila &f) {
  Busquedas b;
  const int tipo = f.value(QStringLiteral("TIPO")).toInt();
  b.genero = nombrePorCodigo(t.GENECINE, "CineNuGe", f.value(QStringLiteral("GENE")));
  b.calificacion = nombrePorCodigo(t.CALIFICACION, "CaliNuca", f.value(QStringLiteral("PUBL")));
  b.idioma = nombrePorCodigo(t.IDIOMAS, "IdioNuid", f.value(QStringLiteral("IDIO")));
  if (tipo == 10 || tipo == 20 || tipo == 21 || tipo == 30 || tipo == 31 || tipo == 32)
    b.formato = nombrePorCodigo(t.FORMATOS, "FormNufo", f.value(QStringLiteral("FORM")));
  if (tipo == 10 && f.value(QStringLiteral("ADAP")).toString() == QLatin1String("S")) {
    t.ADAPTACIONES.setIndex(QStringLiteral("AdapNuli"));
    t.ADAPTACIONES.Seek(QStringLiteral("="), f.value(QStringLiteral("NULI")));
    b.hayAdaptacion = !t.ADAPTACIONES.NoMatch();
    if (b.hayAdaptacion) {
      b.adaptacionTitulo = t.ADAPTACIONES.campo(QStringLiteral("TITU"));
      b.adaptacionAutor = t.ADAPTACIONES.campo(QStringLiteral("AUTO"));
    }
  }
  return b;
}

QStringList referenciasDe(Cursores &t, const QVariant &nuli) {
  QStringList r;
  t.CL_REFE.setIndex(QStringLiteral("CL_REFENULI"));
  t.CL_REFE.Seek(QStringLiteral("="), nuli);
  if (t.CL_REFE.NoMatch())
    return r;
  t.REFERENC.setIndex(QStringLiteral("RefeNure"));
  for (; !t.CL_REFE.Eof() && t.CL_REFE.campo(QStringLiteral("NULI")) == nuli;
       t.CL_REFE.MoveNext()) {
    t.REFERENC.Seek(QStringLiteral("="), t.CL_REFE.campo(QStringLiteral("NURE")));
    if (!t.REFERENC.NoMatch())
      r << t.REFERENC.campo(QStringLiteral("REFE")).toString();
  }
  return r;
}

} // namespace

DatosFicha leerFicha(Nucleo &app) {
  Cursores &t = app.tablas();
  db::Conexion &c = app.conexion();
  DatosFicha d;
  QVariant nuli;
  {
    // One moment of the files, and one lock taken for all of it.
    db::Lectura lectura(c);
    for (const QString &n : t.LIBROS.nombresCampos())
      d.fila.insert(n, t.LIBROS.campo(n));
    nuli = d.fila.value(QStringLiteral("NULI"));
    d.busquedas = busquedasDe(t, d.fila);
    d.referencias = referenciasDe(t, nuli);
    t.CONTENIDO.setIndex(QStringLiteral("ContNuli"));
    t.CONTENIDO.Seek(QStringLiteral("="), nuli);
    if (!t.CONTENIDO.NoMatch())
      d.contenido = t.CONTENIDO.campo(QStringLiteral("CONTMEMO")).toString();
    // Whether there is any at all: counting them all would read every one.
    d.sinSocios = c.escalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM SOCIOS)")).toBool();
    d.sinCursos = c.escalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM CURSOS)")).toBool();
  }
  // Apart: a loan without its due date is mended in a transaction of its own.
  d.prestamo = leerPrestamo(app, nuli);
  return d;
}

} // namespace busqueda
