#include "main/mantenimiento.h"
#include "app/avisos_mantenimiento.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "main/bloqueo.h"
#include "main/demo.h"
#include "settings/guardado.h"

namespace principal {

QDate fechaRepara(Nucleo &app) {
  db::Tabla &u = app.tablas().USUARIOS;
  u.MoveFirst();
  return u.hayActual() ? db::fecha(u.campo(QStringLiteral("REPARA"))) : QDate();
}

bool vencida(const QDate &repara, const QDate &hoy) {
  return repara.isValid() && repara <= hoy;
}

void fijarRepara(Nucleo &app, const QDate &fecha) {
  app.conexion().Execute(QStringLiteral("UPDATE usuarios.USUARIOS SET REPARA = ?"), {fecha});
}

namespace {

bool hayDanos(const db::Reparacion &r) {
  return r.reconstruida || !r.problemas.isEmpty() || !r.filasSinDueno.isEmpty();
}

} // namespace

Resultado mantener(Nucleo &app, BloqueoBase *bloqueo, Mantenimiento m, const QDate &nuevaRepara) {
  std::optional<BloqueoBase::Exclusivo> solo;
  if (bloqueo) {
    solo.emplace(*bloqueo);
    if (!solo->obtenido())
      return Resultado::rehusar(640, app.TextoMensaje(640));
  }
  // The menu's commands say when they have finished and what the repair
  // found; the scheduled runs speak only of damage.
  db::Reparacion r;
  try {
    switch (m) {
    case Mantenimiento::Repara:
      r = app.RepararBiblioteca();
      app.CompactarBiblioteca();
      if (nuevaRepara.isValid())
        fijarRepara(app, nuevaRepara);
      break;
    case Mantenimiento::Salida:
      if (nuevaRepara.isValid())
        fijarRepara(app, nuevaRepara);
      app.CompactarBiblioteca();
      r = app.RepararBiblioteca();
      break;
    case Mantenimiento::Compacta:
      app.CompactarBiblioteca();
      return Resultado::aviso(aviso(app, AvisoMantenimiento::Compactada));
    case Mantenimiento::CompactaEnSilencio:
      app.CompactarBiblioteca();
      return Resultado::ok();
    case Mantenimiento::Repara1:
      r = app.RepararBiblioteca();
      break;
    }
  } catch (const std::exception &e) {
    // A rebuilt file that took the name has replaced the damaged one, whatever
    // failed after it, and however: never said as a file left as it was.
    if (const std::optional<QString> dicho =
            textoSustituida(app, app.ruta(archivos::kPrincipal), e))
      return Resultado::fallar(*dicho);
    throw;
  }
  const QString texto = textoReparacion(app, r);
  Resultado hecho = hayDanos(r)                   ? Resultado::advertir(texto)
                    : m == Mantenimiento::Repara1 ? Resultado::aviso(texto)
                                                  : Resultado::ok();
  // The record of a rebuild goes only once its report has been shown: a stop
  // before (in the compaction after the repair, or with the report still on
  // the screen) leaves the report to the next start.
  if (r.reconstruida)
    hecho.trasDecir = [ruta = app.ruta(archivos::kPrincipal)] { db::olvidarReparacion(ruta); };
  return hecho;
}

void terminarPendientes(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir) {
  if (const Resultado r = parametros::terminarBaja(app); !r.hecho() && decir)
    decir(r);
  terminarSupresionDemo(app, bloqueo, decir);
}

Resultado mantenimientoInicio(Nucleo &app, BloqueoBase *bloqueo) {
  if (!vencida(fechaRepara(app), app.hoy()))
    return Resultado::ok();
  return mantener(app, bloqueo, Mantenimiento::Repara, app.hoy().addDays(8));
}

Resultado mantenimientoSalida(Nucleo &app, BloqueoBase *bloqueo) {
  // Putting the date back after a stopped wait would wait for the same desk.
  const db::UnaSolaEspera una(app.conexion());
  QDate vencidaEl;
  try {
    vencidaEl = fechaRepara(app);
    if (!vencida(vencidaEl, app.hoy()))
      return Resultado::ok();
    return mantener(app, bloqueo, Mantenimiento::Salida, app.hoy().addDays(20));
  } catch (const db::Error &e) {
    // The date moved before the work, so that a maintenance that ends the
    // program is not run again at every start; one that failed and says so
    // puts it back, and the next start tries again.
    const QString causa = textos_error::motor(app, e);
    if (vencidaEl.isValid()) {
      try {
        fijarRepara(app, vencidaEl);
        return Resultado::fallar(app.TextoMensaje(1085) + QLatin1Char('\n') + causa);
      } catch (const db::Error &) {
      }
    }
    return Resultado::fallar(causa);
  }
}

} // namespace principal
