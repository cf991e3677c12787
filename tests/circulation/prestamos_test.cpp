// The saves of the loan desk: what each writes, what each refuses, and that a
// failure leaves nothing half-written.
#include "circulation/prestamos.h"
#include "platform/db/mantenimiento.h"
#include "support/mesa_prestamos.h"
#include "support/pagina_danada.h"
#include "support/prestamo_visto.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using prueba::dia;
using prueba::estropearPagina;

namespace {

struct Fila {
  qint64 nuso;
  QDate fepe, fede;
  QString curs;
};

std::optional<Fila> prestamo(prueba::MesaPrestamos &m, qint64 nuli) {
  db::Consulta q =
      m.c.consulta("SELECT NUSO, FEPE, FEDE, CURS FROM ALUMNOS WHERE NULI = ?", {nuli});
  if (q.Eof())
    return std::nullopt;
  return Fila{q.campo(0).toLongLong(), db::fecha(q.campo(1)), db::fecha(q.campo(2)),
              q.campo(3).toString()};
}

// A reservation of document nuli for member nuso, its loan as it stands now.
circulacion::Visto reservaVista(prueba::MesaPrestamos &m, qint64 nuli, qint64 nuso) {
  return circulacion::vistoReserva(nuli, nuso, circulacion::prestamoDe(m.c, nuli));
}

TEST(Prestar, FechaDeDevolucionPropuestaHoyYAnterior) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(101, "Libro");
  EXPECT_EQ(circulacion::vencimientoPropuesto(m.app), dia(25));

  const Resultado ayer = circulacion::prestar(m.app, circulacion::vistoLibre(101, 1), dia(9), "");
  EXPECT_TRUE(ayer.rehusado());
  EXPECT_EQ(ayer.mensaje, 530);
  EXPECT_EQ(ayer.texto, "La fecha debe ser posterior al 10/4/2024");
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), 0);

  ASSERT_TRUE(
      circulacion::prestar(m.app, circulacion::vistoLibre(101, 1), dia(10), "1º ESO B T").hecho());
  const auto p = prestamo(m, 101);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->nuso, 1);
  EXPECT_EQ(p->fepe, dia(10));
  EXPECT_EQ(p->fede, dia(10));
  EXPECT_EQ(p->curs, "1º ESO B T");
}

TEST(Reservar, GuardaLaFechaDelCuadroSinComprobarla) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(101, "Libro");
  m.prestamo(101, 2, dia(1), dia(16));
  ASSERT_TRUE(circulacion::reservar(m.app, reservaVista(m, 101, 1), dia(9), "2º A").hecho());
  ASSERT_TRUE(circulacion::reservar(m.app, reservaVista(m, 101, 1), dia(30), "2º A").hecho());
  const auto r = circulacion::reservasDe(m.app, 101);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].FEDE, dia(9));
  EXPECT_EQ(r[0].CURS, "2º A");
  EXPECT_EQ(r[1].FEDE, dia(30));
}

// A reservation of a document that came back (or was never lent) waits for
// nobody: refused with 706, nothing written; a lent one is reserved.
TEST(Reservar, UnDocumentoSinPrestamoNoSeReserva) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(101, "Libro");
  const Resultado r = circulacion::reservar(m.app, reservaVista(m, 101, 1), dia(25), "");
  EXPECT_TRUE(r.rehusado());
  EXPECT_EQ(r.mensaje, 706);
  EXPECT_EQ(r.texto, m.app.TextoMensaje(706));
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 0);
  EXPECT_EQ(m.app.conexion().nivelTransaccion(), 0);
  m.prestamo(101, 2, dia(1), dia(16));
  EXPECT_TRUE(circulacion::reservar(m.app, reservaVista(m, 101, 1), dia(25), "").hecho());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 101 AND NUSO = 1"), 1);
}

