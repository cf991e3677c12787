/*
 * Runs report templates through the reporting engine to a preview window, a printer or a PDF file,
 * and turns each engine, file or database failure into a message in the interface language.
 * FCrystal keeps the report elements in a map keyed by index, with element 0 loaded at
 * construction, and tracks open previews through guarded pointers so closed ones drop out.
 * ControlInforme::ejecutar builds an informes::Peticion from its job, passes it to the test hook
 * when one is set, then lays out the document. tituloInforme supplies a title from a fixed table
 * when the job names none.
 */
#include "app/fcrystal.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/informe.h"
#include "platform/informes/pintor.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/vista/impresion.h"
#include "platform/vista/vista_previa.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// A function-local static, so the hook exists on first use whatever the order of static
// initialisation; it stays empty until fijarRegistroInformes sets it.
std::function<void(const EjecucionInforme &)> &registroInformes() {
  static std::function<void(const EjecucionInforme &)> r;
  return r;
}

informes::VistaPrevia::Textos textosVista(const Nucleo &app) {
  informes::VistaPrevia::Textos t;
  t.primera = app.TextoMensaje(659);
  t.anterior = app.TextoMensaje(287);
  t.siguiente = app.TextoMensaje(288);
  t.ultima = app.TextoMensaje(660);
  t.ampliar = app.TextoMensaje(661);
  t.reducir = app.TextoMensaje(662);
  t.ajustar = app.TextoMensaje(663);
  t.imprimir = app.TextoMensaje(664);
  t.guardar = app.TextoMensaje(665);
  t.cerrar = app.TextoMensaje(19);
  t.pagina = app.TextoMensaje(666);
  t.sinImpresora = app.TextoMensaje(844);
  t.noGuardado = app.TextoMensaje(658);
  t.titulo = app.TextoMensaje(112);
  // Captures app by reference, so these texts must not outlive the Nucleo they were built from.
  t.escritura = [&app](const QString &ruta, const QString &causa, int codigo) {
    return textos_error::escritura(app, ruta, causa, codigo);
  };
  return t;
}

// The title of a run that names none, by template: a template's own `titulo`
// is one text, and the preview window, the PDF it proposes and the print job
// must speak the interface language. Part k of a message is written n.k.
struct TituloPlantilla {
  const char *archivo; // a file name, or a kind's prefix ending in '*'
  int mensaje;
  int parte = -1;
};

// Searched in order, and the first match wins; a '*' entry matches any name that starts with its
// prefix and ends in .rpt, so 'Tj65.rpt' matches 'Tj*' and takes message 137.
constexpr TituloPlantilla kTitulos[] = {
    {"resumen.rpt", 721},     {"Cnt*", 722},
    {"carta.rpt", 723},       {"circular.rpt", 724},
    {"cartacur.rpt", 725},    {"Tj*", 137},
    {"kestor.rpt", 137},      {"Brc*", 726},
    {"autori.rpt", 727, 0},   {"tituloi.rpt", 727, 1},
    {"materiai.rpt", 727, 2}, {"auto2i.rpt", 727, 3},
    {"CDUCasC.rpt", 9},       {"CDUCatC.rpt", 9},
    {"CDUGalC.rpt", 9},       {"E_Anual2.rpt", 851},
    {"E_SocAn.rpt", 851},     {"E_Menli.rpt", 855},
    {"E_MenSo.rpt", 855},     {"SociosRC.rpt", 882},
    {"Fichados.rpt", 201},    {"lSocio.rpt", 192},
    {"HisLibro.rpt", 58},     {"HisSocio.rpt", 57},
    {"Preaula.rpt", 181},     {"Prefec.rpt", 182},
    {"PrefecNC.rpt", 182},    {"Reservas.rpt", 377},
    {"desidera.rpt", 63},     {"Socios.rpt", 194},
    {"SociosCu.rpt", 199},    {"SociosLi.rpt", 197},
    {"adquirid.rpt", 209},    {"lmleidos.rpt", 202},
    {"smaslee.rpt", 207},     {"cmlee.rpt", 205},
    {"registro.rpt", 334},    {"lautor.rpt", 547},
    {"ltitulo.rpt", 187},     {"lRefer.rpt", 398},
    {"referlis.rpt", 224},    {"cursolis.rpt", 228},
    {"geneclis.rpt", 611},    {"genellis.rpt", 609},
    {"genemlis.rpt", 610},    {"pperilis.rpt", 519},
    {"formalis.rpt", 534},    {"idiomlis.rpt", 535},
    {"califlis.rpt", 536},
};

