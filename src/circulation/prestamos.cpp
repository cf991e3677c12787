#include "circulation/prestamos.h"

#include "app/nucleo.h"
#include "app/textos_error.h"
#include "catalogue/prestable.h"
#include "circulation/avisos.h"
#include "circulation/multas.h"
#include "members/socios.h"
#include "platform/db/consulta.h"
#include "platform/texto/fechas.h"

namespace circulacion {

namespace {

void paso(const db::Observador &obs, const char *nombre) {
  if (obs)
    obs(nombre);
}

QVariant fechaONulo(const QDate &d) {
  return d.isValid() ? QVariant(d) : QVariant();
}

// A row of NULI, NUSO, FEPE, FEDE, CURS.
Prestamo leerPrestamo(const QVariantList &f) {
  Prestamo p;
  p.NULI = f.value(0).toLongLong();
  p.NUSO = f.value(1).toLongLong();
  p.FEPE = db::fecha(f.value(2));
  p.FEDE = db::fecha(f.value(3));
  p.CURS = f.value(4).toString();
  return p;
}

// Checked where the loan or reservation is written: another desk may have
// deleted or renumbered the document since the window was opened for it.
// The row itself is read, not only the index that names it: a row on a
// damaged page fails here as damage instead of being lent.
bool enCatalogo(db::Conexion &c, qint64 nuli) {
  return !c.consulta("SELECT * FROM LIBROS WHERE NULI = ?", {nuli}).Eof();
}

// The refusal a failed save gives: a second loan of one document that reached
// the file's unique index says what the check before it would have said.
Resultado fallo(const Nucleo &app, const db::Error &e, bool esAlta) {
  if (esAlta && e.tipo() == db::Error::Tipo::Restriccion)
    return Resultado::rehusar(kYaPrestado, app.TextoMensaje(kYaPrestado));
  return Resultado::fallar(textos_error::motor(app, e));
}

// Runs `cuerpo` in one transaction, committed when it returns done and rolled
// back otherwise (a refusal writes nothing).
template <class F> Resultado enTransaccion(Nucleo &app, bool esAlta, F cuerpo) {
  try {
    db::Transaccion t(app.conexion());
    Resultado r = cuerpo(app.conexion());
    if (r.hecho())
      t.confirmar();
    return r;
  } catch (const db::Error &e) {
    return fallo(app, e, esAlta);
  }
}

Resultado rehusar(const Nucleo &app, int n) {
  return Resultado::rehusar(n, app.TextoMensaje(n));
}

bool socioEnFichero(db::Conexion &c, qint64 nuso) {
  return !c.escalar("SELECT 1 FROM SOCIOS WHERE NUSO = ?", {nuso}).isNull();
}

// What a write does, for the one check of what its window showed.
enum class Para {
  Prestamo, // a return or renewal of the loan shown
  Prestar,  // a lend of a document shown free
  Reservar, // a reservation of a document shown on loan
};

// The one check of every write: what the window showed is still so. Called
// inside the write's transaction, before anything is written; nothing when
// it holds, else the refusal that says what changed.
std::optional<Resultado> comprobar(const Nucleo &app, db::Conexion &c, Para para, const Visto &v) {
  const bool alta = para != Para::Prestamo;
  if (alta && !enCatalogo(c, v.NULI))
    return rehusar(app, kNoEnCatalogo);
  const auto ahora = prestamoDe(c, v.NULI);
  qint64 socio = v.NUSO;
  if (para == Para::Prestar) {
    if (ahora)
      return rehusar(app, kYaPrestado);
  } else if (!ahora) {
    if (para == Para::Reservar)
      return rehusar(app, kNoPrestado);
    // A renumbered document took its loan with it.
    return rehusar(app, enCatalogo(c, v.NULI) ? kYaDevuelto : 60);
  } else if (v.prestamo) {
    if (ahora->NUSO != v.prestamo->NUSO)
      return Resultado::rehusar(kPrestadoAOtro, app.TextoMensaje(kPrestadoAOtro).arg(ahora->NUSO));
    if (ahora->FEPE != v.prestamo->FEPE)
      return rehusar(app, kOtroPrestamo);
    if (para == Para::Prestamo)
      socio = v.prestamo->NUSO;
  } else if (para == Para::Prestamo) {
    return rehusar(app, 60); // no loan was shown to act on
  }
  if ((alta || v.socioEnFichero) && !socioEnFichero(c, socio))
    return rehusar(app, kSocioBorrado);
  return std::nullopt;
}

// Runs `cuerpo` in the write's transaction once what the window showed has
// been checked there.
template <class F> Resultado escribir(Nucleo &app, Para para, const Visto &v, F cuerpo) {
  return enTransaccion(app, para == Para::Prestar, [&](db::Conexion &c) {
    if (auto no = comprobar(app, c, para, v))
      return *no;
    return cuerpo(c);
  });
}

// Whose question a lend asks when the member reached the limit since.
enum class Mesa { Prestar, Rapido };

// Counted where the loan is written: another desk may have lent to the
// member since the window counted the loans and decided.
std::optional<Resultado> limiteAlcanzado(Nucleo &app, db::Conexion &c, const Visto &v, Mesa mesa) {
  if (!v.prestamosAceptados)
    return std::nullopt;
  const int k = socios::prestamosActuales(c, v.NUSO);
  if (k < app.ajustes.LibrosPrestan || k <= *v.prestamosAceptados)
    return std::nullopt;
  socios::Socio s;
  s.nombNulo = s.apelNulo = true;
  if (const auto leido = socios::leer(c, v.NUSO))
    s = *leido;
  QString pregunta;
  if (mesa == Mesa::Prestar) {
    const auto a = socios::avisoPrestamo(app, v.NUSO);
    pregunta = textoAviso(app, a ? a->codigo : 1, s, k + 1).texto;
  } else {
    pregunta = preguntaRapido(app, codigoRapido(app, s, k), s, k);
  }
  return Resultado::rehusar(kLimiteAlcanzado,
                            app.TextoMensaje(kLimiteAlcanzado) + QLatin1Char('\n') + pregunta,
                            {QString::number(k)});
}

// Adds a loan once the document is known to be free.
Resultado alta(Nucleo &app, db::Conexion &c, const Visto &v, const QDate &vence,
               const QString &curso, const db::Observador &obs) {
  c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
            {v.NUSO, v.NULI, app.hoy(), vence, curso});
  paso(obs, "prestamo");
  return Resultado::ok();
}

// Deletes the first reservation of the member for the document.
int quitarReserva(db::Conexion &c, qint64 nuli, qint64 nuso) {
  return c.Execute("DELETE FROM RESERVAS WHERE rowid = (SELECT rowid FROM RESERVAS "
                   "WHERE NULI = ? AND NUSO = ? ORDER BY rowid LIMIT 1)",
                   {nuli, nuso});
}

} // namespace

