#include "main/mantenimiento.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "main/bloqueo.h"

namespace principal {

QDate fechaRepara(Aplicacion &app) {
  db::Tabla &u = app.tablas().USUARIOS;
  u.MoveFirst();
  return u.hayActual() ? db::fecha(u.campo(QStringLiteral("REPARA"))) : QDate();
}

bool vencida(const QDate &repara, const QDate &hoy) {
  return repara.isValid() && repara <= hoy;
}

void fijarRepara(Aplicacion &app, const QDate &fecha) {
  app.conexion().Execute(QStringLiteral("UPDATE usuarios.USUARIOS SET REPARA = ?"), {fecha});
}

namespace {

void informar(Aplicacion &app, QWidget *padre, const QString &texto, ui::Icono icono) {
  ui::mensaje(padre, texto, ui::titulo(padre, ui::Titulo::Ventana, acceso::textos(app)), icono);
}

bool hayDanos(const db::Reparacion &r) { return r.reconstruida || !r.problemas.isEmpty(); }

} // namespace

bool mantener(Aplicacion &app, BloqueoBase *bloqueo, Mantenimiento m, QWidget *padre,
              const QDate &nuevaRepara) {
  std::optional<BloqueoBase::Exclusivo> solo;
  if (bloqueo) {
    solo.emplace(*bloqueo);
    if (!solo->obtenido()) {
      ui::mensaje(padre, app.TextoMensaje(640),
                  ui::titulo(padre, ui::Titulo::Ventana, acceso::textos(app)),
                  ui::Icono::Exclamacion);
      return false;
    }
  }
  // The menu's commands say when they have finished and what the repair
  // found; the scheduled runs speak only of damage.
  db::Reparacion r;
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
    informar(app, padre, aviso(app, AvisoMantenimiento::Compactada), ui::Icono::Informacion);
    return true;
  case Mantenimiento::CompactaEnSilencio:
    app.CompactarBiblioteca();
    return true;
  case Mantenimiento::Repara1:
    r = app.RepararBiblioteca();
    informar(app, padre, textoReparacion(app, r),
             hayDanos(r) ? ui::Icono::Exclamacion : ui::Icono::Informacion);
    return true;
  }
  if (hayDanos(r))
    informar(app, padre, textoReparacion(app, r), ui::Icono::Exclamacion);
  return true;
}

void mantenimientoInicio(Aplicacion &app, BloqueoBase *bloqueo, QWidget *padre) {
  if (!vencida(fechaRepara(app), app.hoy()))
    return;
  mantener(app, bloqueo, Mantenimiento::Repara, padre, app.hoy().addDays(8));
}

bool mantenimientoSalida(Aplicacion &app, BloqueoBase *bloqueo, QWidget *padre) {
  try {
    if (!vencida(fechaRepara(app), app.hoy()))
      return false;
    return mantener(app, bloqueo, Mantenimiento::Salida, padre, app.hoy().addDays(20));
  } catch (const db::Error &e) {
    ui::mensaje(padre, QStringLiteral("%1 %2").arg(e.codigo()).arg(e.texto()),
                QString::fromLatin1(ui::kTituloPrograma), ui::Icono::Critico);
    return false;
  }
}

} // namespace principal
