/*
 * Builds each print as a TrabajoInforme and runs it through EjecutarInforme. exportar, desmarcar
 * and hayMarcados wrap the export, the unmarking and the mark count, turning their errors into a
 * Resultado passed to Decir. ImprimirFichas runs every step asked for and reports success as a
 * bool. ImprimirTejuelos and ImprimirCodigos stop at the first failed step and return it as a
 * Final for the window to act on.
 */
#include "printing/impresos.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/db/error.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "printing/marcado.h"
#include "printing/ordenes.h"
#include "shared/ejecutar_informe.h"
#include "shared/exportar.h"

#include <QDir>

using informes::formulaTexto;

namespace impresos {

namespace {

struct Ficha {
  const char *plantilla;
  const char *seleccion; // null: the template's own (the marked documents)
};
// Kept in the order of the marcadas array in ImprimirFichas, so index i pairs a ticked box with
// its template. The second-author cards only take records whose AUT1 is not empty.
constexpr Ficha kFichas[] = {
    {"autori.rpt", nullptr},
    {"tituloi.rpt", nullptr},
    {"materiai.rpt", nullptr},
    {"auto2i.rpt", "Length({Fichados.AUT1}) > 0"},
};

// Tejuelos, by order button.
constexpr listados::Orden kOrdenesTejuelos[] = {
    {"+{LIBROS.SIGL}", "+{LIBROS.LETI}", "SIGL,LETI"},
    {"+{LIBROS.LETI}", "+{LIBROS.NUCO}", "LETI,NUCO"},
    {"+{LIBROS.NUCO}", "+{LIBROS.LETI}", "NUCO,LETI"},
    {"+{LIBROS.NULI}", nullptr, "NULI"},
};

// "FICH <> 0" lets the engine read the marks through their own index.
const QString kMarcados = QStringLiteral("FICH <> 0 AND FICH = -1");

// An empty Decir, the default in the header, drops the message.
void avisar(const Decir &decir, const Resultado &r) {
  if (decir)
    decir(r);
}

// The silent export; a failure is shown. False then.
bool exportar(Nucleo &app, const QString &orden, const Decir &decir) {
  // The file name prefix is used only for engine errors; an ErrorExportacion carries its own text.
  const QString archivo =
      app.TextoMensaje(669).arg(QDir::toNativeSeparators(ArchivoDocumentos())) + QLatin1Char('\n');
  try {
    ExportarLibrosExcel(app, SeleccionExportacion{kMarcados, {}, orden});
    return true;
  } catch (const ErrorExportacion &e) {
    avisar(decir, Resultado::fallar(TextoErrorExportacion(app, e)));
  } catch (const db::Error &e) {
    avisar(decir, Resultado::fallar(archivo + textos_error::motor(app, e)));
  }
  return false;
}

bool desmarcar(Nucleo &app, const Decir &decir) {
  try {
    marcado::desmarcarTodos(app);
    return true;
  } catch (const db::Error &e) {
    avisar(decir, Resultado::fallar(app.TextoMensaje(700) + QLatin1Char('\n') +
                                    textos_error::motor(app, e)));
    return false;
  }
}

bool hayMarcados(Nucleo &app, const Decir &decir) {
  if (marcado::contarMarcados(app) > 0)
    return true;
  avisar(decir, Resultado::aviso(app.TextoMensaje(220)));
  return false;
}

// A label run whose failure the caller handles: a template that cannot be
// opened sends the user back to the chooser, any other failure is shown.
Final imprimirEtiquetas(Nucleo &app, const TrabajoInforme &t, const Decir &decir) {
  const CorridaInforme r = EjecutarInforme(app, t);
  if (r.hecho)
    return Final::Hecho;
  if (r.codigoError == informes::Error::NoSeAbre)
    return Final::ElegirPlantilla;
  avisar(decir, r.resultado());
  return Final::Fallo;
}

} // namespace

bool ImprimirFichas(Nucleo &app, const Fichas &f, const Decir &decir) {
  bool todo = true;
  const bool marcadas[] = {f.autores, f.titulos, f.materias, f.autor2};
  for (size_t i = 0; i < std::size(kFichas); ++i) {
    if (!marcadas[i])
      continue;
    TrabajoInforme t;
    t.plantilla = QString::fromLatin1(kFichas[i].plantilla);
    // A null seleccion becomes a null string, which leaves the template's own selection in force.
    t.seleccion = QString::fromLatin1(kFichas[i].seleccion);
    t.destino = TrabajoInforme::Impresora;
    // A failure is told at once; the next kind still prints.
    todo = EjecutarInforme(app, t, decir) && todo;
  }
  if (f.exportar)
    todo = exportar(app, QStringLiteral("AUTO,TITU"), decir) && todo;
  if (!f.desmarcar)
    return todo;
  if (!todo) {
    avisar(decir, Resultado::rehusar(787, app.TextoMensaje(787)));
    return false;
  }
  return desmarcar(app, decir);
}

QStringList formulasTejuelos(const Ajustes &a) {
  // FCentro gets the centre text only when TejueloCentro is "S"; otherwise it gets an empty text.
  return {formulaTexto(QStringLiteral("FCentro"),
                       a.TejueloCentro == QLatin1String("S") ? a.TextoTejuelo : QString()),
          formulaTexto(QStringLiteral("FfAutor"), a.TejueloAutor),
          formulaTexto(QStringLiteral("FFRegistro"), a.TejueloRegistro),
          formulaTexto(QStringLiteral("FFSignatura"), a.TejueloCDU),
          formulaTexto(QStringLiteral("FfTitulo"), a.TejueloTitulo)};
}

Final ImprimirTejuelos(Nucleo &app, const Etiquetas &e, const Decir &decir) {
  if (!hayMarcados(app, decir))
    return Final::NadaMarcado;
  QString ordenExportacion;
  TrabajoInforme t;
  // The centre's own template takes no order, selection or formulas, and its export keeps an empty
  // order.
  if (app.ajustes.centroPropio()) {
    t.plantilla = QStringLiteral("kestor.rpt");
  } else {
    t.plantilla = e.plantilla ? e.plantilla() : QString();
    if (t.plantilla.isEmpty())
      return Final::ElegirPlantilla;
    // o may be null; the export order is then empty as well.
    const listados::Orden *o = listados::orden(kOrdenesTejuelos, e.orden);
    t.orden = listados::camposOrden(o);
    t.seleccion = QStringLiteral("{LIBROS.FICH}");
    t.formulas = formulasTejuelos(app.ajustes);
    ordenExportacion = o ? QString::fromLatin1(o->exportacion) : QString();
  }
  if (const Final r = imprimirEtiquetas(app, t, decir); r != Final::Hecho)
    return r;
  // The export follows the print, in the order the labels printed in.
  if (e.exportar && !exportar(app, ordenExportacion, decir))
    return Final::Fallo;
  if (e.desmarcar && !desmarcar(app, decir))
    return Final::Fallo;
  return Final::Hecho;
}

Final ImprimirCodigos(Nucleo &app, const Etiquetas &e, const Decir &decir) {
  if (!hayMarcados(app, decir))
    return Final::NadaMarcado;
  TrabajoInforme t;
  t.plantilla = e.plantilla ? e.plantilla() : QString();
  if (t.plantilla.isEmpty())
    return Final::ElegirPlantilla;
  // Here the export comes before the print, so a failed export leaves the labels unprinted.
  if (e.exportar && !exportar(app, QStringLiteral("AUTO,TITU"), decir))
    return Final::Fallo;
  if (const Final r = imprimirEtiquetas(app, t, decir); r != Final::Hecho)
    return r;
  if (e.desmarcar && !desmarcar(app, decir))
    return Final::Fallo;
  return Final::Hecho;
}

} // namespace impresos
