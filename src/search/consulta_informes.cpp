#include "search/consulta_informes.h"

#include "app/aplicacion.h"
#include "platform/db/conexion.h"
#include "platform/informes/formula.h"
#include "shared/fcrystal.h"
#include "shared/historial.h"

using informes::formulaTexto;

namespace consulta {

bool llenarHistoria(db::Conexion &c, qint64 documento) {
  return llenarEstprest(c, HistorialDe::Documento, documento) > 0;
}

void ImprimirHistoria(Aplicacion &app, int orden) {
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = app.ruta(QStringLiteral("HisLibro.rpt"));
  cr.titulo = app.TextoMensaje(58);
  switch (orden) {
  case 0:
    cr.setOrden(0, QStringLiteral("+{SOCIOS.APEL}"));
    cr.setOrden(1, QStringLiteral("+{SOCIOS.NOMB}"));
    break;
  case 1:
    cr.setOrden(0, QStringLiteral("+{ESTPREST.NUSO}"));
    break;
  case 2:
    cr.setOrden(0, QStringLiteral("+{ESTPREST.SOLI}"));
    break;
  default:
    break;
  }
  cr.setFormula(0, formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro));
  cr.setFormula(1, formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(59)));
  cr.setFormula(2, formulaTexto(QStringLiteral("xcol3"), app.TextoMensaje(818)));
  cr.setFormula(3, formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(847)));
  cr.setFormula(4, formulaTexto(QStringLiteral("xcol5"), app.TextoMensaje(304)));
  cr.setFormula(5, formulaTexto(QStringLiteral("xcol6"), app.TextoMensaje(58)));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 6;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

QString cabeceraListado(Pestana p, const QString &rotulo, const QString &valor) {
  if (p == Pestana::Adaptadas)
    return rotulo;
  return rotulo + QStringLiteral(": ") + valor;
}

void ImprimirListado(Aplicacion &app, Pestana p, const QString &cabecera, const QString &clase) {
  ControlInforme &cr = NuevoInforme(app);
  cr.titulo = app.TextoMensaje(187);
  if (p == Pestana::Autores) {
    cr.setOrden(0, QStringLiteral("+{LIBROS.AUTO}"));
    cr.setOrden(1, QStringLiteral("+{LIBROS.TITU}"));
  } else {
    cr.setOrden(0, QStringLiteral("+{LIBROS.TITU}"));
    cr.setOrden(1, QStringLiteral("+{LIBROS.AUTO}"));
  }
  if (p == Pestana::Materia || p == Pestana::CDU)
    cr.seleccion =
        QStringLiteral("{LIBROS.CONS} and {LIBROS.NUCO} startswith ") + informes::literal(clase);
  else
    cr.seleccion = QStringLiteral("{LIBROS.CONS}");
  cr.setFormula(0, formulaTexto(QStringLiteral("cabecera"), cabecera));
  cr.setFormula(1, formulaTexto(QStringLiteral("centro"), app.ajustes.NombreCentro));
  cr.setFormula(2, formulaTexto(QStringLiteral("xcol1"), app.TextoMensaje(800)));
  cr.setFormula(3, formulaTexto(QStringLiteral("xcol2"), app.TextoMensaje(88)));
  cr.setFormula(4, formulaTexto(QStringLiteral("xcol3"), textoAutores(app)));
  cr.setFormula(5, formulaTexto(QStringLiteral("xcol4"), app.TextoMensaje(140)));
  cr.archivo = app.ruta(QStringLiteral("ltitulo.rpt"));
  cr.destino = ControlInforme::Ventana;
  cr.ejecutar();
  app.estado.NumFormulas = 6;
  LimpiarInforme(cr, app.estado.NumFormulas);
}

} // namespace consulta
