#include "printing/impresos.h"
#include "app/aplicacion.h"
#include "platform/db/error.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "printing/marcado.h"
#include "printing/ordenes.h"
#include "shared/exportar.h"
#include "shared/fcrystal.h"

#include <QDir>

using informes::formulaTexto;

namespace impresos {

namespace {

struct Ficha {
  const char *plantilla;
  const char *seleccion; // null: the template's own (the marked documents)
};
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

void avisar(const Decir &decir, const Resultado &r) {
  if (decir)
    decir(r);
}

// The silent export; a failure is shown. False then.
bool exportar(Aplicacion &app, const QString &orden, const Decir &decir) {
  const QString archivo =
      app.TextoMensaje(669).arg(QDir::toNativeSeparators(ArchivoDocumentos())) + QLatin1Char('\n');
  try {
    ExportarLibrosExcel(app, SeleccionExportacion{kMarcados, {}, orden});
    return true;
  } catch (const ErrorExportacion &e) {
    avisar(decir, Resultado::fallar(TextoErrorExportacion(app, e)));
  } catch (const db::Error &e) {
    avisar(decir, Resultado::fallar(archivo + e.texto()));
  }
  return false;
}

bool desmarcar(Aplicacion &app, const Decir &decir) {
  try {
    marcado::desmarcarTodos(app);
    return true;
  } catch (const db::Error &e) {
    avisar(decir, Resultado::fallar(app.TextoMensaje(700) + QLatin1Char('\n') + e.texto()));
    return false;
  }
}

bool hayMarcados(Aplicacion &app, const Decir &decir) {
  if (marcado::contarMarcados(app) > 0)
    return true;
  avisar(decir, Resultado::aviso(app.TextoMensaje(220)));
  return false;
}

// A label run whose failure the caller handles: a template that cannot be
// opened sends the user back to the chooser, any other failure is shown.
Final ejecutar(Aplicacion &app, ControlInforme &cr, int formulas, const Decir &decir) {
  cr.destino = ControlInforme::Ventana;
  cr.avisarErrores = false;
  const bool ok = cr.ejecutar();
  app.estado.NumFormulas = formulas;
  LimpiarInforme(cr, app.estado.NumFormulas);
  if (ok)
    return Final::Hecho;
  if (cr.codigoError() == informes::Error::NoSeAbre)
    return Final::ElegirPlantilla;
  avisar(decir, Resultado::fallar(cr.textoError()));
  return Final::Fallo;
}

} // namespace

bool ImprimirFichas(Aplicacion &app, const Fichas &f, const Decir &decir) {
  bool todo = true;
  const bool marcadas[] = {f.autores, f.titulos, f.materias, f.autor2};
  for (size_t i = 0; i < std::size(kFichas); ++i) {
    if (!marcadas[i])
      continue;
    ControlInforme &cr = NuevoInforme(app);
    cr.destino = ControlInforme::Impresora;
    if (kFichas[i].seleccion)
      cr.seleccion = QString::fromLatin1(kFichas[i].seleccion);
    cr.archivo = app.ruta(QString::fromLatin1(kFichas[i].plantilla));
    // The run shows its own failure; the next kind still prints.
    todo = cr.ejecutar() && todo;
    app.estado.NumFormulas = 2;
    LimpiarInforme(cr, app.estado.NumFormulas);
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

bool centroPropio(const Ajustes &a) {
  return a.NombreCentro == QLatin1String("KESTOR");
}

QStringList formulasTejuelos(const Ajustes &a) {
  return {formulaTexto(QStringLiteral("FCentro"),
                       a.TejueloCentro == QLatin1String("S") ? a.TextoTejuelo : QString()),
          formulaTexto(QStringLiteral("FfAutor"), a.TejueloAutor),
          formulaTexto(QStringLiteral("FFRegistro"), a.TejueloRegistro),
          formulaTexto(QStringLiteral("FFSignatura"), a.TejueloCDU),
          formulaTexto(QStringLiteral("FfTitulo"), a.TejueloTitulo)};
}

Final ImprimirTejuelos(Aplicacion &app, const Etiquetas &e, const Decir &decir) {
  if (!hayMarcados(app, decir))
    return Final::NadaMarcado;
  QString ordenExportacion;
  Final r;
  if (centroPropio(app.ajustes)) {
    ControlInforme &cr = NuevoInforme(app);
    cr.archivo = app.ruta(QStringLiteral("kestor.rpt"));
    r = ejecutar(app, cr, 2, decir);
  } else {
    const QString nombre = e.plantilla ? e.plantilla() : QString();
    if (nombre.isEmpty())
      return Final::ElegirPlantilla;
    const listados::Orden *o = listados::orden(kOrdenesTejuelos, e.orden);
    ControlInforme &cr = NuevoInforme(app);
    listados::ponerOrden(cr, o);
    cr.seleccion = QStringLiteral("{LIBROS.FICH}");
    const QStringList formulas = formulasTejuelos(app.ajustes);
    for (int i = 0; i < formulas.size(); ++i)
      cr.setFormula(i, formulas[i]);
    cr.archivo = app.ruta(nombre);
    r = ejecutar(app, cr, 5, decir);
    ordenExportacion = o ? QString::fromLatin1(o->exportacion) : QString();
  }
  if (r != Final::Hecho)
    return r;
  if (e.exportar && !exportar(app, ordenExportacion, decir))
    return Final::Fallo;
  if (e.desmarcar && !desmarcar(app, decir))
    return Final::Fallo;
  return Final::Hecho;
}

Final ImprimirCodigos(Aplicacion &app, const Etiquetas &e, const Decir &decir) {
  if (!hayMarcados(app, decir))
    return Final::NadaMarcado;
  const QString nombre = e.plantilla ? e.plantilla() : QString();
  if (nombre.isEmpty())
    return Final::ElegirPlantilla;
  if (e.exportar && !exportar(app, QStringLiteral("AUTO,TITU"), decir))
    return Final::Fallo;
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = app.ruta(nombre);
  if (const Final r = ejecutar(app, cr, 5, decir); r != Final::Hecho)
    return r;
  if (e.desmarcar && !desmarcar(app, decir))
    return Final::Fallo;
  return Final::Hecho;
}

} // namespace impresos
