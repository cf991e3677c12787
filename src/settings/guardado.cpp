#include "settings/guardado.h"
#include "app/contrasenas.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/db/conexion.h"
#include "platform/db/error.h"
#include "platform/texto/fechas.h"
#include "shared/valores.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace parametros {

namespace {

// A members' end date a stopped save left, which the start could not set.
constexpr int kMensajeBajaPendiente = 1216;

QString sn(bool b) {
  return b ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

double redondeado(const QString &s) {
  return std::nearbyint(numeroInicial(s));
}

Formulario desdeAjustes(const Ajustes &a, const QLocale &l) {
  Formulario f;
  f.centro = a.NombreCentro;
  f.prestamo = a.ClavePrestamo;
  f.renovacion = a.ClaveRenovacion;
  f.colegio = a.EsColegio;
  f.diasPrestamo = QString::number(a.DiasPrestamo);
  f.multa = textoMulta(a.MultaDiaria, l);
  f.moneda = a.Moneda;
  f.multaEnDinero = a.MultaEnDinero == "S";
  f.smtp = a.ServidorSmtp;
  f.bibliotecario = a.NombreBibliotecario;
  f.email = a.EmailBibliotecario;
  f.idioma = a.IdiomaInterfaz;
  f.tejuelo = a.TextoTejuelo;
  f.chNC = a.TejueloCentro == "S";
  f.chCDU = a.TejueloCDU == "S";
  f.chSigl = a.TejueloAutor == "S";
  f.chTit = a.TejueloTitulo == "S";
  f.chReg = a.TejueloRegistro == "S";
  f.diasSocio = a.PeriodoSocio;
  f.librosPrestan = QString::number(a.LibrosPrestan);
  f.adulto = QString::number(a.EdadAdulto);
  return f;
}

std::optional<Fallo> validar(const Formulario &f, const Nucleo &app, const QLocale &l) {
  auto esSN = [](const QString &s) {
    const QString m = s.toUpper();
    return m == "S" || m == "N";
  };
  if (!esSN(f.prestamo))
    return Fallo{"TPrestamo", {}};
  if (!esSN(f.colegio))
    return Fallo{"TColegio", {}};
  if (!esSN(f.renovacion))
    return Fallo{"TRenovacion", {}};

  // Each number within what its setting holds; the box's caption names it.
  auto fuera = [&](const char *control, int etiqueta, int desde, int hasta) {
    return Fallo{QString::fromLatin1(control),
                 app.TextoMensaje(670).arg(app.TextoMensaje(etiqueta)).arg(desde).arg(hasta)};
  };
  auto entre = [](double v, int desde, int hasta) { return v >= desde && v <= hasta; };
  // A period of 0.4 days rounds to 0: the rounded value is what is saved.
  if (!entre(numeroInicial(f.diasPrestamo), 1, kMaximo) ||
      !entre(redondeado(f.diasPrestamo), 1, kMaximo))
    return fuera("TDiasPrestamo", 132, 1, kMaximo);
  if (!entre(numeroMulta(f.multa, l), 0, kMaximo))
    return fuera("TMulta", 133, 0, kMaximo);
  // The member editor reads the period the same way: what it would read as
  // something else, or as nothing, is refused here.
  if (!periodoSocioValido(f.diasSocio, kMaximo))
    return Fallo{QStringLiteral("TDiasSocio"),
                 app.TextoMensaje(1100).arg(app.TextoMensaje(135)).arg(kMaximo)};
  if (!entre(numeroInicial(f.librosPrestan), 1, kMaximo) ||
      !entre(redondeado(f.librosPrestan), 1, kMaximo))
    return fuera("TLibrosPrestan", 136, 1, kMaximo);
  if (!entre(redondeado(f.adulto), 0, kMaximo))
    return fuera("TAdulto", 879, 0, kMaximo);
  return std::nullopt;
}

Ajustes nuevosAjustes(const Ajustes &antes, const Formulario &f, const QLocale &l) {
  using archivos::limpiarTexto;
  Ajustes a = antes;
  if (f.idioma >= 1 && f.idioma <= 4)
    a.IdiomaInterfaz = f.idioma;
  a.TejueloCentro = sn(f.chNC);
  a.TejueloCDU = sn(f.chCDU);
  a.TejueloAutor = sn(f.chSigl);
  a.TejueloTitulo = sn(f.chTit);
  a.TejueloRegistro = sn(f.chReg);
  // A blank box keeps the key; a new one is never held in clear.
  const QString clave = contrasena::claveAcceso(f.clave);
  if (!clave.isEmpty())
    a.ClaveAcceso = contrasena::hash(clave);
  a.MultaEnDinero = sn(f.multaEnDinero);
  a.EsColegio = f.colegio.toUpper();
  a.ClavePrestamo = f.prestamo.toUpper();
  a.ClaveRenovacion = f.renovacion.toUpper();
  a.DiasPrestamo = int(redondeado(f.diasPrestamo));
  a.EdadAdulto = int(redondeado(f.adulto));
  a.MultaDiaria = float(numeroMulta(f.multa, l));
  a.PeriodoSocio = limpiarTexto(f.diasSocio);
  a.NombreBibliotecario = limpiarTexto(f.bibliotecario);
  a.ServidorSmtp = limpiarTexto(f.smtp);
  a.EmailBibliotecario = limpiarTexto(f.email);
  a.LibrosPrestan = int(redondeado(f.librosPrestan));
  a.TextoTejuelo = limpiarTexto(f.tejuelo.left(13));
  a.NombreCentro = limpiarTexto(f.centro);
  a.Moneda = limpiarTexto(f.moneda);
  return a;
}

namespace {
// The file named in the interface language, then the file system's reason.
QString textoEscritura(const Nucleo &app, const archivos::ErrorEscritura &e) {
  return textos_error::escritura(app, e.ruta, e.causa, e.codigo);
}
} // namespace

Ajustes cambiados(const Ajustes &base, const Formulario &cargado, const Formulario &f,
                  const QLocale &l) {
  const Ajustes todo = nuevosAjustes(base, f, l);
  Ajustes a = base;
  // Each item with the box (or boxes) it comes from.
  auto si = [&]<class T>(bool cambiado, T Ajustes::*item) {
    if (cambiado)
      a.*item = todo.*item;
  };
  si(f.idioma != cargado.idioma, &Ajustes::IdiomaInterfaz);
  si(f.chNC != cargado.chNC, &Ajustes::TejueloCentro);
  si(f.chCDU != cargado.chCDU, &Ajustes::TejueloCDU);
  si(f.chSigl != cargado.chSigl, &Ajustes::TejueloAutor);
  si(f.chTit != cargado.chTit, &Ajustes::TejueloTitulo);
  si(f.chReg != cargado.chReg, &Ajustes::TejueloRegistro);
  si(!contrasena::claveAcceso(f.clave).isEmpty(), &Ajustes::ClaveAcceso);
  si(f.multaEnDinero != cargado.multaEnDinero, &Ajustes::MultaEnDinero);
  si(f.colegio != cargado.colegio, &Ajustes::EsColegio);
  si(f.prestamo != cargado.prestamo, &Ajustes::ClavePrestamo);
  si(f.renovacion != cargado.renovacion, &Ajustes::ClaveRenovacion);
  si(f.diasPrestamo != cargado.diasPrestamo, &Ajustes::DiasPrestamo);
  si(f.adulto != cargado.adulto, &Ajustes::EdadAdulto);
  si(f.multa != cargado.multa, &Ajustes::MultaDiaria);
  si(f.diasSocio != cargado.diasSocio, &Ajustes::PeriodoSocio);
  si(f.bibliotecario != cargado.bibliotecario, &Ajustes::NombreBibliotecario);
  si(f.smtp != cargado.smtp, &Ajustes::ServidorSmtp);
  si(f.email != cargado.email, &Ajustes::EmailBibliotecario);
  si(f.librosPrestan != cargado.librosPrestan, &Ajustes::LibrosPrestan);
  si(f.tejuelo != cargado.tejuelo, &Ajustes::TextoTejuelo);
  si(f.centro != cargado.centro, &Ajustes::NombreCentro);
  si(f.moneda != cargado.moneda, &Ajustes::Moneda);
  return a;
}

Resultado guardar(Nucleo &app, const Formulario &cargado, const Formulario &f, const QLocale &l,
                  std::optional<QDate> baja) {
  return guardar(
      app, [&](Ajustes &a) { a = cambiados(a, cargado, f, l); }, baja);
}

namespace {

// Every member's end date, in one transaction.
void ponerBaja(Nucleo &app, const QDate &baja) {
  db::Transaccion t(app.conexion());
  app.conexion().Execute(QStringLiteral("UPDATE SOCIOS SET BAJA = ?"), {baja});
  t.confirmar();
}

} // namespace

Resultado guardar(Nucleo &app, const std::function<void(Ajustes &)> &cambiar,
                  std::optional<QDate> baja) {
  Resultado r;
  const Ajustes antes = app.ajustes;
  const QString ruta = app.ruta(archivos::kDatos);
  Ajustes archivo, nuevos;
  // Held until the members have their date: another desk's save of its own
  // date, or its start finishing this one, comes after, never between.
  std::optional<archivos::CerrojoDatos> cerrojo;
  try {
    cerrojo.emplace(ruta);
    archivo = archivos::datosActuales(ruta, antes);
    nuevos = archivo;
    cambiar(nuevos);
    // The new settings and the date still to set go in one write: a stop
    // before the members have it leaves the rest to the next start.
    if (baja)
      nuevos.pendiente.baja = *baja;
    archivos::escribirDatos(ruta, nuevos);
  } catch (const archivos::ErrorEscritura &e) {
    r.error = textoEscritura(app, e);
    return r;
  } catch (const std::exception &e) {
    r.error = textos_error::motor(app, e);
    return r;
  }
  if (baja) {
    try {
      ponerBaja(app, *baja);
    } catch (const std::exception &e) {
      r.error = textos_error::motor(app, e);
      // The members keep their dates, so the file goes back to the settings
      // they were given under.
      try {
        archivos::escribirDatos(ruta, archivo);
      } catch (const archivos::ErrorEscritura &e2) {
        r.error += '\n' + textoEscritura(app, e2);
      } catch (const std::exception &e2) {
        r.error += '\n' + textos_error::motor(app, e2);
      }
      return r;
    }
    nuevos.pendiente.baja.reset();
    try {
      archivos::escribirDatos(ruta, nuevos);
    } catch (const std::exception &) {
      // The members have their date; the mark left in the file only makes
      // the next start set the same date again.
      nuevos.pendiente.baja = *baja;
    }
  }
  r.idiomaCambiado = nuevos.IdiomaInterfaz != antes.IdiomaInterfaz;
  app.ajustes = nuevos;
  r.ok = true;
  if (r.idiomaCambiado) {
    app.idiomaCambiado();
    if (app.basesAbiertas())
      app.reabrirCDU();
  }
  return r;
}

::Resultado terminarBaja(Nucleo &app) {
  if (!app.ajustes.pendiente.baja)
    return ::Resultado::ok();
  const QString ruta = app.ruta(archivos::kDatos);
  QDate baja = *app.ajustes.pendiente.baja;
  bool puesta = false;
  try {
    const archivos::CerrojoDatos cerrojo(ruta);
    Ajustes a = archivos::datosActuales(ruta, app.ajustes);
    // Another desk may have finished it, or saved a later date, meanwhile.
    if (a.pendiente.baja) {
      baja = *a.pendiente.baja;
      ponerBaja(app, baja);
      puesta = true;
      a.pendiente.baja.reset();
      archivos::escribirDatos(ruta, a);
    }
    app.ajustes = a;
  } catch (const std::exception &e) {
    const QString causa = textos_error::motor(app, e);
    // Once the members have it, only the file is to say.
    if (puesta)
      return ::Resultado::fallar(causa);
    return ::Resultado::fallar(app.TextoMensaje(kMensajeBajaPendiente).arg(texto::fecha(baja)) +
                               causa);
  }
  return ::Resultado::ok();
}

} // namespace parametros
