/*
 * Reads and formats what the member finder needs, with no widgets involved. porApellidos runs a
 * range query on the folded surnames, and hayApellidoDesde tests whether any surname sorts at or
 * after a text. numeroBuscado turns leading digits into a member number. llenarHistorial writes a
 * member's loans into ESTPREST, and ImprimirHistorialSocio then runs HisSocio.rpt on them, sorted
 * by the fields ordenHistorial gives and with column headings taken from the message texts.
 */
#include "members/buscador.h"

#include "app/nucleo.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/historial.h"
#include "shared/informes_comunes.h"
#include "shared/valores.h"

#include <cmath>

using informes::formulaTexto;

namespace socios {

std::vector<FilaSocio> porApellidos(db::Conexion &c, const QString &texto) {
  // Every text that begins with the folded prefix sorts between it and it
  // followed by the highest character; the folded index is read in that range.
  db::Consulta q =
      c.consulta(QStringLiteral("SELECT NUSO, APEL, NOMB FROM SOCIOS WHERE plegado(APEL) >= ?1 AND "
                                "plegado(APEL) < ?1 || char(1114111) ORDER BY APEL, NOMB, NUSO"),
                 {db::plegado(texto)});
  std::vector<FilaSocio> filas;
  // Rows are copied in query order, and an empty result gives an empty vector.
  for (; !q.Eof(); q.MoveNext())
    filas.push_back({q.campo(0).toLongLong(), q.campo(1).toString(), q.campo(2).toString()});
  return filas;
}

bool hayApellidoDesde(db::Conexion &c, const QString &texto) {
  // Unlike porApellidos, this compares the unfolded surnames. EXISTS yields 0 or 1.
  return c.escalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM SOCIOS WHERE APEL >= ?)"), {texto})
             .toInt() != 0;
}

qint64 numeroBuscado(const QString &texto) {
  // floor drops any fraction that numeroInicial returns. The test !(n >= 1) also turns NaN into 0,
  // and 9007199254740991 is 2^53 - 1.
  const double n = std::floor(numeroInicial(texto));
  // Past the digits a double holds exactly no member number exists.
  if (!(n >= 1) || n > 9007199254740991.0)
    return 0;
  return qint64(n);
}

QString textoSocio(const QString &apel, const QString &nomb) {
  QStringList partes;
  // Empty parts are skipped, so no leading or doubled blank appears. For example, ("Pérez", "")
  // gives "Pérez".
  for (const QString &p : {apel, nomb})
    if (!p.isEmpty())
      partes << p;
  return partes.join(QLatin1Char(' '));
}

int llenarHistorial(db::Conexion &c, qint64 nuso) {
  return llenarEstprest(c, HistorialDe::Socio, nuso);
}

QStringList ordenHistorial(int orden) {
  // Each entry holds a main sort field and a tie-breaker, and nullptr marks the entries that have
  // one field only. Entry 16 sorts by ESTPREST.SOLI and every other entry by LIBROS fields.
  static const char *const kOrden[][2] = {
      {"+{LIBROS.AUTO}", "+{LIBROS.TITU}"}, {"+{LIBROS.TITU}", "+{LIBROS.NUCO}"},
      {"+{LIBROS.NUCO}", "+{LIBROS.TITU}"}, {"+{LIBROS.UBIC}", "+{LIBROS.TITU}"},
      {"+{LIBROS.AUT1}", "+{LIBROS.TITU}"}, {"+{LIBROS.TIT1}", "+{LIBROS.AUTO}"},
      {"+{LIBROS.VALO}", "+{LIBROS.TITU}"}, {"+{LIBROS.CIUD}", "+{LIBROS.TITU}"},
      {"+{LIBROS.EDIT}", "+{LIBROS.TITU}"}, {"+{LIBROS.ISBN}", nullptr},
      {"+{LIBROS.OBSE}", "+{LIBROS.TITU}"}, {"+{LIBROS.NOTA}", "+{LIBROS.TITU}"},
      {"+{LIBROS.COLE}", "+{LIBROS.TITU}"}, {"+{LIBROS.TIPO}", nullptr},
      {"+{LIBROS.NULI}", nullptr},          {"+{LIBROS.SOLI}", nullptr},
      {"+{ESTPREST.SOLI}", nullptr},
  };
  // Negative or past-the-end indices give an empty list. For example, orden 17 returns {}.
  if (orden < 0 || orden >= int(std::size(kOrden)))
    return {};
  QStringList r;
  for (const char *campo : kOrden[orden])
    if (campo)
      r << QString::fromLatin1(campo);
  return r;
}

Resultado ImprimirHistorialSocio(Nucleo &app, int orden) {
  // The report has no selection here. It prints whatever ESTPREST holds, with column headings and
  // the centre's name passed as text formulas.
  TrabajoInforme t;
  t.plantilla = QStringLiteral("HisSocio.rpt");
  t.orden = ordenHistorial(orden);
  t.titulo = app.TextoMensaje(57);
  t.formulas = {formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol2"), textoAutores(app)),
                formulaTexto(QStringLiteral("xcol3"), app.TextoMensaje(800)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(847)),
                formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(88)),
                formulaTexto(QStringLiteral("xcol6"), app.TextoMensaje(57)),
                formulaTexto(QStringLiteral("prestamos"), app.TextoMensaje(59))};
  // Only the run's resultado is kept.
  return EjecutarInforme(app, t).resultado();
}

} // namespace socios
