/*
 * Builds the consultation's two print jobs as TrabajoInforme values (template, window title, sort
 * fields, record selection and text formulas), hands each to EjecutarInforme and returns its
 * resultado. The loan history prints ESTPREST, which llenarHistoria must fill first; the hit list
 * selects the documents the last search marked in LIBROS.CONS.
 */
#include "search/consulta_informes.h"

#include "app/nucleo.h"
#include "platform/db/conexion.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/historial.h"
#include "shared/informes_comunes.h"

using informes::formulaTexto;

namespace consulta {

// True only when llenarEstprest reports more than zero rows written.
bool llenarHistoria(db::Conexion &c, qint64 documento) {
  return llenarEstprest(c, HistorialDe::Documento, documento) > 0;
}

Resultado ImprimirHistoria(Nucleo &app, int orden) {
  TrabajoInforme t;
  t.plantilla = QStringLiteral("HisLibro.rpt");
  t.titulo = app.TextoMensaje(58);
  switch (orden) {
  case 0:
    t.orden = {QStringLiteral("+{SOCIOS.APEL}"), QStringLiteral("+{SOCIOS.NOMB}")};
    break;
  case 1:
    t.orden = {QStringLiteral("+{ESTPREST.NUSO}")};
    break;
  case 2:
    t.orden = {QStringLiteral("+{ESTPREST.SOLI}")};
    break;
  default:
    break;
  }
  // Column captions come from interface-language messages, so the template shows them in the
  // user's language.
  t.formulas = {formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(59)),
                formulaTexto(QStringLiteral("xcol3"), app.TextoMensaje(818)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(847)),
                formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(304)),
                formulaTexto(QStringLiteral("xcol6"), app.TextoMensaje(58))};
  return EjecutarInforme(app, t).resultado();
}

QString cabeceraListado(Pestana p, const QString &rotulo, const QString &valor) {
  // The adapted-works tab searches no value, so a trailing ": " would be left empty.
  if (p == Pestana::Adaptadas)
    return rotulo;
  return rotulo + QStringLiteral(": ") + valor;
}

Resultado ImprimirListado(Nucleo &app, Pestana p, const QString &cabecera, const QString &clase) {
  TrabajoInforme t;
  t.plantilla = QStringLiteral("ltitulo.rpt");
  t.titulo = app.TextoMensaje(187);
  if (p == Pestana::Autores)
    t.orden = {QStringLiteral("+{LIBROS.AUTO}"), QStringLiteral("+{LIBROS.TITU}")};
  else
    t.orden = {QStringLiteral("+{LIBROS.TITU}"), QStringLiteral("+{LIBROS.AUTO}")};
  // {LIBROS.CONS} alone picks the marked documents; from the class tabs the startswith test
  // narrows them further, with clase passed through informes::literal rather than pasted into the
  // formula as it is.
  if (p == Pestana::Materia || p == Pestana::CDU)
    t.seleccion =
        QStringLiteral("{LIBROS.CONS} and {LIBROS.NUCO} startswith ") + informes::literal(clase);
  else
    t.seleccion = QStringLiteral("{LIBROS.CONS}");
  t.formulas = {formulaTexto(QStringLiteral("cabecera"), cabecera),
                formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro),
                formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)),
                formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(88)),
                formulaTexto(QStringLiteral("xcol3"), textoAutores(app)),
                formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(140))};
  return EjecutarInforme(app, t).resultado();
}

} // namespace consulta
