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

// In the order of the links; a link whose reference is gone is left out.
QStringList referenciasDe(db::Conexion &c, const QVariant &nuli) {
  QStringList r;
  for (const QVariantList &f :
       c.filas(QStringLiteral("SELECT R.REFE FROM CL_REFE L JOIN REFERENC R ON R.NURE = L.NURE "
                              "WHERE L.NULI = ? ORDER BY L.rowid"),
               {nuli}))
    r << f.value(0).toString();
  return r;
}

} // namespace

namespace {

// What the card reads of the document the LIBROS cursor stands on, inside
// the read snapshot the caller holds. A loan that must be mended first is
// only marked: mending it writes, which waits for the writes of every other
// desk and has no place in a snapshot.
DatosFicha leerEnInstantanea(Nucleo &app, bool &aReparar) {
  Cursores &t = app.tablas();
  db::Conexion &c = app.conexion();
  DatosFicha d;
  const QStringList campos = t.LIBROS.nombresCampos();
  for (int i = 0; i < campos.size(); ++i)
    d.fila.insert(campos[i], t.LIBROS.campo(i));
  const QVariant nuli = d.fila.value(QStringLiteral("NULI"));
  d.busquedas = busquedasDe(t, d.fila);
  d.referencias = referenciasDe(c, nuli);
  t.CONTENIDO.setIndex(QStringLiteral("ContNuli"));
  t.CONTENIDO.Seek(QStringLiteral("="), nuli);
  if (!t.CONTENIDO.NoMatch())
    d.contenido = t.CONTENIDO.campo(QStringLiteral("CONTMEMO")).toString();
  // Whether there is any at all: counting them all would read every one.
  d.sinSocios = c.escalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM SOCIOS)")).toBool();
  d.sinCursos = c.escalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM CURSOS)")).toBool();
  d.prestamo = leerPrestamoSinReparar(app, nuli, aReparar);
  return d;
}

DatosFicha terminar(Nucleo &app, DatosFicha d, bool aReparar) {
  if (aReparar)
    d.prestamo = leerPrestamo(app, d.fila.value(QStringLiteral("NULI")));
  return d;
}

} // namespace

DatosFicha leerFicha(Nucleo &app) {
  bool aReparar = false;
  DatosFicha d;
  {
    // One moment of the files, and one lock taken for all of it.
    db::Lectura lectura(app.conexion());
    d = leerEnInstantanea(app, aReparar);
  }
  return terminar(app, std::move(d), aReparar);
}

std::optional<DatosFicha> leerFicha(Nucleo &app, qint64 nuli) {
  bool aReparar = false;
  DatosFicha d;
  {
    db::Lectura lectura(app.conexion());
    db::Tabla &libros = app.tablas().LIBROS;
    libros.setIndex(QStringLiteral("Registro"));
    libros.Seek(QStringLiteral("="), nuli);
    if (libros.NoMatch())
      return std::nullopt;
    d = leerEnInstantanea(app, aReparar);
  }
  return terminar(app, std::move(d), aReparar);
}

} // namespace busqueda