// The engine's detail of what is wrong with a template or a formula, each
// part by its kind from the message table (informes::Motivo); the engine's
// own text only where it gives no kinds.
QString detalle(const Nucleo &app, const informes::Error &e) {
  // With no typed parts, the engine's own text stands alone; otherwise each part is the message
  // part chosen by its kind, filled with its values, and the parts are joined with no separator.
  if (e.detalle().isEmpty())
    return e.texto();
  QString t;
  for (const informes::Motivo &m : e.detalle())
    t += informes::rellenar(app.TextoParte(kMensajeMotivos, m.clase), m.valores);
  return t;
}

} // namespace

QString tituloInforme(const Nucleo &app, const QString &archivo) {
  // Only the file name counts, so 'C:/x/BRC24.RPT' still matches 'Brc*' whatever its folder or
  // case.
  const QString nombre = QFileInfo(archivo).fileName();
  for (const TituloPlantilla &t : kTitulos) {
    const QString clave = QString::fromLatin1(t.archivo);
    const bool coincide = clave.endsWith(QLatin1Char('*'))
                              ? nombre.startsWith(clave.chopped(1), Qt::CaseInsensitive) &&
                                    nombre.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)
                              : nombre.compare(clave, Qt::CaseInsensitive) == 0;
    if (coincide)
      return t.parte < 0 ? app.TextoMensaje(t.mensaje) : app.TextoParte(t.mensaje, t.parte);
  }
  return {};
}

void fijarRegistroInformes(std::function<void(const EjecucionInforme &)> registro) {
  // Replaces any earlier hook; an empty function turns it off, because ejecutar tests the hook
  // before calling it.
  registroInformes() = std::move(registro);
}