// Another workstation, or a card moved while the finder was open, reaches the
// lending with a document already lent: every road refuses with 752 and
// writes nothing.
TEST(DocumentoYaPrestado, CadaCaminoRehusaCon752SinEscribir) {
  using Camino = std::function<Resultado(prueba::MesaPrestamos &)>;
  const std::pair<const char *, Camino> caminos[] = {
      {"ventana de préstamo",
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestar(m.app, circulacion::vistoLibre(101, 2), dia(25), "");
       }},
      {"préstamo a quien reservó",
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestarReservado(m.app, circulacion::vistoLibre(101, 2), "1º A");
       }},
      {"proceso rápido",
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestarRapido(m.app, circulacion::vistoLibre(101, 2));
       }},
  };
  for (const auto &[que, camino] : caminos) {
    SCOPED_TRACE(que);
    prueba::MesaPrestamos m;
    m.socio(1, "Ana", "Pérez");
    m.socio(2, "Luis", "Gil");
    m.libro(101, "Libro");
    m.prestamo(101, 1, dia(1), dia(16));
    m.reserva(101, 2, "1º A");
    const Resultado r = camino(m);
    EXPECT_TRUE(r.rehusado());
    EXPECT_EQ(r.mensaje, 752);
    EXPECT_EQ(r.texto, "Ese documento ya está prestado");
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), 1);
    EXPECT_EQ(prestamo(m, 101)->nuso, 1);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 1);
  }
}

// The loan that slips in between the check and the insert (here a trigger
// writes it first) meets the file's unique index: still 752, all rolled back.
TEST(DocumentoYaPrestado, ElIndiceUnicoTambienDa752) {
  prueba::MesaPrestamos m;
  m.socio(2, "Luis", "Gil");
  m.libro(101, "Libro");
  m.reserva(101, 2, "1º A");
  m.c.Execute("CREATE TEMP TRIGGER otro_puesto BEFORE INSERT ON main.ALUMNOS "
              "BEGIN INSERT INTO ALUMNOS (NUSO, NULI) VALUES (9, NEW.NULI); END");
  for (const Resultado &r :
       {circulacion::prestar(m.app, circulacion::vistoLibre(101, 2), dia(25), ""),
        circulacion::prestarReservado(m.app, circulacion::vistoLibre(101, 2), "1º A")}) {
    EXPECT_EQ(r.mensaje, 752);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), 0);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 1);
  }
}

TEST(Devolver, PasaAlHistorialConElCursoSoloEnUnColegio) {
  for (const char *colegio : {"S", "N"}) {
    SCOPED_TRACE(colegio);
    prueba::MesaPrestamos m;
    m.app.ajustes.EsColegio = colegio;
    m.socio(1, "Ana", "Pérez");
    m.prestamo(101, 1, dia(1, 3), dia(16, 3), "1º ESO B T");
    m.prestamo(102, 1, dia(1, 3), dia(16, 3), "1º ESO B T");
    ASSERT_TRUE(circulacion::devolver(m.app, prueba::prestamoVisto(m.c, 101)).hecho());
    EXPECT_FALSE(prestamo(m, 101));
    EXPECT_TRUE(prestamo(m, 102));
    db::Consulta h = m.c.consulta("SELECT NULI, NUSO, CURS, FEPE, FEDE FROM ARCHPRES");
    ASSERT_FALSE(h.Eof());
    EXPECT_EQ(h.campo(0).toLongLong(), 101);
    EXPECT_EQ(h.campo(1).toLongLong(), 1);
    EXPECT_EQ(h.campo(2).toString(), QString(colegio) == "S" ? "1º ESO B T" : "");
    EXPECT_EQ(db::fecha(h.campo(3)), dia(1, 3));
    EXPECT_EQ(db::fecha(h.campo(4)), dia(10));
    h.MoveNext();
    EXPECT_TRUE(h.Eof());
    // In money mode the member's row is not written.
    EXPECT_FALSE(m.fechaDe("SELECT SANC FROM SOCIOS WHERE NUSO = 1").isValid());
  }
}

TEST(Devolver, DocumentoQueYaNoEstaPrestadoSeRehusa) {
  prueba::MesaPrestamos m;
  const Resultado r = circulacion::devolver(m.app, prueba::prestamoVisto(m.c, 101));
  EXPECT_EQ(r.mensaje, 60);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES"), 0);
}

