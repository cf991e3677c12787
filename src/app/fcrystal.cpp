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

namespace {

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

} // namespace

QString tituloInforme(const Nucleo &app, const QString &archivo) {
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
  registroInformes() = std::move(registro);
}

namespace {

// Entry i of a list numbered from 0, with empty entries before it if it is
// past the end; a negative i is ignored.
void poner(QStringList &lista, int i, const QString &valor) {
  if (i < 0)
    return;
  while (lista.size() <= i)
    lista.append(QString());
  lista[i] = valor;
}

} // namespace

void ControlInforme::setFormula(int i, const QString &f) {
  poner(formulas_, i, f);
}

void ControlInforme::setOrden(int i, const QString &campo) {
  poner(orden_, i, campo);
}

void ControlInforme::limpiar() {
  archivo.clear();
  titulo.clear();
  seleccion.clear();
  formulas_.clear();
  orden_.clear();
  destino = Ventana;
  archivoPdf.clear();
  avisarErrores = true;
}

void ControlInforme::fallo(int codigo, const QString &texto) {
  codigoError_ = codigo;
  textoError_ = texto;
  if (avisarErrores)
    ui::mensaje(nullptr, texto, app_.TextoMensaje(112), ui::Icono::Critico);
}

bool ControlInforme::ejecutar() {
  codigoError_ = 0;
  textoError_.clear();
  documento_.reset();
  // A template is a file of the program folder, whatever folder the name came with.
  const QString nombre = QFileInfo(archivo).fileName();
  // The table holds the first line; the detail below it is the engine's own.
  auto conDetalle = [&](int mensaje, const auto &e) {
    return app_.TextoMensaje(mensaje).arg(nombre) + QLatin1Char('\n') + e.texto();
  };
  informes::Peticion pet;
  pet.plantilla = app_.ruta(nombre);
  pet.titulo = titulo.isEmpty() ? tituloInforme(app_, nombre) : titulo;
  pet.seleccion = seleccion;
  pet.formulas = formulas_;
  pet.orden = orden_;
  pet.hoy = app_.hoy();
  if (registroInformes())
    registroInformes()(EjecucionInforme{pet, destino, archivoPdf});
  try {
    ui::Espera espera;
    if (nombre.isEmpty())
      throw informes::Error(informes::Error::NoSeAbre, nombre, {});
    if (destino == Archivo) {
      // Written as it is laid out: a long list never holds all its pages.
      documento_ = informes::generarPdf(app_.conexion(), pet, archivoPdf).first;
      return true;
    }
    documento_ = informes::generar(app_.conexion(), pet);
    switch (destino) {
    case Impresora:
      informes::imprimir(*documento_);
      break;
    default: {
      auto *v = new informes::VistaPrevia(*documento_, textosVista(app_), &ventana_);
      ventana_.agregarVista(v);
      vista_ = v;
      v->show();
      break;
    }
    }
    return true;
  } catch (const informes::Error &e) {
    QString texto;
    switch (e.codigo()) {
    case informes::Error::NoSeAbre:
      texto = app_.TextoMensaje(654).arg(nombre.isEmpty() ? QStringLiteral("«»") : nombre,
                                         QDir::toNativeSeparators(app_.carpeta()));
      break;
    case informes::Error::PlantillaMal:
      texto = conDetalle(655, e);
      break;
    case informes::Error::FormulaMal:
      texto = conDetalle(656, e);
      break;
    case informes::Error::SinImpresora:
      texto = app_.TextoMensaje(844);
      break;
    case informes::Error::Archivo:
      texto = app_.TextoMensaje(658).arg(QDir::toNativeSeparators(archivoPdf));
      break;
    default:
      texto = conDetalle(657, e);
      break;
    }
    fallo(e.codigo(), texto);
  } catch (const archivo::Error &e) {
    // The old file, if any, is as it was.
    fallo(informes::Error::Archivo,
          textos_error::escritura(app_, archivoPdf, e.causa(), e.codigo()));
  } catch (const db::Error &e) {
    fallo(informes::Error::BaseDatos,
          app_.TextoMensaje(657).arg(nombre) + QLatin1Char('\n') + textos_error::motor(app_, e));
  }
  return false;
}

// Never shown, so it has no caption.
FCrystal::FCrystal(Nucleo &app) : app_(app) {
  cargar(0);
}

FCrystal::~FCrystal() = default;

ControlInforme *FCrystal::CR1(int i) const {
  auto it = cr1_.find(i);
  return it == cr1_.end() ? nullptr : it->second.get();
}

ControlInforme &FCrystal::cargar(int i) {
  auto &e = cr1_[i];
  e = std::make_unique<ControlInforme>(app_, *this, i);
  return *e;
}

void FCrystal::descargar(int i) {
  cr1_.erase(i);
}

ControlInforme &FCrystal::nuevo() {
  if (ultimo_ > 0)
    descargar(ultimo_);
  return cargar(++ultimo_);
}

QList<informes::VistaPrevia *> FCrystal::vistas() const {
  QList<informes::VistaPrevia *> out;
  for (const auto &v : vistas_)
    if (v)
      out.append(v);
  return out;
}

void FCrystal::agregarVista(informes::VistaPrevia *v) {
  vistas_.removeIf([](const QPointer<informes::VistaPrevia> &p) { return p.isNull(); });
  vistas_.append(v);
}

void AvisoSinImpresora(const Nucleo &app, QWidget *padre) {
  ui::mensaje(padre, app.TextoMensaje(844), app.TextoMensaje(112), ui::Icono::Critico);
}
