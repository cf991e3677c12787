#include "printing/impresos.h"
#include "app/aplicacion.h"
#include "platform/db/error.h"
#include "platform/informes/error.h"
#include "platform/informes/formula.h"
#include "platform/ui/cuadros.h"
#include "printing/marcado.h"
#include "printing/ordenes.h"
#include "shared/exportar.h"
#include "shared/fcrystal.h"
#include "shared/plantillas.h"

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

QString titulo(QWidget *padre) {
  return ui::titulo(padre, ui::Titulo::Ventana, {});
}

void avisar(const QString &texto, QWidget *padre) {
  ui::mensaje(padre, texto, titulo(padre), ui::Icono::Critico);
}

// The silent export; a failure is shown. False then.
bool exportar(Aplicacion &app, const QString &orden, QWidget *padre) {
  const QString archivo =
      app.TextoMensaje(669).arg(QDir::toNativeSeparators(ArchivoDocumentos())) + QLatin1Char('\n');
  try {
    ExportarLibrosExcel(app, SeleccionExportacion{kMarcados, {}, orden});
    return true;
  } catch (const ErrorExportacion &e) {
    avisar(TextoErrorExportacion(app, e), padre);
  } catch (const db::Error &e) {
    avisar(archivo + e.texto(), padre);
  }
  return false;
}

bool desmarcar(Aplicacion &app, QWidget *padre) {
  try {
    marcado::desmarcarTodos(app);
    return true;
  } catch (const db::Error &e) {
    avisar(app.TextoMensaje(700) + QLatin1Char('\n') + e.texto(), padre);
    return false;
  }
}

bool hayMarcados(Aplicacion &app, QWidget *padre) {
  if (marcado::contarMarcados(app) > 0)
    return true;
  ui::mensaje(padre, app.TextoMensaje(220), titulo(padre), ui::Icono::Informacion);
  return false;
}

// A label run whose failure the caller handles: a template that cannot be
// opened sends the user back to the chooser, any other failure is shown.
Final ejecutar(Aplicacion &app, ControlInforme &cr, int formulas, QWidget *padre) {
  cr.destino = ControlInforme::Ventana;
  cr.avisarErrores = false;
  const bool ok = cr.ejecutar();
  app.estado.NumFormulas = formulas;
  LimpiarInforme(cr, app.estado.NumFormulas);
  if (ok)
    return Final::Hecho;
  if (cr.codigoError() == informes::Error::NoSeAbre)
    return Final::ElegirPlantilla;
  avisar(cr.textoError(), padre);
  return Final::Fallo;
}

} // namespace

bool ImprimirFichas(Aplicacion &app, const Fichas &f, QWidget *padre) {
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
    todo = exportar(app, QStringLiteral("AUTO,TITU"), padre) && todo;
  if (!f.desmarcar)
    return todo;
  if (!todo) {
    ui::mensaje(padre, app.TextoMensaje(787), titulo(padre), ui::Icono::Exclamacion);
    return false;
  }
  return desmarcar(app, padre);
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

Final ImprimirTejuelos(Aplicacion &app, const Etiquetas &e, QWidget *padre) {
  if (!hayMarcados(app, padre))
    return Final::NadaMarcado;
  QString ordenExportacion;
  Final r;
  if (centroPropio(app.ajustes)) {
    ControlInforme &cr = NuevoInforme(app);
    cr.archivo = app.ruta(QStringLiteral("kestor.rpt"));
    r = ejecutar(app, cr, 2, padre);
  } else {
    const QString nombre = plantillas::elegida(app, plantillas::Clase::Tejuelos, padre);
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
    r = ejecutar(app, cr, 5, padre);
    ordenExportacion = o ? QString::fromLatin1(o->exportacion) : QString();
  }
  if (r != Final::Hecho)
    return r;
  if (e.exportar && !exportar(app, ordenExportacion, padre))
    return Final::Fallo;
  if (e.desmarcar && !desmarcar(app, padre))
    return Final::Fallo;
  return Final::Hecho;
}

Final ImprimirCodigos(Aplicacion &app, const Etiquetas &e, QWidget *padre) {
  if (!hayMarcados(app, padre))
    return Final::NadaMarcado;
  const QString nombre = plantillas::elegida(app, plantillas::Clase::Codigos, padre);
  if (nombre.isEmpty())
    return Final::ElegirPlantilla;
  if (e.exportar && !exportar(app, QStringLiteral("AUTO,TITU"), padre))
    return Final::Fallo;
  ControlInforme &cr = NuevoInforme(app);
  cr.archivo = app.ruta(nombre);
  if (const Final r = ejecutar(app, cr, 5, padre); r != Final::Hecho)
    return r;
  if (e.desmarcar && !desmarcar(app, padre))
    return Final::Fallo;
  return Final::Hecho;
}

} // namespace impresos
