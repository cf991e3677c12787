#include "app/avisos_mantenimiento.h"
#include "app/textos_error.h"

#include <QDir>
#include <QLocale>
#include <cmath>

QString textoReparacion(const Nucleo &app, const db::Reparacion &r) {
  using A = AvisoMantenimiento;
  // Links of no document, which the file's own check does not see.
  QStringList sueltas;
  if (const int n = r.filasSinDueno.value(QStringLiteral("CL_REFE")))
    sueltas << app.TextoMensaje(1234).arg(n);
  if (!r.reconstruida)
    return sueltas.isEmpty() ? aviso(app, A::SinDanos) : sueltas.join('\n');
  // A file cut inside its first page: nothing was read, so there is no loss
  // to count nor any row left in the kept copy.
  if (r.bytesCortada >= 0) {
    QStringList t{app.TextoMensaje(1273).arg(r.bytesCortada)};
    if (r.administradorNuevo)
      t << app.TextoMensaje(1145);
    if (!r.archivoDanado.isEmpty())
      t << aviso(app, A::CopiaGuardada).arg(r.archivoDanado);
    return (t + sueltas).join('\n');
  }
  const QString coma = QStringLiteral(", ");
  QStringList t{aviso(app, A::Reconstruida)};
  // Which tables had a damaged page; the engine's own lines are for no one
  // who reads this.
  // The definitions made again from the program's own, but for the tables
  // named below with what became of their rows.
  QStringList definiciones;
  for (const QString &d : r.definicionesRehechas)
    if (!r.tablasRecuperadas.contains(d, Qt::CaseInsensitive) &&
        !r.tablasRestauradas.contains(d, Qt::CaseInsensitive) &&
        !r.tablasCompletadas.contains(d, Qt::CaseInsensitive) &&
        !r.tablasPerdidas.contains(d, Qt::CaseInsensitive))
      definiciones << d;
  if (!r.tablasDanadas.isEmpty())
    t << app.TextoMensaje(1141).arg(r.tablasDanadas.join(coma));
  else if (r.tablasRecuperadas.isEmpty() && r.tablasRestauradas.isEmpty() && definiciones.isEmpty())
    t << app.TextoMensaje(1142);
  if (!definiciones.isEmpty())
    t << app.TextoMensaje(1274).arg(definiciones.join(coma));
  // A count is said as a count only when it is all that was lost: a table
  // that came back empty, a list filled again as shipped, wholly or in part
  // (what the school added or changed in it is lost uncounted), or a page no
  // index could account for, makes it a lower bound, and 0 is then not said
  // at all.
  const bool contado = r.tablasPerdidas.isEmpty() && r.tablasRestauradas.isEmpty() &&
                       r.tablasCompletadas.isEmpty() &&
                       !r.perdidasPorTabla.values().contains(db::Reparacion::kFilasSinContar);
  if (contado)
    t << aviso(app, A::FilasPerdidas).arg(r.filasPerdidas);
  else if (r.filasPerdidas > 0)
    t << app.TextoMensaje(740).arg(r.filasPerdidas);
  if (!r.perdidasPorTabla.isEmpty()) {
    QStringList tablas;
    for (auto it = r.perdidasPorTabla.cbegin(); it != r.perdidasPorTabla.cend(); ++it)
      tablas << QStringLiteral("%1 (%2)").arg(
          it.key(), it.value() == db::Reparacion::kFilasSinContar ? app.TextoMensaje(742)
                                                                  : QString::number(it.value()));
    t << app.TextoMensaje(741).arg(tablas.join(coma));
  }
  if (!r.tablasRecuperadas.isEmpty())
    t << app.TextoMensaje(744).arg(r.tablasRecuperadas.join(coma));
  if (!r.tablasRestauradas.isEmpty())
    t << app.TextoMensaje(1140).arg(r.tablasRestauradas.join(coma));
  if (!r.tablasCompletadas.isEmpty())
    t << app.TextoMensaje(1301).arg(r.tablasCompletadas.join(coma));
  if (!r.tablasPerdidas.isEmpty()) {
    t << aviso(app, A::TablasPerdidas).arg(r.tablasPerdidas.join(coma));
    if (!r.archivoDanado.isEmpty())
      t << app.TextoMensaje(743).arg(r.archivoDanado);
  }
  if (r.administradorNuevo)
    t << app.TextoMensaje(1145);
  if (!r.archivoDanado.isEmpty())
    t << aviso(app, A::CopiaGuardada).arg(r.archivoDanado);
  t << sueltas;
  return t.join('\n');
}

QString textoError(const Nucleo &app, const db::Error &e) {
  using A = AvisoMantenimiento;
  using M = db::ErrorMantenimiento;
  const auto *m = dynamic_cast<const M *>(&e);
  if (!m)
    return textos_error::motor(app, e);
  const QStringList &d = m->datos();
  switch (m->motivo()) {
  case M::CopiaNoGuardada:
    return aviso(app, A::CopiaNoGuardada).arg(d.value(0));
  case M::NoSeSustituye:
    return aviso(app, A::NoSeSustituye).arg(d.value(0), d.value(1));
  case M::CompactadaIncorrecta:
    return aviso(app, A::CompactadaIncorrecta).arg(d.value(0));
  case M::CompactadaIncompleta:
    return aviso(app, A::CompactadaIncompleta).arg(d.value(0));
  case M::NadaLegible:
    return aviso(app, A::NadaLegible).arg(d.value(0));
  case M::TablasSinRecuperar:
    return app.TextoMensaje(745).arg(d.value(0), d.value(1));
  case M::RegistroNoEscrito:
    return app.TextoMensaje(1276).arg(d.value(0));
  case M::SinSitio: {
    // In megabytes with one decimal: what is needed rounded up, what is free
    // down, so that the two never read as enough.
    const QLocale l;
    const double mega = 1 << 20;
    return app.TextoMensaje(1300).arg(
        QDir::toNativeSeparators(d.value(0)),
        l.toString(std::ceil(d.value(1).toLongLong() / mega * 10) / 10, 'f', 1),
        l.toString(std::floor(d.value(2).toLongLong() / mega * 10) / 10, 'f', 1));
  }
  }
  return textos_error::delMotor(e);
}

std::optional<QString> textoSustituida(const Nucleo &app, const QString &ruta,
                                       const std::exception &e) {
  const std::optional<db::ReparacionSinDecir> s = db::reparacionSinDecir(ruta);
  if (!s)
    return std::nullopt;
  try {
    // Its steps are taken again: which of them failed is not known.
    db::anotarReparacion(ruta, s->reparacion, false, true);
  } catch (const db::Error &) {
    // The next start says the report again.
  }
  const auto *d = dynamic_cast<const db::Error *>(&e);
  return app.TextoMensaje(1290).arg(QDir::toNativeSeparators(ruta),
                                    d ? textoError(app, *d) : textos_error::motor(app, e)) +
         '\n' + textoReparacion(app, s->reparacion);
}
