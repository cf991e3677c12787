/*
 * Reads, saves, moves through and deletes the letter models in MODELOS, and fills ESTPREST for a
 * claim before running its letters. A modify-mode save or a deletion starts from a Cargado taken
 * by leerCargado: its rowid, number and stored fields let ahora tell whether the row is still the
 * one loaded, and let planear compare each field as stored at load, as stored now, and as the
 * boxes hold it. Cursor moves go through the shared MODELOS table on its ModeNuMo index, while
 * checks and writes run as SQL inside transactions that are confirmed only when nothing was
 * refused.
 */
#include "correspondence/cartas.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/error.h"
#include "platform/db/tabla.h"
#include "platform/db/texto_sql.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/informes_comunes.h"
#include "shared/textos.h"
#include "shared/valores.h"

#include <cmath>
#include <optional>

namespace cartas {

QString texto(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// The result is cut toward zero, so a leading 12.7 gives 12 and -3.9 gives -3, which guardarModelo
// then refuses as not above 0; NaN, infinities and magnitudes above 9e15 give 0 instead.
qint64 numeroModelo(const QString &t) {
  const double n = numeroInicial(t);
  if (!std::isfinite(n) || std::fabs(n) > 9e15)
    return 0;
  return static_cast<qint64>(std::trunc(n));
}

QString tipoDe(const Nucleo &app, const QString &textoTipo) {
  return textoTipo == app.TextoMensaje(179) ? QStringLiteral("C") : QStringLiteral("D");
}

// MAX over an empty table is NULL, which toLongLong turns into 0, so the first proposal is 1; with
// models 3 and 10 on file it proposes 11, not the gap at 4.
qint64 numeroPropuesto(Nucleo &app) {
  return app.conexion().escalar(QStringLiteral("SELECT MAX(NUMO) FROM MODELOS")).toLongLong() + 1;
}

namespace {

// The fields the editor writes, in the order Cargado::guardado keeps them.
constexpr const char *kCampos[] = {"RESU", "TIPO", "PAR1", "PAR2", "FIRM", "FECH"};

// What a save stores from the boxes, field by field, in kCampos' order.
QStringList aGuardar(const Nucleo &app, const Modelo &m) {
  // The type box's text is stored as its code and the date flag is upper-cased, so a box holding
  // "s" is stored as "S", the only value reclamar takes to mean the date in words.
  const QString valores[] = {m.resumen, tipoDe(app, m.tipo), m.par1, m.par2,
                             m.firma,   m.fecha.toUpper()};
  QStringList r;
  for (int i = 0; i < 6; ++i)
    r << datos::recortar(QStringLiteral("MODELOS"), QLatin1String(kCampos[i]), valores[i]);
  return r;
}

// The loaded model as it is now: nothing when its row is gone (a model added
// since under its number is another row).
std::optional<QStringList> ahora(db::Conexion &c, const Cargado &k) {
  db::Consulta q = c.consulta(QStringLiteral("SELECT RESU, TIPO, PAR1, PAR2, FIRM, FECH FROM "
                                             "MODELOS WHERE rowid = ?1 AND NUMO = ?2"),
                              {k.fila, k.numero});
  // An empty Cargado (fila 0) always counts as gone, and so does a surviving rowid whose NUMO no
  // longer matches, because the query needs both.
  if (k.vacio() || q.Eof())
    return std::nullopt;
  QStringList r;
  for (int i = 0; i < 6; ++i)
    r << texto(q.campo(i));
  return r;
}

// Why the loaded model cannot be written: gone (`gone`), or another model
// took its number (`otro`, named by its summary).
Resultado perdido(Nucleo &app, const Cargado &k, int gone, int otro) {
  // Reached only after ahora found no row with both the loaded rowid and number, so any row that
  // still has the number is a different model; its summary goes into the text and is also passed
  // back on its own.
  db::Consulta q = app.conexion().consulta(
      QStringLiteral("SELECT RESU FROM MODELOS WHERE NUMO = ?1"), {k.numero});
  if (q.Eof())
    return Resultado::rehusar(gone, app.TextoMensaje(gone));
  const QString resumen = texto(q.campo(0));
  return Resultado::rehusar(otro, app.TextoMensaje(otro).arg(resumen), {resumen});
}

// What a modify-mode save writes over the model as it is now.
struct Plan {
  std::optional<Resultado> rehusado;
  QList<std::pair<QString, QString>> campos; // the fields the boxes changed
  bool conflicto = false;                    // one of them was changed at another desk as well
  bool mezclado = false;                     // the model is not as it was loaded
};

// Example: PAR1 loaded as "a" and typed as "b". If another desk saved "c", that is a conflict; if
// it also saved "b", there is none. A field that only the other desk changed stays out of campos,
// so its value survives.
Plan planear(Nucleo &app, const Modelo &m, const Cargado &k) {
  Plan p;
  const std::optional<QStringList> hoy = ahora(app.conexion(), k);
  if (!hoy) {
    p.rehusado = perdido(app, k, 1230, 1231);
    return p;
  }
  const QStringList mio = aGuardar(app, m), antes = aGuardar(app, k.mostrado);
  for (int i = 0; i < 6; ++i) {
    if (hoy->at(i) != k.guardado.value(i))
      p.mezclado = true;
    if (mio[i] == antes[i])
      continue;
    p.campos.append({QLatin1String(kCampos[i]), mio[i]});
    if (hoy->at(i) != k.guardado.value(i) && hoy->at(i) != mio[i])
      p.conflicto = true;
  }
  return p;
}

ResultadoGuardar otroPuesto(const Resultado &r) {
  ResultadoGuardar g;
  g.estado = Guardado::OtroPuesto;
  g.mensaje = r.mensaje;
  g.texto = r.texto;
  return g;
}

ResultadoGuardar guardarCargado(Nucleo &app, const Modelo &m, const Cargado &k,
                                const Confirmar &confirmar) {
  ResultadoGuardar r;
  r.numero = k.numero;
  try {
    {
      // Read and asked outside the write: the question must not hold the
      // other desk's writes up.
      const Plan p = planear(app, m, k);
      if (p.rehusado)
        return otroPuesto(*p.rehusado);
      // With no confirmar callback set, a conflict is refused just as a No is.
      if (p.conflicto && !(confirmar && confirmar(app.TextoMensaje(1203))))
        return otroPuesto(Resultado::rehusar(0, QString()));
    }
    db::Conexion &c = app.conexion();
    db::Transaccion tr(c);
    // Again under the write lock: the model may have gone since the question.
    const Plan p = planear(app, m, k);
    if (p.rehusado)
      return otroPuesto(*p.rehusado);
    // When no box changed, nothing is written, but the transaction is still confirmed and mezclado
    // is still reported, so the editor reloads what another desk saved.
    if (!p.campos.isEmpty()) {
      QStringList asignaciones;
      QVariantList valores;
      for (const auto &[campo, valor] : p.campos) {
        // Only names from kCampos reach the SQL text; each value is bound to its own ?, and the
        // rowid is bound last for the WHERE.
        asignaciones << db::identificador(campo) + QStringLiteral(" = ?");
        valores << valor;
      }
      valores << k.fila;
      c.Execute(QStringLiteral("UPDATE MODELOS SET %1 WHERE rowid = ?")
                    .arg(asignaciones.join(QStringLiteral(", "))),
                valores);
    }
    tr.confirmar();
    r.mezclado = p.mezclado;
  } catch (const db::Error &e) {
    r.estado = Guardado::Error;
    r.error = textos_error::motor(app, e);
  }
  return r;
}

} // namespace

// fila is the cursor's bookmark, later matched as rowid. guardado follows kCampos order so it
// lines up index by index with ahora's list; with no current record, vacio() is true.
Cargado leerCargado(Nucleo &app, const Modelo &mostrado) {
  Cargado k;
  db::Tabla &t = app.tablas().MODELOS;
  if (!t.hayActual())
    return k;
  k.fila = t.marcador();
  k.numero = t.campo(QStringLiteral("NUMO")).toLongLong();
  for (const char *campo : kCampos)
    k.guardado << texto(t.campo(QLatin1String(campo)));
  k.mostrado = mostrado;
  return k;
}

ResultadoGuardar guardarModelo(Nucleo &app, const Modelo &m, bool entrada, const Cargado &cargado,
                               const Confirmar &confirmar) {
  ResultadoGuardar r;
  // The number is checked first and in both modes; a summary is required only on entry, so a
  // modify-mode save may clear it.
  r.numero = numeroModelo(m.numero);
  if (r.numero <= 0) {
    r.estado = Guardado::NumeroNoValido;
    return r;
  }
  if (!entrada)
    return guardarCargado(app, m, cargado, confirmar);
  if (m.resumen.isEmpty()) {
    r.estado = Guardado::SinResumen;
    return r;
  }
  db::Tabla &t = app.tablas().MODELOS;
  try {
    db::Transaccion tr(app.conexion());
    // Decided under the write lock: another desk may have added a model
    // under the number while this one waited for it.
    if (app.conexion()
            .escalar(QStringLiteral("SELECT COUNT(*) FROM MODELOS WHERE NUMO = ?"), {r.numero})
            .toLongLong() > 0) {
      r.estado = Guardado::NumeroEnUso;
      r.propuesto = numeroPropuesto(app);
      return r;
    }
    t.AddNew();
    t.setCampo(QStringLiteral("NUMO"), r.numero);
    const QStringList valores = aGuardar(app, m);
    for (int i = 0; i < 6; ++i)
      t.setCampo(QLatin1String(kCampos[i]), valores[i]);
    // A failed Update cancels the pending AddNew before rethrowing, so the shared MODELOS cursor
    // is not left in add mode; the outer catch then reports the engine's text.
    try {
      t.Update();
    } catch (...) {
      t.CancelUpdate();
      throw;
    }
    tr.confirmar();
  } catch (const db::Error &e) {
    r.estado = Guardado::Error;
    r.error = textos_error::motor(app, e);
  }
  return r;
}

bool irAModelo(Nucleo &app, qint64 numero) {
  db::Tabla &t = app.tablas().MODELOS;
  t.setIndex(QStringLiteral("ModeNuMo"));
  t.Seek(QStringLiteral("="), numero);
  return !t.NoMatch();
}

bool irAModeloListado(Nucleo &app, qint64 fila, qint64 numero) {
  // A row that has the number but a different bookmark is a model added later under a freed
  // number; it counts as not found, and the cursor stays on it.
  return irAModelo(app, numero) && app.tablas().MODELOS.marcador() == fila;
}

bool moverModelo(Nucleo &app, qint64 desde, bool siguiente) {
  db::Tabla &t = app.tablas().MODELOS;
  t.setIndex(QStringLiteral("ModeNuMo"));
  // Seeks strictly past desde: with models 4, 7 and 9, next from 7 lands on 9 and next from 9
  // fails. The cursor then goes back to desde, and whether that worked is not reported.
  t.Seek(siguiente ? QStringLiteral(">") : QStringLiteral("<"), desde);
  if (!t.NoMatch())
    return true;
  irAModelo(app, desde);
  return false;
}

Borrado borrarModelo(Nucleo &app, const Cargado &k) {
  Borrado b;
  db::Conexion &c = app.conexion();
  db::Tabla &t = app.tablas().MODELOS;
  try {
    db::Transaccion tr(c);
    const std::optional<QStringList> hoy = ahora(c, k);
    if (!hoy) {
      b.resultado = perdido(app, k, 1232, 1233);
      return b;
    }
    // A difference in any field refuses the delete, even a field the user never changed.
    if (*hoy != k.guardado) {
      // Its user sees it as it is now before deleting it.
      t.irAMarcador(k.fila);
      b.resultado = Resultado::rehusar(1201, app.TextoMensaje(1201));
      return b;
    }
    c.Execute(QStringLiteral("DELETE FROM MODELOS WHERE rowid = ?1"), {k.fila});
    tr.confirmar();
  } catch (const db::Error &e) {
    b.resultado = Resultado::fallar(textos_error::motor(app, e));
    return b;
  }
  // After the commit, deleting 7 of 4, 7 and 9 leaves the cursor on 9, and deleting 9 leaves it on
  // 7, the new last model.
  if (t.RecordCount() == 0) {
    b.quedan = false;
    return b;
  }
  t.setIndex(QStringLiteral("ModeNuMo"));
  t.Seek(QStringLiteral(">"), k.numero);
  if (t.NoMatch())
    t.MoveLast();
  return b;
}

QString nombreSocio(Nucleo &app, qint64 nuso) {
  db::Consulta q = app.conexion().consulta(
      QStringLiteral("SELECT NOMB, APEL FROM SOCIOS WHERE NUSO = ?"), {nuso});
  if (q.Eof())
    return {};
  return texto(q.campo(0)) + QLatin1Char(' ') + texto(q.campo(1));
}

bool hayPrestamosCurso(Nucleo &app, const QString &clave) {
  return app.conexion()
             .escalar(QStringLiteral("SELECT COUNT(*) FROM ALUMNOS WHERE CURS = ?"), {clave})
             .toLongLong() > 0;
}

Eleccion modeloReclamado(Nucleo &app, qint64 fila, qint64 numero) {
  Eleccion r;
  try {
    const std::optional<QVariantList> f = app.conexion().primeraFila(
        QStringLiteral("SELECT TIPO, PAR1, PAR2, FIRM, FECH FROM MODELOS "
                       "WHERE IdMODE = ?1 AND NUMO = ?2"),
        {fila, numero});
    if (!f) {
      r.resultado = Resultado::rehusar(1255, app.TextoMensaje(1255));
      return r;
    }
    r.modelo = {f->value(0), f->value(1), f->value(2), f->value(3), f->value(4)};
  } catch (const db::Error &err) {
    r.resultado = Resultado::fallar(app.TextoMensaje(776) + textos_error::motor(app, err));
  }
  return r;
}

// The bound values must follow the placeholders in order: PAR1 and PAR2 in the SELECT list, then
// the member or course the condition may need, and the due date last for A.FEDE.
Resultado reclamar(Nucleo &app, const QDate &fecha, const ModeloCarta &modelo) {
  Estado &e = app.estado;
  const Proposito p = e.Proposito;
  const bool cursos = p == Proposito::CartasCurso || p == Proposito::CartasTodosCursos;
  QString condicion, orden;
  // The paragraphs as the click read them: the model may be gone by now.
  QVariantList valores{modelo.par1, modelo.par2};
  if (p == Proposito::CartaSocio) {
    condicion = QStringLiteral("A.NUSO = ?");
    valores << e.SocioActual;
  } else if (p == Proposito::CartasTodos) {
    e.SocioActual = 0;
    condicion = QStringLiteral("A.NUSO > 0");
  } else if (p == Proposito::CartasCurso) {
    condicion = QStringLiteral("A.CURS = ?");
    valores << e.CursoActual;
  } else if (p == Proposito::CartasTodosCursos) {
    e.CursoActual.clear();
    condicion = QStringLiteral("A.CURS > ''");
  } else {
    // Any other purpose fails with an empty text before ESTPREST is touched.
    return Resultado::fallar({});
  }
  orden = cursos ? QStringLiteral("A.CURS, L.TITU") : QStringLiteral("A.NUSO, L.TITU");
  valores << fecha;

  db::Conexion &c = app.conexion();
  try {
    // The table is emptied and refilled as one: a claim printed from half
    // its rows would look complete.
    db::Transaccion t(c, db::Conexion::Alcance::Propias);
    c.Execute(QStringLiteral("DELETE FROM ESTPREST WHERE NULI >= ?"), {0});
    c.Execute(
        QStringLiteral("INSERT INTO ESTPREST (NULI, NUSO, SOLI, CURS, AUTO, TITU, NOMB, APEL, "
                       "DIRE, CODI, USARE, PAR1, PAR2) "
                       "SELECT A.NULI, A.NUSO, A.FEDE, A.CURS, L.AUTO, L.TITU, S.NOMB, "
                       "S.APEL, S.DIRE, S.CODI, S.USARE, ?, ? FROM ALUMNOS A "
                       "JOIN LIBROS L ON L.NULI = A.NULI JOIN SOCIOS S ON S.NUSO = A.NUSO "
                       "WHERE %1 AND A.FEDE < ? ORDER BY %2")
            .arg(condicion, orden),
        valores);
    t.confirmar();
  } catch (const db::Error &err) {
    return Resultado::fallar(app.TextoMensaje(776) + textos_error::motor(app, err));
  }
  const QString tipo = texto(modelo.tipo), firma = texto(modelo.firma);
  const QString fechaTexto =
      texto(modelo.fecha) == QLatin1String("S") ? FechaEnLetras(app) : QString();

  auto msg = [&](int n) { return app.TextoMensaje(n); };
  using informes::formulaTexto;
  TrabajoInforme t;
  // Course claims always use cartacur.rpt; otherwise TIPO "D" gives carta.rpt, and any other
  // value, "C" or empty included, gives circular.rpt.
  t.plantilla = cursos                       ? QStringLiteral("cartacur.rpt")
                : tipo == QLatin1String("D") ? QStringLiteral("carta.rpt")
                                             : QStringLiteral("circular.rpt");
  if (cursos)
    t.formulas = {formulaTexto(QStringLiteral("xcol2"), msg(813)),
                  formulaTexto(QStringLiteral("xcol3"), msg(810))};
  else
    t.formulas = {formulaTexto(QStringLiteral("xcol2"), msg(88)),
                  formulaTexto(QStringLiteral("xcol3"), textoAutores(app))};
  t.formulas << formulaTexto(QStringLiteral("xcol1"), msg(800))
             << formulaTexto(QStringLiteral("xcol4"), msg(805))
             << formulaTexto(QStringLiteral("xfirma"), firma)
             << formulaTexto(QStringLiteral("xgfecha"), fechaTexto);
  // The result is the report run's own; ESTPREST keeps the committed rows either way.
  return EjecutarInforme(app, t).resultado();
}

} // namespace cartas