// A failure in the middle of a return (here the history insert) leaves the
// loan, the history and the sanction as they were, and says the engine's text.
TEST(Devolver, UnFalloLoDeshaceTodoYDevuelveElTextoDelMotor) {
  prueba::MesaPrestamos m;
  m.app.ajustes.MultaEnDinero = "N";
  m.app.ajustes.MultaDiaria = 2;
  m.socio(1, "Ana", "Pérez");
  m.prestamo(101, 1, dia(1), dia(7));
  m.c.Execute("CREATE TEMP TRIGGER lleno AFTER INSERT ON main.ARCHPRES "
              "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  const Resultado r = circulacion::devolver(m.app, prueba::prestamoVisto(m.c, 101));
  EXPECT_TRUE(r.fallo());
  EXPECT_TRUE(r.texto.contains("disco lleno")) << r.texto.toStdString();
  EXPECT_TRUE(prestamo(m, 101));
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES"), 0);
  EXPECT_FALSE(m.fechaDe("SELECT SANC FROM SOCIOS WHERE NUSO = 1").isValid());
  EXPECT_EQ(m.c.nivelTransaccion(), 0);
}

TEST(Renovar, VentanaDeDevolucionYProcesoRapido) {
  prueba::MesaPrestamos m;
  m.app.ajustes.MultaEnDinero = "N";
  m.app.ajustes.MultaDiaria = 2;
  m.socio(1, "Ana", "Pérez");
  m.prestamo(101, 1, dia(1, 3), dia(7), "1º A");

  const Resultado ayer = circulacion::renovar(m.app, prueba::prestamoVisto(m.c, 101), dia(9));
  EXPECT_EQ(ayer.mensaje, 530);
  EXPECT_EQ(prestamo(m, 101)->fede, dia(7));

  ASSERT_TRUE(circulacion::renovar(m.app, prueba::prestamoVisto(m.c, 101), dia(10)).hecho());
  auto p = prestamo(m, 101);
  EXPECT_EQ(p->fede, dia(10));
  EXPECT_EQ(p->fepe, dia(1, 3));
  EXPECT_EQ(p->curs, "1º A");

  m.c.Execute("UPDATE ALUMNOS SET FEDE = ? WHERE NULI = 101", {dia(7)});
  ASSERT_TRUE(circulacion::renovarRapido(m.app, prueba::prestamoVisto(m.c, 101)).hecho());
  p = prestamo(m, 101);
  EXPECT_EQ(p->fede, dia(25));
  EXPECT_EQ(p->fepe, dia(10));
  // A late loan renewed earns nothing.
  EXPECT_FALSE(m.fechaDe("SELECT SANC FROM SOCIOS WHERE NUSO = 1").isValid());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES"), 0);

  EXPECT_EQ(circulacion::renovar(m.app, prueba::prestamoVisto(m.c, 999), dia(20)).mensaje, 60);
  EXPECT_EQ(circulacion::renovarRapido(m.app, prueba::prestamoVisto(m.c, 999)).mensaje, 60);
}

TEST(PrestarReservado, PrestaConSuCursoYQuitaUnaSolaReserva) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.socio(2, "Luis", "Gil");
  m.libro(101, "Libro");
  m.reserva(101, 1, "1º A");
  m.reserva(101, 2, "2º B T");
  m.reserva(101, 2, "2º B T");
  m.reserva(102, 2, "2º B T");

  ASSERT_TRUE(
      circulacion::prestarReservado(m.app, circulacion::vistoLibre(101, 2), "2º B T").hecho());
  const auto p = prestamo(m, 101);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->nuso, 2);
  EXPECT_EQ(p->fepe, dia(10));
  EXPECT_EQ(p->fede, dia(25));
  EXPECT_EQ(p->curs, "2º B T");
  const auto quedan = circulacion::reservasDe(m.app, 101);
  ASSERT_EQ(quedan.size(), 2u);
  EXPECT_EQ(quedan[0].NUSO, 1);
  EXPECT_EQ(quedan[0].APEL, "Pérez");
  EXPECT_EQ(quedan[1].NUSO, 2);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS WHERE NULI = 102"), 1);
}

// A document deleted or renumbered at another desk (or in another window)
// since the lend window or the reservations window was opened for it: no
// loan and no reservation is written for a number the catalogue no longer
// holds, and a reservation lent or deleted meanwhile lends nothing.
TEST(DocumentoOReservaQueYaNoExisten, CadaCaminoRehusaSinEscribir) {
  using Camino = std::function<Resultado(prueba::MesaPrestamos &)>;
  struct Caso {
    const char *que;
    bool hayLibro, hayReserva, prestado;
    Camino camino;
    int mensaje;
  };
  const Caso casos[] = {
      {"préstamo de un documento borrado", false, false, false,
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestar(m.app, circulacion::vistoLibre(6, 2), dia(25), "");
       },
       1110},
      {"reserva de un documento borrado", false, false, true,
       [](prueba::MesaPrestamos &m) {
         return circulacion::reservar(m.app, reservaVista(m, 6, 2), dia(25), "");
       },
       1110},
      {"préstamo a quien reservó un documento renumerado", false, true, false,
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestarReservado(m.app, circulacion::vistoLibre(6, 2), "1º A");
       },
       1110},
      {"préstamo de una reserva que ya no está", true, false, false,
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestarReservado(m.app, circulacion::vistoLibre(6, 2), "1º A");
       },
       1111},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    m.socio(1, "Ana", "Pérez");
    m.socio(2, "Luis", "Gil");
    if (k.hayLibro)
      m.libro(6, "Marianela");
    if (k.hayReserva)
      m.reserva(6, 2, "1º A");
    if (k.prestado)
      m.prestamo(6, 1, dia(1), dia(16));
    const int prestamos = m.cuenta("SELECT count(*) FROM ALUMNOS");
    const int reservas = m.cuenta("SELECT count(*) FROM RESERVAS");
    const Resultado r = k.camino(m);
    EXPECT_TRUE(r.rehusado());
    EXPECT_EQ(r.mensaje, k.mensaje);
    EXPECT_EQ(r.texto, m.app.TextoMensaje(k.mensaje));
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), prestamos);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), reservas);
    EXPECT_EQ(m.c.nivelTransaccion(), 0);
  }
}