bool hayPrestamos(db::Conexion &c) {
  return c.escalar(QStringLiteral("SELECT COUNT(*) FROM ALUMNOS")).toLongLong() > 0;
}

std::optional<Prestamo> prestamoDe(db::Conexion &c, qint64 nuli) {
  const auto f =
      c.primeraFila("SELECT NULI, NUSO, FEPE, FEDE, CURS FROM ALUMNOS WHERE NULI = ?", {nuli});
  if (!f)
    return std::nullopt;
  return leerPrestamo(*f);
}

std::vector<Prestamo> prestamosDeSocio(db::Conexion &c, qint64 nuso) {
  std::vector<Prestamo> v;
  for (const QVariantList &f :
       c.filas("SELECT NULI, NUSO, FEPE, FEDE, CURS FROM ALUMNOS WHERE NUSO = ? ORDER BY rowid",
               {nuso}))
    v.push_back(leerPrestamo(f));
  return v;
}

std::optional<Documento> documento(db::Conexion &c, qint64 nuli) {
  db::Consulta q = c.consulta(
      "SELECT NULI, TITU, TIT1, TORI, AUTO, AUT1, AUT2, NOTA, DESI FROM LIBROS WHERE NULI = ?",
      {nuli});
  if (q.Eof())
    return std::nullopt;
  Documento d;
  d.NULI = q.campo(0).toLongLong();
  d.TITU = q.campo(1).toString();
  d.TIT1 = q.campo(2).toString();
  d.TORI = q.campo(3).toString();
  d.AUTO = q.campo(4).toString();
  d.AUT1 = q.campo(5).toString();
  d.AUT2 = q.campo(6).toString();
  d.NOTA = q.campo(7);
  d.DESI = q.campo(8);
  return d;
}