CorridaInforme ControlInforme::ejecutar() {
  enCurso_ = true;
  // The guard clears the flag on every return and throw, so nuevo can unload this element once its
  // run has ended.
  const auto fin = qScopeGuard([this] { enCurso_ = false; });
  // The previous run's document goes first, so a failed run leaves documento() null rather than
  // stale.
  documento_.reset();
  const TrabajoInforme &t = trabajo();
  // A template is a file of the program folder, whatever folder the name came with.
  const QString nombre = QFileInfo(t.plantilla).fileName();
  // The table holds the first line and, part by part, the engine's detail
  // below it.
  auto conDetalle = [&](int mensaje, const informes::Error &e) {
    // The template name fills the message's %1, then comes a newline and the engine's detail.
    return app_.TextoMensaje(mensaje).arg(nombre) + QLatin1Char('\n') + detalle(app_, e);
  };
  auto fallo = [&](int codigo, const QString &texto) {
    // Every failure is titled with message 112.
    return CorridaInforme{false, codigo, texto, app_.TextoMensaje(112)};
  };
  const CorridaInforme hecha{true, 0, {}, {}};
  informes::Peticion pet;
  // The template is always looked up in the program folder, whatever folder the job named.
  pet.plantilla = app_.ruta(nombre);
  pet.titulo = t.titulo.isEmpty() ? tituloInforme(app_, nombre) : t.titulo;
  pet.seleccion = t.seleccion;
  pet.formulas = t.formulas;
  pet.orden = t.orden;
  pet.hoy = app_.hoy();
  // The hook sees the request before anything is opened, so it also sees runs that then fail.
  if (registroInformes())
    registroInformes()(EjecucionInforme{pet, t.destino, t.archivoPdf});
  try {
    // The wait indicator lasts for the try block and ends on any return or throw.
    ui::Espera espera;
    if (nombre.isEmpty())
      throw informes::Error(informes::Error::NoSeAbre, nombre, QString());
    if (t.destino == TrabajoInforme::Archivo) {
      // Written as it is laid out: a long list never holds all its pages.
      documento_ = informes::generarPdf(app_.conexion(), pet, t.archivoPdf).first;
      // Only the first value generarPdf returns is kept as the document.
      return hecha;
    }
    documento_ = informes::generar(app_.conexion(), pet);
    switch (t.destino) {
    case TrabajoInforme::Impresora:
      informes::imprimir(*documento_);
      break;
    default: {
      // The preview is parented to the hidden window; vista_ is a QPointer, so it reads null once
      // the preview is destroyed.
      auto *v = new informes::VistaPrevia(*documento_, textosVista(app_), &ventana_);
      ventana_.agregarVista(v);
      vista_ = v;
      v->show();
      break;
    }
    }
    return hecha;
  } catch (const informes::Error &e) {
    switch (e.codigo()) {
    case informes::Error::NoSeAbre:
      return fallo(e.codigo(),
                   app_.TextoMensaje(654).arg(nombre.isEmpty() ? QStringLiteral("«»") : nombre,
                                              QDir::toNativeSeparators(app_.carpeta())));
    case informes::Error::PlantillaMal:
      return fallo(e.codigo(), conDetalle(655, e));
    case informes::Error::FormulaMal:
      return fallo(e.codigo(), conDetalle(656, e));
    case informes::Error::SinImpresora:
      return fallo(e.codigo(), app_.TextoMensaje(844));
    case informes::Error::Archivo:
      return fallo(e.codigo(), app_.TextoMensaje(658).arg(QDir::toNativeSeparators(t.archivoPdf)));
    default:
      return fallo(e.codigo(), conDetalle(657, e));
    }
  } catch (const archivo::Error &e) {
    // The old file, if any, is as it was.
    return fallo(informes::Error::Archivo,
                 textos_error::escritura(app_, t.archivoPdf, e.causa(), e.codigo()));
  } catch (const db::Error &e) {
    // Database failures get message 657 with the template name, then the engine's text from
    // textos_error::motor.
    return fallo(informes::Error::BaseDatos, app_.TextoMensaje(657).arg(nombre) +
                                                 QLatin1Char('\n') + textos_error::motor(app_, e));
  }
}

// Never shown, so it has no caption.
FCrystal::FCrystal(Nucleo &app) : app_(app) {
  // Loaded here so CR1(0) and ultimo() return an element before any run.
  cargar(0);
}

FCrystal::~FCrystal() = default;

ControlInforme *FCrystal::CR1(int i) const {
  auto it = cr1_.find(i);
  return it == cr1_.end() ? nullptr : it->second.get();
}

ControlInforme &FCrystal::cargar(int i) {
  auto &e = cr1_[i];
  // Reassigning destroys any element already loaded at i.
  e = std::make_unique<ControlInforme>(app_, *this, i);
  return *e;
}

ControlInforme &FCrystal::nuevo() {
  // Element 0 and any element whose run is still going survive; ultimo_ only grows, so a new
  // element never takes the index of one still loaded.
  std::erase_if(cr1_, [](const auto &e) { return e.first > 0 && !e.second->enCurso(); });
  return cargar(++ultimo_);
}

QList<informes::VistaPrevia *> FCrystal::vistas() const {
  QList<informes::VistaPrevia *> out;
  // Entries of previews already destroyed read null and are skipped.
  for (const auto &v : vistas_)
    if (v)
      out.append(v);
  return out;
}

void FCrystal::agregarVista(informes::VistaPrevia *v) {
  // Entries of destroyed previews are pruned on each addition, so the list does not grow with
  // every run.
  vistas_.removeIf([](const QPointer<informes::VistaPrevia> &p) { return p.isNull(); });
  vistas_.append(v);
}

void AvisoSinImpresora(const Nucleo &app, QWidget *padre) {
  ui::mensaje(padre, app.TextoMensaje(844), app.TextoMensaje(112), ui::Icono::Critico);
}
