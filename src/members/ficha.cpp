/*
 * Reads, numbers, saves and deletes member records in SOCIOS for the member editor. leerFicha
 * turns a row into a Ficha of display texts and keeps the rowid in fila, so later steps can tell
 * whether the same row is still there. fichaNueva starts from the highest-numbered member's
 * record, with a fresh number and today's dates. guardar checks the dates and then inserts (Intro)
 * or updates. In Modif with a loaded record it writes only the fields changed since loading,
 * asking first when another desk changed the same field differently. New numbers skip any number
 * that still has loan history in ARCHPRES, and deletion rechecks the row and refuses while ALUMNOS
 * or RESERVAS rows remain.
 */
#include "members/ficha.h"

#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "members/socios.h"
#include "platform/db/consulta.h"
#include "platform/texto/fechas.h"
#include "shared/valores.h"

#include <QRegularExpression>
#include <algorithm>

namespace socios {

namespace {

// A NULL or unreadable date shows as today's date, so the box never starts empty.
QString fechaCaja(const QVariant &v, const QDate &hoy) {
  const QDate d = db::fecha(v);
  return texto::fecha(d.isValid() ? d : hoy);
}

QString cortar(const char *campo, const QString &valor) {
  return datos::recortar(QStringLiteral("SOCIOS"), QLatin1String(campo), valor);
}

} // namespace

// Returns nullopt when no row has the number. VARO "S" means varon, and any other value does not.
// A non-zero USARE sets correo.
std::optional<Ficha> leerFicha(Nucleo &app, qint64 nuso) {
  db::Consulta q = app.conexion().consulta(
      "SELECT NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, EMAIL, ALTA, BAJA, NCTO, VARO, USARE, "
      "rowid FROM SOCIOS WHERE NUSO = ?",
      {nuso});
  if (q.Eof())
    return std::nullopt;
  const QDate hoy = app.hoy();
  Ficha f;
  f.NUSO = QString::number(q.campo(0).toLongLong());
  f.NOMB = q.campo(1).toString();
  f.APEL = q.campo(2).toString();
  f.DIRE = q.campo(3).toString();
  f.CODI = q.campo(4).toString();
  f.TELE = q.campo(5).toString();
  f.OBSE = q.campo(6).toString();
  f.EMAIL = q.campo(7).toString();
  f.ALTA = fechaCaja(q.campo(8), hoy);
  f.BAJA = fechaCaja(q.campo(9), hoy);
  f.NCTO = fechaCaja(q.campo(10), hoy);
  f.varon = q.campo(11).toString() == QLatin1String("S");
  f.correo = q.campo(12).toInt() != 0;
  // The rowid identifies the exact row. guardar and borrarCargado compare it to detect a different
  // member stored since under the same number.
  f.fila = q.campo(13).toLongLong();
  return f;
}

qint64 mayorNumero(db::Conexion &c) {
  // coalesce gives 0 for an empty table, so the first new member is numbered 1.
  return c.escalar("SELECT coalesce(max(NUSO), 0) FROM SOCIOS").toLongLong();
}

bool socioConHistoria(db::Conexion &c, qint64 nuso) {
  return !c.escalar("SELECT 1 FROM ARCHPRES WHERE NUSO = ? LIMIT 1", {nuso}).isNull();
}

// Takes the highest number from both SOCIOS and ARCHPRES, so a new member never lands on old loan
// history. For example, maxima of 40 and 52 give 53.
qint64 numeroNuevo(db::Conexion &c) {
  return std::max(mayorNumero(c),
                  c.escalar("SELECT coalesce(max(NUSO), 0) FROM ARCHPRES").toLongLong()) +
         1;
}

qint64 numeroSiguiente(db::Conexion &c, qint64 nuso) {
  // The next number is used unless it has history. For example, with nuso 10 and loans archived
  // under 11, the result is numeroNuevo instead.
  return socioConHistoria(c, nuso + 1) ? numeroNuevo(c) : nuso + 1;
}

std::optional<qint64> menorNumero(db::Conexion &c) {
  // min over an empty table is NULL, which gives nullopt.
  const QVariant v = c.escalar("SELECT min(NUSO) FROM SOCIOS");
  if (v.isNull())
    return std::nullopt;
  return v.toLongLong();
}

void vaciarTablaInformes(db::Conexion &c) {
  // Only rows whose NULI is NULL, empty or above 0 are deleted.
  c.Execute("DELETE FROM ESTPREST WHERE NULI IS NULL OR NULI = '' OR NULI > 0");
}

// A fixed end date in the settings wins. Otherwise today plus the configured days is used, if that
// date is valid. Failing both, the current text comes back unchanged.
QString bajaPropuesta(const Nucleo &app, const QString &actual) {
  const PeriodoSocio p = leerPeriodoSocio(app.ajustes.PeriodoSocio);
  if (p.fecha)
    return texto::fecha(*p.fecha);
  if (p.dias) {
    const QDate baja = app.hoy().addDays(*p.dias);
    if (baja.isValid())
      return texto::fecha(baja);
  }
  return actual;
}

Ficha fichaNueva(Nucleo &app) {
  const qint64 mayor = mayorNumero(app.conexion());
  Ficha f;
  // The new form copies every field of the highest-numbered member. With no members it starts from
  // a default Ficha.
  if (mayor > 0) {
    if (auto copia = leerFicha(app, mayor))
      f = *copia;
  }
  f.NUSO = QString::number(numeroNuevo(app.conexion()));
  // fila 0 marks a record that has not been saved, so no later rowid check can match it.
  f.fila = 0;
  const QString hoy = texto::fecha(app.hoy());
  f.ALTA = hoy;
  f.NCTO = hoy;
  f.BAJA = bajaPropuesta(app, hoy);
  return f;
}

std::optional<qint64> numeroSocio(const QString &texto) {
  // 1 to 18 digits always fit in a qint64, so toLongLong cannot overflow. "000" passes the pattern
  // but is refused by n <= 0, and "5a" or "+5" fail the pattern.
  static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
  const QString t = texto.trimmed();
  if (!digitos.match(t).hasMatch())
    return std::nullopt;
  const qint64 n = t.toLongLong();
  if (n <= 0)
    return std::nullopt;
  return n;
}

namespace {

// The fields the editor writes, in the order of its UPDATE: each with what
// the boxes give, how they compare (dates by the day they name) and the
// value written.
struct Campo {
  // The column name, used as is in the merged UPDATE.
  const char *nombre;
  QString Ficha::*texto = nullptr;
  bool Ficha::*marca = nullptr;
  bool fecha = false;
};
// Index i of this table must match index i of the valores list built in guardar.
constexpr Campo kCampos[] = {
    {"NOMB", &Ficha::NOMB},
    {"APEL", &Ficha::APEL},
    {"DIRE", &Ficha::DIRE},
    {"CODI", &Ficha::CODI},
    {"TELE", &Ficha::TELE},
    {"OBSE", &Ficha::OBSE},
    {"EMAIL", &Ficha::EMAIL},
    {"ALTA", &Ficha::ALTA, nullptr, true},
    {"BAJA", &Ficha::BAJA, nullptr, true},
    {"NCTO", &Ficha::NCTO, nullptr, true},
    {"VARO", nullptr, &Ficha::varon},
};

// Dates compare as parsed days, so two spellings of the same day are equal, and two unreadable
// texts are equal as well.
bool mismo(const Campo &c, const Ficha &a, const Ficha &b) {
  if (c.marca)
    return a.*c.marca == b.*c.marca;
  if (c.fecha)
    return texto::leerFecha(a.*c.texto) == texto::leerFecha(b.*c.texto);
  return a.*c.texto == b.*c.texto;
}

// A field changed here and, to another value, at the other desk as well.
bool enConflicto(const Campo &c, const Ficha &mia, const Ficha &cargada, const Ficha &ahora) {
  // A conflict needs three differences: the field changed here, it changed there, and the two
  // values differ. With "A" loaded, "B" here and "C" there, this is a conflict; with "B" there, it
  // is not.
  return !mismo(c, mia, cargada) && !mismo(c, ahora, cargada) && !mismo(c, ahora, mia);
}

bool correoEnConflicto(const Ficha &mia, const Ficha &cargada, const Ficha &ahora) {
  return mia.correo != cargada.correo && ahora.correo != cargada.correo &&
         ahora.correo != mia.correo;
}

} // namespace

Guardado guardar(Nucleo &app, Modo modo, const Ficha &f, qint64 nuso, const Ficha *cargada,
                 const Confirmar &confirmar) {
  Guardado g;
  // Records the refusal with the message number, the text and the box index in g.caja, then
  // returns a copy of g.
  auto rehusar = [&](int n, int caja, const QString &texto = {}) {
    g.resultado = Resultado::rehusar(n, texto.isEmpty() ? app.TextoMensaje(n) : texto);
    g.caja = caja;
    return g;
  };
  const QDate baja = texto::leerFecha(f.BAJA), alta = texto::leerFecha(f.ALTA),
              ncto = texto::leerFecha(f.NCTO);
  // The refusal says which text it read, as every other date box does.
  if (!baja.isValid())
    return rehusar(155, 8, app.TextoMensaje(155) + f.BAJA);
  if (!alta.isValid())
    return rehusar(155, 7, app.TextoMensaje(155) + f.ALTA);
  if (!ncto.isValid())
    return rehusar(155, 9, app.TextoMensaje(155) + f.NCTO);
  db::Conexion &c = app.conexion();
  try {
    if (modo == Modo::Intro) {
      // A new member needs at least a name or surnames.
      if (f.NOMB.isEmpty() && f.APEL.isEmpty())
        return rehusar(358, 1);
      const auto n = numeroSocio(f.NUSO);
      if (!n)
        return rehusar(770, 0);
      // In Intro, the number typed in the record replaces the nuso argument.
      nuso = *n;
    }
    // Text fields pass through cortar, and dates go in as QDate values.
    const QVariantList valores{cortar("NOMB", f.NOMB),
                               cortar("APEL", f.APEL),
                               cortar("DIRE", f.DIRE),
                               cortar("CODI", f.CODI),
                               cortar("TELE", f.TELE),
                               cortar("OBSE", f.OBSE),
                               cortar("EMAIL", f.EMAIL),
                               alta,
                               baja,
                               ncto,
                               f.varon ? QStringLiteral("S") : QStringLiteral("N")};
    if (modo == Modo::Modif && cargada) {
      // Read and asked outside the write: the question must not hold the
      // other desks' writes up.
      const std::optional<Ficha> ahora = leerFicha(app, nuso);
      // A row that has vanished or been replaced since loading is refused with 753.
      if (!ahora || ahora->fila != cargada->fila)
        return rehusar(753, 0);
      bool conflicto = correoEnConflicto(f, *cargada, *ahora);
      for (const Campo &k : kCampos)
        conflicto = conflicto || enConflicto(k, f, *cargada, *ahora);
      // A conflict with no callback, or one answered no, returns code 0 with empty text and writes
      // nothing.
      if (conflicto && !(confirmar && confirmar(app.TextoMensaje(1203)))) {
        g.resultado = Resultado::rehusar(0, QString());
        return g;
      }
      // The row is read again inside the transaction, because between the question and the write
      // another desk may have deleted or replaced it.
      db::Transaccion t(c);
      const std::optional<Ficha> luego = leerFicha(app, nuso);
      if (!luego || luego->fila != cargada->fila)
        return rehusar(753, 0);
      QStringList sets;
      QVariantList ps;
      // Only fields that differ from the loaded record are written, so other desks' edits to other
      // fields survive. If only TELE changed, the statement is UPDATE SOCIOS SET TELE = ? WHERE
      // NUSO = ?.
      for (int i = 0; i < int(std::size(kCampos)); ++i)
        if (!mismo(kCampos[i], f, *cargada)) {
          sets << QLatin1String(kCampos[i].nombre) + QStringLiteral(" = ?");
          ps << valores[i];
        }
      if (!sets.isEmpty()) {
        ps << nuso;
        c.Execute(QStringLiteral("UPDATE SOCIOS SET %1 WHERE NUSO = ?").arg(sets.join(", ")), ps);
      }
      // USARE is touched only when the tick or the address changed since loading.
      if (f.correo != cargada->correo || f.EMAIL != cargada->EMAIL) {
        if (!f.correo)
          c.Execute("UPDATE SOCIOS SET USARE = 0 WHERE NUSO = ?", {nuso});
        else if (f.EMAIL.size() > 4)
          c.Execute("UPDATE SOCIOS SET USARE = -1 WHERE NUSO = ?", {nuso});
      }
      t.confirmar();
      // mezclado is true when the row had changed since loading, so the saved row now also holds
      // another desk's edits.
      g.mezclado = !(*luego == *cargada);
      g.escrito = nuso;
      return g;
    }
    // This path handles Intro and Modif without a loaded record, and it writes every field.
    db::Transaccion t(c);
    if (modo == Modo::Intro) {
      // Decided where the member is added: another desk may have added one
      // under the number, or left loan history under it, meanwhile.
      if (c.escalar("SELECT count(*) FROM SOCIOS WHERE NUSO = ?", {nuso}).toInt() > 0) {
        // propuesto carries a free number for the editor to offer.
        g.propuesto = QString::number(numeroNuevo(c));
        return rehusar(359, 0, app.TextoMensaje(359) + QLatin1Char('\n') + app.TextoMensaje(329));
      }
      if (socioConHistoria(c, nuso)) {
        g.propuesto = QString::number(numeroNuevo(c));
        return rehusar(1160, 0);
      }
      QVariantList ps{nuso};
      ps << valores;
      c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, EMAIL, ALTA, BAJA, "
                "NCTO, VARO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                ps);
    } else {
      QVariantList ps = valores;
      ps << nuso;
      // If no row was updated, the member has gone, and the save is refused with 753.
      if (c.Execute("UPDATE SOCIOS SET NOMB = ?, APEL = ?, DIRE = ?, CODI = ?, TELE = ?, OBSE = ?, "
                    "EMAIL = ?, ALTA = ?, BAJA = ?, NCTO = ?, VARO = ? WHERE NUSO = ?",
                    ps) == 0)
        return rehusar(753, 0);
    }
    // A ticked box with too short an address leaves USARE as it was.
    if (!f.correo)
      c.Execute("UPDATE SOCIOS SET USARE = 0 WHERE NUSO = ?", {nuso});
    else if (f.EMAIL.size() > 4)
      c.Execute("UPDATE SOCIOS SET USARE = -1 WHERE NUSO = ?", {nuso});
    t.confirmar();
  } catch (const db::Error &e) {
    // The transaction t is left unconfirmed, and the engine's message comes back as the failure.
    g.resultado = Resultado::fallar(textos_error::motor(app, e));
    return g;
  }
  // escrito holds the number actually written, which in Intro is the number typed.
  g.escrito = nuso;
  return g;
}

std::optional<qint64> vecino(db::Conexion &c, qint64 nuso, bool siguiente) {
  // Takes the nearest number above or below. At either end the result is NULL, which gives
  // nullopt.
  const QVariant v = siguiente ? c.escalar("SELECT min(NUSO) FROM SOCIOS WHERE NUSO > ?", {nuso})
                               : c.escalar("SELECT max(NUSO) FROM SOCIOS WHERE NUSO < ?", {nuso});
  if (v.isNull())
    return std::nullopt;
  return v.toLongLong();
}

Resultado borrarSinPendientes(Nucleo &app, qint64 nuso) {
  try {
    db::Conexion &c = app.conexion();
    // Counts the ALUMNOS and RESERVAS rows under the number. Any of them refuses the delete, with
    // the count put into message 771.
    const int pendientes = c.escalar("SELECT (SELECT count(*) FROM ALUMNOS WHERE NUSO = ?) + "
                                     "(SELECT count(*) FROM RESERVAS WHERE NUSO = ?)",
                                     {nuso, nuso})
                               .toInt();
    if (pendientes > 0)
      return Resultado::rehusar(771, app.TextoMensaje(771).arg(pendientes));
  } catch (const db::Error &e) {
    return Resultado::fallar(textos_error::motor(app, e));
  }
  return borrar(app, nuso);
}

Resultado borrarCargado(Nucleo &app, const Ficha &cargada) {
  const auto nuso = numeroSocio(cargada.NUSO);
  // A loaded number that does not parse is refused like a vanished member.
  if (!nuso)
    return Resultado::rehusar(1205, app.TextoMensaje(1205));
  try {
    // Checked in the transaction that deletes it.
    db::Transaccion t(app.conexion());
    const std::optional<Ficha> ahora = leerFicha(app, *nuso);
    // Another row under the number is a new member given it.
    if (!ahora || ahora->fila != cargada.fila)
      return Resultado::rehusar(1205, app.TextoMensaje(1205));
    // Any change since loading refuses the delete with 1201, so a record edited elsewhere is not
    // deleted unseen.
    if (!(*ahora == cargada))
      return Resultado::rehusar(1201, app.TextoMensaje(1201));
    Resultado r = borrarSinPendientes(app, *nuso);
    // The transaction is confirmed only when the delete succeeded.
    if (r.hecho())
      t.confirmar();
    return r;
  } catch (const db::Error &e) {
    return Resultado::fallar(textos_error::motor(app, e));
  }
}

} // namespace socios