QString autores(const Documento &d) {
  QString t;
  for (const QString &a : {d.AUTO, d.AUT1, d.AUT2})
    if (!a.isEmpty())
      t += a + QStringLiteral(". ");
  return t;
}

std::vector<Reserva> reservasDe(Nucleo &app, qint64 nuli) {
  std::vector<Reserva> v;
  db::Conexion &c = app.conexion();
  for (db::Consulta q =
           c.consulta("SELECT R.NUSO, R.CURS, R.FEDE, S.APEL, S.NOMB, S.NUSO FROM RESERVAS R "
                      "LEFT JOIN SOCIOS S ON S.NUSO = R.NUSO WHERE R.NULI = ? ORDER BY R.rowid",
                      {nuli});
       !q.Eof(); q.MoveNext()) {
    Reserva r;
    r.NUSO = q.campo(0).toLongLong();
    r.CURS = q.campo(1).toString();
    r.FEDE = db::fecha(q.campo(2));
    if (q.campo(5).isNull()) {
      r.APEL = app.TextoMensaje(kYaNoExiste);
    } else {
      r.APEL = q.campo(3).toString();
      r.NOMB = q.campo(4).toString();
    }
    v.push_back(r);
  }
  return v;
}

bool tieneReservas(db::Conexion &c, qint64 nuli) {
  return !c.escalar("SELECT 1 FROM RESERVAS WHERE NULI = ?", {nuli}).isNull();
}

QDate vencimientoPropuesto(const Nucleo &app) {
  return app.hoy().addDays(app.ajustes.DiasPrestamo);
}

QString textoFechaPosterior(const Nucleo &app) {
  return app.TextoMensaje(530) + texto::fecha(app.hoy());
}

Visto vistoPrestamo(db::Conexion &c, const Prestamo &p) {
  Visto v;
  v.NULI = p.NULI;
  v.NUSO = p.NUSO;
  v.prestamo = p;
  v.socioEnFichero = socioEnFichero(c, p.NUSO);
  return v;
}

Visto vistoLibre(qint64 nuli, qint64 nuso, std::optional<int> aceptados) {
  Visto v;
  v.NULI = nuli;
  v.NUSO = nuso;
  v.prestamosAceptados = aceptados;
  return v;
}

Visto vistoReserva(qint64 nuli, qint64 nuso, const std::optional<Prestamo> &p) {
  Visto v;
  v.NULI = nuli;
  v.NUSO = nuso;
  v.prestamo = p;
  return v;
}

Resultado prestar(Nucleo &app, const Visto &v, const QDate &vence, const QString &curso,
                  const db::Observador &obs) {
  if (!vence.isValid() || vence < app.hoy())
    return Resultado::rehusar(530, textoFechaPosterior(app));
  return escribir(app, Para::Prestar, v, [&](db::Conexion &c) {
    if (auto no = limiteAlcanzado(app, c, v, Mesa::Prestar))
      return *no;
    return alta(app, c, v, vence, curso, obs);
  });
}

Resultado reservar(Nucleo &app, const Visto &v, const QDate &fecha, const QString &curso,
                   const db::Observador &obs) {
  return escribir(app, Para::Reservar, v, [&](db::Conexion &c) {
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, ?, ?)",
              {v.NUSO, v.NULI, fechaONulo(fecha), curso});
    paso(obs, "reserva");
    return Resultado::ok();
  });
}