// What another desk changes without moving the document or the member is
// still a change: the same member's loan from another date, and a member
// that was already gone when the window showed it. A return of a loan whose
// borrower was gone when shown still goes (FilasHuerfanas).
TEST(LoVisto, OtroPrestamoDelMismoSocioYSocioQueYaNoEstaba) {
  prueba::MesaPrestamos m;
  m.socio(1, "Ana", "Pérez");
  m.libro(6, "Marianela");
  m.libro(8, "Niebla");
  m.prestamo(6, 1, dia(1), dia(16));
  m.reserva(8, 9, "");
  const circulacion::Visto visto = prueba::prestamoVisto(m.c, 6);
  // Quickly renewed at the other desk: FEPE is today now.
  m.c.Execute("UPDATE ALUMNOS SET FEPE = '2024-04-10', FEDE = '2024-04-25' WHERE NULI = 6");
  const QString antes = m.c.escalar("SELECT FEPE || FEDE FROM ALUMNOS").toString();
  for (const Resultado &r :
       {circulacion::devolver(m.app, visto), circulacion::renovar(m.app, visto, dia(30)),
        circulacion::renovarRapido(m.app, visto)}) {
    EXPECT_EQ(r.mensaje, circulacion::kOtroPrestamo);
    EXPECT_EQ(r.texto, m.app.TextoMensaje(1182));
  }
  EXPECT_EQ(m.c.escalar("SELECT FEPE || FEDE FROM ALUMNOS").toString(), antes);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES"), 0);

  // Member 9 reserved 8 and was deleted before the reservations window
  // showed it: no loan for a member that is not on file.
  const Resultado r = circulacion::prestarReservado(m.app, circulacion::vistoLibre(8, 9), "");
  EXPECT_EQ(r.mensaje, circulacion::kSocioBorrado);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 8"), 0);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 1);
}

TEST(BorrarReserva, UnaDelSocioYNadaMas) {
  prueba::MesaPrestamos m;
  m.reserva(101, 1, "");
  m.reserva(101, 2, "");
  m.reserva(101, 2, "");
  ASSERT_TRUE(circulacion::borrarReserva(m.app, 101, 2).hecho());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS WHERE NUSO = 2"), 1);
  ASSERT_TRUE(circulacion::borrarReserva(m.app, 101, 2).hecho());
  EXPECT_EQ(circulacion::borrarReserva(m.app, 101, 2).mensaje, 753);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 1);
  EXPECT_TRUE(circulacion::tieneReservas(m.c, 101));
  EXPECT_FALSE(circulacion::tieneReservas(m.c, 102));
}

TEST(PrestarRapido, SinCursoYSoloLoPrestable) {
  prueba::MesaPrestamos m;
  m.app.ajustes.EsColegio = "S";
  m.socio(1, "Ana", "Pérez");
  m.libro(101, "Libre");
  m.libro(102, "Baja", "", "Baja por rotura");
  ASSERT_TRUE(circulacion::prestarRapido(m.app, circulacion::vistoLibre(101, 1)).hecho());
  const auto p = prestamo(m, 101);
  EXPECT_EQ(p->fepe, dia(10));
  EXPECT_EQ(p->fede, dia(25));
  EXPECT_EQ(p->curs, "");
  EXPECT_EQ(circulacion::prestarRapido(m.app, circulacion::vistoLibre(102, 1)).mensaje, 73);
  EXPECT_EQ(circulacion::prestarRapido(m.app, circulacion::vistoLibre(103, 1)).mensaje, 1110);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), 1);
}

