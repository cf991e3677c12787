/*
 * Runs the reports the main window produces itself. Each report clears the shared state and checks
 * that there is something to list. If there is nothing, it says so through decir and returns
 * false. Otherwise it builds a TrabajoInforme with the template, the title message, name/value
 * text formulas and an optional sort field, and hands it to EjecutarInforme. An empty decir makes
 * every message silent, but the results are still returned.
 */
#include "main/informes_principal.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/exportar.h"

namespace principal {

namespace {

using informes::formulaTexto;

// Resets the entry mode, purpose and context, so none left by an earlier command carries into the
// report run.
void vaciar(Estado &e) {
  e.ModoIntro = Edicion::Ninguna;
  e.Proposito = Proposito::Ninguno;
  e.Contexto = Contexto::Ninguno;
}

// Reads the query's single value as an integer; count queries are used to decide whether anything
// can be listed.
qint64 contar(Nucleo &app, const QString &sql) {
  return app.conexion().escalar(sql).toLongLong();
}

// Nothing to list: said with the message of the menu's own check.
bool nada(const Decir &decir, const QString &texto) {
  // Always returns false, so callers can return its result directly as "no report run".
  if (decir)
    decir(Resultado::aviso(texto));
  return false;
}

// One report to the preview window, its formulas by name and value in order.
bool ejecutar(Nucleo &app, const Decir &decir, const QString &plantilla, int titulo,
              const QList<QPair<const char *, QString>> &formulas, const QString &orden = {}) {
  TrabajoInforme t;
  t.plantilla = plantilla;
  t.titulo = app.TextoMensaje(titulo);
  // Formulas are added in list order, each as a text formula with its given name and value.
  for (const auto &[nombre, valor] : formulas)
    t.formulas << formulaTexto(QString::fromLatin1(nombre), valor);
  // An empty orden leaves the template's own order; otherwise the report is sorted on that single
  // field.
  if (!orden.isEmpty())
    t.orden = {orden};
  return EjecutarInforme(app, t, decir);
}

} // namespace

bool ListadoPrestamosAula(Nucleo &app, const Decir &decir) {
  vaciar(app.estado);
  // An empty ALUMNOS table ends the command with message 870 and no report.
  if (contar(app, QStringLiteral("SELECT count(*) FROM ALUMNOS")) == 0)
    return nada(decir, app.TextoMensaje(870));
  auto m = [&](int n) { return app.TextoMensaje(n); };
  return ejecutar(app, decir, QStringLiteral("Preaula.rpt"), 181,
                  {{"centro", app.ajustes.NombreCentro},
                   {"xcol1", m(800)},
                   {"xcol2", m(315)},
                   {"xcol3", m(810)},
                   {"xcol4", m(805)},
                   {"xcol5", m(88)},
                   {"xcol6", m(181)},
                   {"xcol7", m(818)}});
}

bool ListadoReservas(Nucleo &app, const Decir &decir) {
  qint64 filas = 0;
  try {
    // Emptied and filled together: the report never reads half a table.
    db::Conexion &c = app.conexion();
    db::Transaccion t(c, db::Conexion::Alcance::Propias);
    // The parameter 0 makes this delete every row whose NULI is zero or more before the table is
    // refilled.
    c.Execute(QStringLiteral("DELETE FROM ESTPREST WHERE NULI >= ?"), {0});
    vaciar(app.estado);
    // filas is the number of rows inserted, one per reservation. The reservation's FEDE fills the
    // SOLI column.
    filas = c.Execute(QStringLiteral("INSERT INTO ESTPREST (NULI, NUSO, SOLI, CURS) "
                                     "SELECT NULI, NUSO, FEDE, CURS FROM RESERVAS"));
    t.confirmar();
  } catch (const db::Error &e) {
    if (decir)
      decir(Resultado::fallar(app.TextoMensaje(645) + textos_error::motor(app, e),
                              app.TextoMensaje(112)));
    return false;
  }
  // Zero reservations copied means message 64 is shown and no report is run.
  if (filas == 0)
    return nada(decir, app.TextoMensaje(64));
  auto m = [&](int n) { return app.TextoMensaje(n); };
  return ejecutar(app, decir, QStringLiteral("Reservas.rpt"), 377,
                  {{"centro", app.ajustes.NombreCentro},
                   {"xcol1", m(818)},
                   {"xcol2", m(304)},
                   {"xcol3", m(800)},
                   {"xcol4", m(284)},
                   {"xcol5", m(88)},
                   {"xcol6", m(377)}});
}

bool ListadoDesiderata(Nucleo &app, const Decir &decir) {
  vaciar(app.estado);
  // Counted before the export, so whether the list runs depends on the books marked before the
  // export ran.
  const qint64 pedidos = contar(app, QStringLiteral("SELECT count(*) FROM LIBROS WHERE DESI <> 0"));
  // The export replaces the old file, or removes it when nothing is asked for,
  // and says which it did (or why it could not).
  const Resultado r =
      ExportarLibrosConAviso(app, {QStringLiteral("DESI <> 0"), {}, QStringLiteral("TITU")});
  if (decir) {
    // The export's own boxes are titled 112, not as the window.
    Resultado conTitulo = r;
    conTitulo.titulo = app.TextoMensaje(112);
    decir(conTitulo);
  }
  // No notice of its own here: the export's message, already passed to decir, has told the user
  // that nothing was asked for.
  if (pedidos == 0)
    return false;
  auto m = [&](int n) { return app.TextoMensaje(n); };
  return ejecutar(app, decir, QStringLiteral("desidera.rpt"), 63,
                  {{"centro", app.ajustes.NombreCentro},
                   {"xcol1", m(800)},
                   {"xcol2", m(813)},
                   {"xcol3", m(800)},
                   {"xcol4", m(284)},
                   {"xcol5", m(106)},
                   {"xcol6", m(63)}});
}

bool ListadoCDU(Nucleo &app, int indice, const Decir &decir) {
  // Any index other than 1 or 2 returns false without a message.
  if (indice != 1 && indice != 2)
    return false;
  // Only the entry mode is cleared here; the purpose and context are left as they were, unlike the
  // other reports.
  app.estado.ModoIntro = Edicion::Ninguna;
  struct Idioma {
    const char *plantilla, *tabla;
  };
  static constexpr Idioma kIdiomas[] = {
      {"CDUCasC.rpt", "CDU"}, {"CDUCatC.rpt", "CATALAN"}, {"CDUGalC.rpt", "GALLEGO"}};
  // Languages 1, 2 and 3 pick kIdiomas[0], [1] and [2]. For example, 2 gives the template
  // CDUCatC.rpt and the table CATALAN.
  const int i = app.ajustes.IdiomaInterfaz;
  // Only the three languages the settings offer have a list; another one
  // reaches the run without a template, which says so.
  const Idioma *idioma = i >= 1 && i <= 3 ? &kIdiomas[i - 1] : nullptr;
  if (idioma &&
      contar(app, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(idioma->tabla))) == 0)
    return nada(decir, app.TextoMensaje(644));
  // For example, indice 2 with language 1 gives the sort field "+{CDU.MATE}". Without a language
  // entry, no sort field is set.
  const QString orden =
      idioma ? QStringLiteral("+{%1.%2}")
                   .arg(QLatin1String(idioma->tabla),
                        indice == 1 ? QStringLiteral("NUCO") : QStringLiteral("MATE"))
             : QString();
  // The report is titled with message 9. Its header is message 236 when listing by class number
  // and 606 when listing by subject.
  return ejecutar(app, decir, idioma ? QString::fromLatin1(idioma->plantilla) : QString(), 9,
                  {{"cabecera", app.TextoMensaje(indice == 1 ? 236 : 606)},
                   {"centro", app.ajustes.NombreCentro},
                   {"xcol2", app.TextoMensaje(140)},
                   {"xcol3", app.TextoMensaje(237)}},
                  orden);
}

} // namespace principal
