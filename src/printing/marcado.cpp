/*
 * Writes and reads the print mark LIBROS.FICH for MLAutor. aplicar chooses one of three cases from
 * the Peticion and builds its WHERE text and bound values in the same order as the placeholders.
 * It runs inside a db::Transaccion that is confirmed only after the last statement. Aceptar wraps
 * aplicar and turns a db::Error into a failed Resultado.
 */
#include "printing/marcado.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "platform/db/conexion.h"
#include "printing/listados.h"
#include "printing/ordenes.h"

namespace marcado {

namespace {

struct Tipo {
  int mensaje, segundo; // segundo: the music kind, in lower case after "Música"
  int codigo;           // -1: every type
};
constexpr Tipo kListaTipos[kTipos] = {
    {843, 0, -1}, {537, 0, 0},  {538, 0, 1},  {539, 0, 2},    {585, 0, 10},   {586, 0, 40},
    {546, 0, 30}, {547, 0, 31}, {548, 0, 32}, {557, 542, 20}, {557, 543, 21},
};

// " AND TIPO = ?" and its value, when a type restricts.
QString conTipo(const std::optional<int> &tipo, QVariantList &valores) {
  if (!tipo)
    return {};
  // The type value is appended last, so callers must add their own values first to keep them in
  // step with the placeholders.
  valores << *tipo;
  return QStringLiteral(" AND TIPO = ?");
}

} // namespace

QString textoTipo(const Nucleo &app, int posicion) {
  if (posicion < 0 || posicion >= kTipos)
    return {};
  const Tipo &t = kListaTipos[posicion];
  QString s = app.TextoMensaje(t.mensaje);
  // Only positions 9 and 10 carry a second caption; it follows the first after a space, in lower
  // case.
  if (t.segundo)
    s += QLatin1Char(' ') + app.TextoMensaje(t.segundo).toLower();
  return s;
}

std::optional<int> tipoDeLista(int posicion) {
  // Position 0 gives nullopt even though its table code is -1, so "every type" never adds a TIPO
  // condition.
  if (posicion <= 0 || posicion >= kTipos)
    return std::nullopt;
  return kListaTipos[posicion].codigo;
}

int aplicar(Nucleo &app, const Peticion &p) {
  db::Conexion &c = app.conexion();
  auto espera = app.esperar();
  db::Transaccion t(c);
  int n = 0;
  if (p.todo && !p.marcar) {
    n = c.Execute(QStringLiteral("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0"));
  } else if (p.todo) {
    // Clearing and marking together: a marking that fails half-way must not
    // leave the catalogue with no marks at all.
    QVariantList v;
    const QString tipo = conTipo(p.tipo, v);
    c.Execute(QStringLiteral("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0"));
    // "WHERE 1" gives conTipo a clause to extend with " AND TIPO = ?". n counts only the rows
    // marked, not the rows cleared just before.
    n = c.Execute(QStringLiteral("UPDATE LIBROS SET FICH = -1 WHERE 1") + tipo, v);
  } else {
    // The new mark value comes first because it fills the SET placeholder, which precedes the
    // WHERE placeholders.
    QVariantList v{p.marcar ? -1 : 0};
    QString donde;
    if (p.campo == listados::kCampoIdioma) {
      // With no language chosen, the function returns 0 before any statement runs.
      if (!p.idioma)
        return 0;
      donde = QStringLiteral("IDIO = ?");
      v << *p.idioma;
    } else {
      donde = QStringLiteral("%1 BETWEEN ? AND ?").arg(listados::columnaCampo(p.campo));
      if (p.campo == listados::kCampoRegistro)
        v << listados::entero(p.inicio) << listados::entero(p.fin);
      else // the column's collation compares: letter case and accents aside
        v << p.inicio.trimmed() << p.fin.trimmed();
    }
    donde += conTipo(p.tipo, v);
    n = c.Execute(QStringLiteral("UPDATE LIBROS SET FICH = ? WHERE ") + donde, v);
  }
  t.confirmar();
  return n;
}

Resultado Aceptar(Nucleo &app, const Peticion &p) {
  try {
    aplicar(app, p);
    return Resultado::ok();
  } catch (const db::Error &e) {
    return Resultado::fallar(app.TextoMensaje(700) + QLatin1Char('\n') +
                             textos_error::motor(app, e));
  }
}

qint64 contarMarcados(Nucleo &app) {
  return app.conexion()
      .escalar(QStringLiteral("SELECT COUNT(*) FROM LIBROS WHERE FICH <> 0 AND FICH = -1"))
      .toLongLong();
}

QString ordenMarcados(int posicion) {
  const listados::Orden *o = listados::orden(listados::kOrdenesCampos, posicion);
  return o ? QString::fromLatin1(o->campo0) : QString();
}

void desmarcarTodos(Nucleo &app) {
  app.conexion().Execute(
      QStringLiteral("UPDATE LIBROS SET FICH = 0 WHERE FICH <> 0 AND FICH = -1"));
}

} // namespace marcado