Resultado devolver(Nucleo &app, const Visto &v, const db::Observador &obs) {
  return escribir(app, Para::Prestamo, v, [&](db::Conexion &c) {
    const auto p = prestamoDe(c, v.NULI);
    if (modoSancion(app)) {
      const QDate ganada = sancionGanada(app, p->FEDE);
      // Null when the member is gone, empty text when never sanctioned.
      const QVariant sanc =
          ganada.isValid()
              ? c.escalar("SELECT coalesce(SANC, '') FROM SOCIOS WHERE NUSO = ?", {p->NUSO})
              : QVariant();
      if (!sanc.isNull()) {
        const QDate antes = db::fecha(sanc);
        const QDate nueva = sancionTrasDevolver(antes, ganada);
        if (nueva != antes) {
          c.Execute("UPDATE SOCIOS SET SANC = ? WHERE NUSO = ?", {nueva, p->NUSO});
          paso(obs, "sancion");
        }
      }
    }
    const bool colegio = app.ajustes.EsColegio == QLatin1String("S");
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, ?, ?, ?)",
              {p->NULI, p->NUSO, colegio ? p->CURS : QString(QLatin1String("")),
               fechaONulo(p->FEPE), app.hoy()});
    paso(obs, "historial");
    c.Execute("DELETE FROM ALUMNOS WHERE NULI = ?", {v.NULI});
    paso(obs, "baja");
    return Resultado::ok();
  });
}

Resultado renovar(Nucleo &app, const Visto &v, const QDate &vence, const db::Observador &obs) {
  if (!vence.isValid() || vence < app.hoy())
    return Resultado::rehusar(530, textoFechaPosterior(app));
  return escribir(app, Para::Prestamo, v, [&](db::Conexion &c) {
    c.Execute("UPDATE ALUMNOS SET FEDE = ? WHERE NULI = ?", {vence, v.NULI});
    paso(obs, "renovacion");
    return Resultado::ok();
  });
}

Resultado renovarRapido(Nucleo &app, const Visto &v, const db::Observador &obs) {
  return escribir(app, Para::Prestamo, v, [&](db::Conexion &c) {
    c.Execute("UPDATE ALUMNOS SET FEDE = ?, FEPE = ? WHERE NULI = ?",
              {vencimientoPropuesto(app), app.hoy(), v.NULI});
    paso(obs, "renovacion");
    return Resultado::ok();
  });
}

Resultado prestarReservado(Nucleo &app, const Visto &v, const QString &curso,
                           const db::Observador &obs) {
  return escribir(app, Para::Prestar, v, [&](db::Conexion &c) {
    Resultado r = alta(app, c, v, vencimientoPropuesto(app), curso, obs);
    // Lent or deleted at another desk meanwhile: the loan is rolled back.
    if (quitarReserva(c, v.NULI, v.NUSO) == 0)
      return rehusar(app, kReservaQuitada);
    paso(obs, "reserva");
    return r;
  });
}

Resultado borrarReserva(Nucleo &app, qint64 nuli, qint64 nuso, const db::Observador &obs) {
  return enTransaccion(app, false, [&](db::Conexion &c) {
    if (quitarReserva(c, nuli, nuso) == 0)
      return rehusar(app, kYaNoExiste);
    paso(obs, "reserva");
    return Resultado::ok();
  });
}

Resultado prestarRapido(Nucleo &app, const Visto &v, const db::Observador &obs) {
  return escribir(app, Para::Prestar, v, [&](db::Conexion &c) {
    const auto d = documento(c, v.NULI);
    if (!catalogo::prestable(d->NOTA, d->DESI))
      return rehusar(app, 73);
    if (auto no = limiteAlcanzado(app, c, v, Mesa::Rapido))
      return *no;
    return alta(app, c, v, vencimientoPropuesto(app), QString(QLatin1String("")), obs);
  });
}

Resultado repararVencimiento(Nucleo &app, qint64 nuli) {
  return enTransaccion(app, false, [&](db::Conexion &c) {
    const auto p = prestamoDe(c, nuli);
    if (p && !p->FEDE.isValid() && p->FEPE.isValid())
      c.Execute("UPDATE ALUMNOS SET FEDE = ? WHERE NULI = ?",
                {p->FEPE.addDays(app.ajustes.DiasPrestamo), nuli});
    return Resultado::ok();
  });
}

} // namespace circulacion
