#include "correspondence/cartas.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/error.h"
#include "platform/informes/formula.h"
#include "shared/ejecutar_informe.h"
#include "shared/informes_comunes.h"
#include "shared/textos.h"
#include "shared/valores.h"

#include <cmath>

namespace cartas {

QString texto(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

qint64 numeroModelo(const QString &t) {
  const double n = numeroInicial(t);
  if (!std::isfinite(n) || std::fabs(n) > 9e15)
    return 0;
  return static_cast<qint64>(std::trunc(n));
}

QString tipoDe(const Nucleo &app, const QString &textoTipo) {
  return textoTipo == app.TextoMensaje(179) ? QStringLiteral("C") : QStringLiteral("D");
}

qint64 numeroPropuesto(Nucleo &app) {
  return app.conexion().escalar(QStringLiteral("SELECT MAX(NUMO) FROM MODELOS")).toLongLong() + 1;
}

ResultadoGuardar guardarModelo(Nucleo &app, const Modelo &m, bool entrada) {
  ResultadoGuardar r;
  r.numero = numeroModelo(m.numero);
  if (r.numero <= 0) {
    r.estado = Guardado::NumeroNoValido;
    return r;
  }
  db::Tabla &t = app.tablas().MODELOS;
  if (entrada) {
    if (m.resumen.isEmpty()) {
      r.estado = Guardado::SinResumen;
      return r;
    }
    if (app.conexion()
            .escalar(QStringLiteral("SELECT COUNT(*) FROM MODELOS WHERE NUMO = ?"), {r.numero})
            .toLongLong() > 0) {
      r.estado = Guardado::NumeroEnUso;
      r.propuesto = numeroPropuesto(app);
      return r;
    }
  } else if (!t.hayActual()) {
    r.estado = Guardado::Error;
    return r;
  }
  try {
    db::Transaccion tr(app.conexion());
    if (entrada) {
      t.AddNew();
      t.setCampo(QStringLiteral("NUMO"), r.numero);
    } else {
      t.Edit();
      r.numero = t.campo(QStringLiteral("NUMO")).toLongLong();
    }
    auto poner = [&](const char *campo, const QString &valor) {
      const QString c = QString::fromLatin1(campo);
      t.setCampo(c, datos::recortar(QStringLiteral("MODELOS"), c, valor));
    };
    poner("RESU", m.resumen);
    poner("FECH", m.fecha.toUpper());
    poner("TIPO", tipoDe(app, m.tipo));
    poner("PAR1", m.par1);
    poner("PAR2", m.par2);
    poner("FIRM", m.firma);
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

bool moverModelo(Nucleo &app, bool siguiente) {
  db::Tabla &t = app.tablas().MODELOS;
  const qint64 numero = t.campo(QStringLiteral("NUMO")).toLongLong();
  t.setIndex(QStringLiteral("ModeNuMo"));
  t.Seek(siguiente ? QStringLiteral(">") : QStringLiteral("<"), numero);
  if (!t.NoMatch())
    return true;
  irAModelo(app, numero);
  return false;
}

bool borrarModelo(Nucleo &app) {
  db::Tabla &t = app.tablas().MODELOS;
  const qint64 numero = t.campo(QStringLiteral("NUMO")).toLongLong();
  t.Delete();
  if (t.RecordCount() == 0)
    return false;
  t.setIndex(QStringLiteral("ModeNuMo"));
  t.Seek(QStringLiteral(">"), numero);
  if (t.NoMatch())
    t.MoveLast();
  return true;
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

Resultado reclamar(Nucleo &app, const QDate &fecha) {
  Estado &e = app.estado;
  const Proposito p = e.Proposito;
  const bool cursos = p == Proposito::CartasCurso || p == Proposito::CartasTodosCursos;
  QString condicion, orden;
  QVariantList valores{e.ModeloActual};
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
    return Resultado::fallar({});
  }
  orden = cursos ? QStringLiteral("A.CURS, L.TITU") : QStringLiteral("A.NUSO, L.TITU");
  valores << fecha;

  db::Conexion &c = app.conexion();
  QString tipo, firma, conFecha;
  try {
    {
      // The table is emptied and refilled as one: a claim printed from half
      // its rows would look complete.
      db::Transaccion t(c);
      c.Execute(QStringLiteral("DELETE FROM ESTPREST WHERE NULI >= ?"), {0});
      c.Execute(
          QStringLiteral("INSERT INTO ESTPREST (NULI, NUSO, SOLI, CURS, AUTO, TITU, NOMB, APEL, "
                         "DIRE, CODI, USARE, PAR1, PAR2) "
                         "SELECT A.NULI, A.NUSO, A.FEDE, A.CURS, L.AUTO, L.TITU, S.NOMB, "
                         "S.APEL, S.DIRE, S.CODI, S.USARE, M.PAR1, M.PAR2 "
                         "FROM MODELOS M, ALUMNOS A "
                         "JOIN LIBROS L ON L.NULI = A.NULI JOIN SOCIOS S ON S.NUSO = A.NUSO "
                         "WHERE M.NUMO = ? AND %1 AND A.FEDE < ? ORDER BY %2")
              .arg(condicion, orden),
          valores);
      t.confirmar();
    }
    // Letters without the model's type, signature and date would go out as
    // if nothing were missing.
    db::Consulta m = c.consulta(
        QStringLiteral("SELECT TIPO, FIRM, FECH FROM MODELOS WHERE NUMO = ?"), {e.ModeloActual});
    if (!m.Eof()) {
      tipo = texto(m.campo(0));
      firma = texto(m.campo(1));
      conFecha = texto(m.campo(2));
    }
  } catch (const db::Error &err) {
    return Resultado::fallar(app.TextoMensaje(776) + textos_error::motor(app, err));
  }
  const QString fechaTexto = conFecha == QLatin1String("S") ? FechaEnLetras(app) : QString();

  auto msg = [&](int n) { return app.TextoMensaje(n); };
  using informes::formulaTexto;
  TrabajoInforme t;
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
  return EjecutarInforme(app, t).resultado();
}

} // namespace cartas