TEST(RepararVencimiento, FechaVaciaDesdeElPrestamo) {
  prueba::MesaPrestamos m;
  m.prestamo(101, 1, dia(3, 2), {});
  m.prestamo(102, 1, {}, {});
  m.prestamo(103, 1, dia(3, 2), dia(1, 3));
  for (qint64 n : {101, 102, 103})
    ASSERT_TRUE(circulacion::repararVencimiento(m.app, n).hecho());
  EXPECT_EQ(prestamo(m, 101)->fede, dia(18, 2));
  EXPECT_FALSE(prestamo(m, 102)->fede.isValid());
  EXPECT_EQ(prestamo(m, 103)->fede, dia(1, 3));
}

// Documents and members can be deleted while they have loans.
TEST(FilasHuerfanas, LaDevolucionArchivaSinSancion) {
  prueba::MesaPrestamos m;
  m.app.ajustes.MultaEnDinero = "N";
  m.app.ajustes.MultaDiaria = 2;
  m.prestamo(101, 1, dia(1), dia(7));
  m.reserva(102, 3, "");
  ASSERT_TRUE(circulacion::devolver(m.app, prueba::prestamoVisto(m.c, 101)).hecho());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES WHERE NULI = 101 AND NUSO = 1"), 1);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 0);
  const auto r = circulacion::reservasDe(m.app, 102);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].APEL, "Ya no existe");
  EXPECT_EQ(r[0].NOMB, "");
}

} // namespace

// The check that the document is still on file read its number from the
// index alone: a document whose row sat on a damaged page was lent, no mark
// was left for the next start's repair, and after it the loan pointed to a
// document that no longer existed.
TEST(DocumentoEnPaginaDanada, NoSePrestaYQuedaSenaladoParaReparar) {
  using Camino = std::function<Resultado(prueba::MesaPrestamos &)>;
  const struct {
    const char *que;
    Camino camino;
  } casos[] = {
      {"préstamo",
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestar(m.app, circulacion::vistoLibre(75, 1), dia(25), "");
       }},
      {"préstamo a quien reservó",
       [](prueba::MesaPrestamos &m) {
         return circulacion::prestarReservado(m.app, circulacion::vistoLibre(75, 1), "1º A");
       }},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    m.socio(1, "Ana", "Pérez");
    m.reserva(75, 1, "1º A");
    // Long titles spread the rows over many pages of their own.
    for (int i = 1; i <= 150; ++i)
      m.libro(i, QStringLiteral("Título %1 ").arg(i).repeated(30));
    const QString ruta = m.app.ruta("QNT.MDB");
    const QString sano = ruta + ".sano";
    m.app.CerrarBasesDatos();
    ASSERT_TRUE(QFile::copy(ruta, sano));

    // The leaf that holds document 75's row and not its number in the index.
    auto estropear = [&](int p) {
      QFile::remove(ruta);
      QFile::copy(sano, ruta);
      estropearPagina(ruta, p);
    };
    int pagina = 0;
    const int paginas = int(QFileInfo(sano).size() / 1024);
    for (int p = 2; p <= paginas && pagina == 0; ++p) {
      estropear(p);
      db::Conexion c;
      try {
        c.abrir(ruta, m.app.instalacion.claves.principal, m.app.ruta("usuarios.mdb"),
                m.app.instalacion.claves.usuarios, db::Conexion::Apertura::ParaReparar);
        if (c.escalar("SELECT 1 FROM LIBROS WHERE NULI = 75").isNull())
          continue;
      } catch (const db::Error &) {
        continue;
      }
      // A leaf: the rows of other pages still read.
      try {
        c.escalar("SELECT sum(length(TITU)) FROM LIBROS WHERE NULI IN (1, 150)");
      } catch (const db::Error &) {
        continue;
      }
      try {
        c.escalar("SELECT TITU FROM LIBROS WHERE NULI = 75");
      } catch (const db::Error &e) {
        if (db::diceDano(e))
          pagina = p;
      }
    }
    ASSERT_GT(pagina, 0);
    estropear(pagina);
    ASSERT_FALSE(db::danoSenalado(ruta));
    m.app.AbrirBasesDatos();

    const Resultado r = k.camino(m);
    EXPECT_FALSE(r.hecho());
    EXPECT_EQ(r.texto, m.app.TextoMensaje(1057));
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS"), 0);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS"), 1);
    EXPECT_EQ(m.c.nivelTransaccion(), 0);
    EXPECT_TRUE(db::danoSenalado(ruta));
  }
}
