// Every write of the loan desk against a change made at another desk (a
// second connection to the same files) after its window showed what it acts
// on: nothing is written and the user is told what changed.
#include "catalogue/documentos.h"
#include "circulation/Devolver.h"
#include "circulation/Prestar.h"
#include "circulation/Rapido.h"
#include "circulation/Reservas.h"
#include "circulation/avisos.h"
#include "circulation/nLibros.h"
#include "circulation/rapido_pasos.h"
#include "mostrador.h"
#include "platform/db/tabla.h"
#include "support/escribir.h"
#include "support/otro_puesto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using prueba::dia;

namespace {

// Lucía (1) holds 6 since 1/4; 7 is free; 8 came back and Carmen (2)
// reserved it. Pablo (3) is whom the other desk lends to; the lend windows
// lend to Luis (4); Iker (5) is sanctioned until tomorrow, so the quick desk
// asks before lending to him.
struct DosMesas : prueba::Mostrador {
  db::Conexion otra;
  // Run once when the first Yes/No question is shown, before it is answered.
  std::function<void()> alPreguntar;
  // The answers to the Yes/No questions, in turn; Yes once they run out.
  QList<ui::Respuesta> respuestas;

  DosMesas() {
    socio(1, "Lucía", "García Fernández");
    socio(2, "Carmen", "Ruiz Sánchez");
    socio(3, "Pablo", "Gil");
    socio(4, "Luis", "Soto");
    socio(5, "Iker", "Sanz", {}, dia(11));
    libro(6, "Marianela", "Pérez Galdós, Benito");
    libro(7, "Nada", "Laforet, Carmen");
    libro(8, "Niebla", "Unamuno, Miguel de");
    prestamo(6, 1, dia(1), dia(16));
    reserva(8, 2, "");
    Aplicacion &a = app();
    otra.abrir(a.ruta(QStringLiteral("QNT.MDB")), a.instalacion.claves.principal,
               a.ruta(QStringLiteral("usuarios.mdb")), a.instalacion.claves.usuarios);
    ui::fijarContestador([this](const ui::Cuadro &k) {
      cuadros.vistos.append(k);
      if (k.botones == ui::Botones::SiNo) {
        if (auto f = std::exchange(alPreguntar, {}))
          f();
        return ui::Contestacion{respuestas.isEmpty() ? ui::Respuesta::Si : respuestas.takeFirst(),
                                {}};
      }
      return ui::Contestacion{};
    });
  }

  // Every row the circulation writes, as one text.
  QString filas() {
    QString t;
    for (const char *sql : {"SELECT group_concat(NULI || '|' || NUSO || '|' || FEPE || '|' || "
                            "coalesce(FEDE, ''), ';') FROM (SELECT * FROM ALUMNOS ORDER BY NULI)",
                            "SELECT group_concat(NULI || '|' || NUSO || '|' || FEDE, ';') FROM "
                            "(SELECT * FROM ARCHPRES ORDER BY rowid)",
                            "SELECT group_concat(NULI || '|' || NUSO, ';') FROM "
                            "(SELECT * FROM RESERVAS ORDER BY rowid)",
                            "SELECT group_concat(NUSO || '|' || coalesce(SANC, ''), ';') FROM "
                            "(SELECT * FROM SOCIOS ORDER BY NUSO)",
                            "SELECT group_concat(NULI, ';') FROM (SELECT NULI FROM LIBROS "
                            "ORDER BY NULI)"})
      t += c.escalar(QLatin1String(sql)).toString() + QLatin1Char('\n');
    return t;
  }
  // The texts shown but the questions the quick desk asks.
  QStringList avisos() const {
    QStringList l;
    for (const ui::Cuadro &k : cuadros.vistos)
      if (k.botones != ui::Botones::SiNo)
        l << k.texto;
    return l;
  }

  QStringList preguntas() const {
    QStringList l;
    for (const ui::Cuadro &k : cuadros.vistos)
      if (k.botones == ui::Botones::SiNo)
        l << k.texto;
    return l;
  }
  QStringList prestados(qint64 nuso) {
    return c
        .escalar("SELECT group_concat(NULI) FROM (SELECT NULI FROM ALUMNOS WHERE NUSO = ? "
                 "ORDER BY NULI)",
                 {nuso})
        .toString()
        .split(',', Qt::SkipEmptyParts);
  }

  nLibros *prompt() { return abierta<nLibros>("nLibros"); }
  Devolver *devolucion(int menu, qint64 nuli) {
    p->despacho().mGestion_Click(menu);
    if (!prompt())
      return nullptr;
    prompt()->Text1->setText(QString::number(nuli));
    QTest::keyClick(prompt()->Text1, Qt::Key_Return);
    return abierta<Devolver>("Devolver");
  }
  Rapido *rapido(qint64 nuli) {
    p->despacho().mGestion_Click(6);
    auto *r = abierta<Rapido>("Rapido");
    if (r) {
      r->nLibro->setText(QString::number(nuli));
      QTest::keyClick(r->nLibro, Qt::Key_Return);
    }
    return r;
  }
  Prestar *prestar(qint64 nuli, qint64 nuso, TipoOperacion tipo) {
    Estado &e = app().estado;
    e.DocumentoActual = nuli;
    e.SocioActual = nuso;
    e.TipoOperacion = tipo;
    auto *w = app().ventanas().ventana<Prestar>("Prestar");
    if (w)
      w->show();
    return w;
  }
  Reservas *reservas(qint64 nuli) {
    app().estado.DocumentoActual = nuli;
    auto *w = app().ventanas().ventana<Reservas>("Reservas");
    if (w) {
      w->show();
      w->Flex_Click(0);
    }
    return w;
  }
};

enum class Cambio { PrestadoAOtro, Devuelto, SocioBorrado, Renumerado };

// The change at the other desk, to the document and the member the window
// showed.
void cambiar(DosMesas &m, Cambio c, qint64 nuli, qint64 nuso) {
  db::Conexion &o = m.otra;
  switch (c) {
  case Cambio::PrestadoAOtro: // returned there if it was on loan, and lent to Pablo
    o.Execute("DELETE FROM ALUMNOS WHERE NULI = ?", {nuli});
    o.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) "
              "VALUES (3, ?, '2024-04-10', '2024-04-25', '')",
              {nuli});
    return;
  case Cambio::Devuelto:
    o.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) "
              "SELECT NULI, NUSO, '', FEPE, '2024-04-10' FROM ALUMNOS WHERE NULI = ?",
              {nuli});
    o.Execute("DELETE FROM ALUMNOS WHERE NULI = ?", {nuli});
    return;
  case Cambio::SocioBorrado:
    o.Execute("DELETE FROM SOCIOS WHERE NUSO = ?", {nuso});
    return;
  case Cambio::Renumerado:
    for (const char *t : {"LIBROS", "ALUMNOS", "RESERVAS"})
      o.Execute(QStringLiteral("UPDATE %1 SET NULI = 60 WHERE NULI = ?").arg(QLatin1String(t)),
                {nuli});
    return;
  }
}

struct Escritura {
  const char *que;
  qint64 nuli, nuso; // the document and the member the window shows
  // Opens the window as far as the press; the press, which the change
  // precedes unless the write asks a question first (then it comes while
  // the question is shown).
  std::function<bool(DosMesas &)> abrir;
  std::function<void(DosMesas &)> pulsar;
  bool pregunta;
  // The message for each change, in Cambio's order; 0 where the change
  // cannot follow what the window showed (a free document is not returned).
  int mensajes[4];
};

const Escritura kEscrituras[] = {
    {"devolución",
     6,
     1,
     [](DosMesas &m) { return m.devolucion(3, 6) != nullptr; },
     [](DosMesas &m) { m.abierta<Devolver>("Devolver")->BtnDevolver->click(); },
     false,
     {1181, 1180, 1183, 60}},
    {"renovación",
     6,
     1,
     [](DosMesas &m) {
       Devolver *d = m.devolucion(4, 6);
       if (d)
         d->Text1->setText("31/12/2099");
       return d != nullptr;
     },
     [](DosMesas &m) { m.abierta<Devolver>("Devolver")->BtnRenovar->click(); },
     false,
     {1181, 1180, 1183, 60}},
    {"devolución rápida",
     6,
     1,
     [](DosMesas &m) { return m.rapido(6) != nullptr; },
     [](DosMesas &m) { QTest::keyClick(m.abierta<Rapido>("Rapido")->nLibro, Qt::Key_Return); },
     false,
     {1181, 1180, 1183, 60}},
    {"renovación rápida",
     6,
     1,
     [](DosMesas &m) { return m.rapido(6) != nullptr; },
     [](DosMesas &m) { m.abierta<Rapido>("Rapido")->BtnRenovar->click(); },
     false,
     {1181, 1180, 1183, 60}},
    {"préstamo",
     7,
     4,
     [](DosMesas &m) { return m.prestar(7, 4, TipoOperacion::Prestar) != nullptr; },
     [](DosMesas &m) { m.abierta<Prestar>("Prestar")->BtnPrestar->click(); },
     false,
     {752, 0, 1183, 1110}},
    {"préstamo rápido",
     7,
     5,
     [](DosMesas &m) { return m.rapido(7) != nullptr; },
     [](DosMesas &m) {
       Rapido *r = m.abierta<Rapido>("Rapido");
       r->nSocio->setText("5");
       QTest::keyClick(r->nSocio, Qt::Key_Return);
     },
     true,
     {752, 0, 1183, 1110}},
    {"reserva",
     6,
     4,
     [](DosMesas &m) { return m.prestar(6, 4, TipoOperacion::Reservar) != nullptr; },
     [](DosMesas &m) { m.abierta<Prestar>("Prestar")->BtnReservar->click(); },
     false,
     {1181, 706, 1183, 1110}},
    {"préstamo desde las reservas",
     8,
     2,
     [](DosMesas &m) { return m.reservas(8) != nullptr; },
     [](DosMesas &m) { m.abierta<Reservas>("Reservas")->BtnPrestarlo->click(); },
     false,
     {752, 0, 1183, 1110}},
};

} // namespace

TEST(OtraMesa, CadaEscrituraRehusaLoQueCambioTrasMostrarloYNoEscribeNada) {
  const Cambio cambios[] = {Cambio::PrestadoAOtro, Cambio::Devuelto, Cambio::SocioBorrado,
                            Cambio::Renumerado};
  for (const Escritura &e : kEscrituras) {
    for (int i = 0; i < 4; ++i) {
      if (e.mensajes[i] == 0)
        continue;
      SCOPED_TRACE(std::string(e.que) + ", cambio " + std::to_string(i));
      DosMesas m;
      ASSERT_TRUE(e.abrir(m));
      auto cambio = [&m, &e, c = cambios[i]] { cambiar(m, c, e.nuli, e.nuso); };
      QString despues;
      if (e.pregunta) {
        m.alPreguntar = [&] {
          cambio();
          despues = m.filas();
        };
      } else {
        cambio();
        despues = m.filas();
      }
      m.cuadros.vistos.clear();
      e.pulsar(m);
      ASSERT_FALSE(despues.isEmpty()) << "the change was not made";
      EXPECT_EQ(m.filas(), despues) << "something was written";
      const int n = e.mensajes[i];
      const QString texto = n == 1181 ? m.msg(n).arg(3) : m.msg(n);
      EXPECT_EQ(m.avisos(), QStringList{texto});
      EXPECT_EQ(m.c.nivelTransaccion(), 0);
    }
  }
}

namespace {

// Waits, a few seconds at most, until `f` holds.
template <class F> bool hasta(F f) {
  for (int i = 0; i < 1000 && !f(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return f();
}

} // namespace

// Desk B lends document 7 to Pablo and its transaction is still open when
// desk A deletes 7: A looked for loans before B committed and deleted the
// document B had lent, both desks were told it was done, and the loan named
// no document (and later the next one given number 7).
TEST(OtraMesa, UnDocumentoQueOtraMesaEstaPrestandoNoSeBorra) {
  DosMesas m;
  prueba::OtroPrograma b(m.app());
  db::Tabla &libros = m.app().tablas().LIBROS;
  libros.setIndex(QStringLiteral("Registro"));
  libros.Seek(QStringLiteral("="), 7);
  const catalogo::FilaCargada cargada = catalogo::filaCargada(libros); // the editor shows 7
  std::atomic<bool> prestando{false}, esperando{false};
  Resultado prestado;
  // B's lend, on a thread of its own as on a computer of its own, held open
  // until A waits for it.
  std::thread mesaB([&] {
    prestado = circulacion::prestar(b.nucleo, circulacion::vistoLibre(7, 3), dia(25), "",
                                    [&](const char *paso) {
                                      if (std::string_view(paso) != "prestamo")
                                        return;
                                      prestando = true;
                                      hasta([&] { return esperando.load(); });
                                    });
  });
  ASSERT_TRUE(hasta([&] { return prestando.load(); }));
  catalogo::Borrado r;
  {
    prueba::AlEsperar espera(m.c, [&] { esperando = true; });
    r = catalogo::borrarDocumento(m.app(), cargada);
  }
  mesaB.join();
  EXPECT_TRUE(esperando) << "desk A never waited for B's lend";
  EXPECT_TRUE(prestado.hecho()) << prestado.texto.toStdString();
  EXPECT_EQ(r.estado, catalogo::Borrado::Rechazado);
  EXPECT_EQ(r.mensaje, 685);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM LIBROS WHERE NULI = 7"), 1);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 7 AND NUSO = 3"), 1);
  EXPECT_EQ(m.c.nivelTransaccion(), 0);
}

// Limit 2 loans; Pablo (3) holds 10 and Iker (5), sanctioned, holds 12.
// Desk A decides to lend 7 to one of them, desk B lends 11 to the same
// member meanwhile: A lent as well, and the member held three loans with
// nobody asked.
TEST(OtraMesa, ElLimiteDePrestamosAlcanzadoEnOtraMesaSePreguntaAntesDePrestar) {
  using R = ui::Respuesta;
  const struct Caso {
    const char *que;
    bool rapido;         // the quick desk (for Iker), or the lend window (for Pablo)
    int aviso;           // the finder's code for the lend window (AvisoPrestamo)
    bool tieneOnce;      // the member held 11 already when A decided
    bool otraPresta;     // B lends the member another document meanwhile
    QList<R> respuestas; // to the questions asked, in turn
    int pregunta;        // the loans the question after the press names (0: none asked)
    QStringList despues; // the member's loans afterwards
  } casos[] = {
      {"préstamo", false, 0, false, true, {R::Si}, 2, {"7", "10", "11"}},
      {"préstamo, No", false, 0, false, true, {R::No}, 2, {"10", "11"}},
      {"préstamo tras el aviso que nombra 2", false, 1, true, false, {}, 0, {"7", "10", "11"}},
      {"préstamo tras el aviso que nombra 2, y otro más",
       false,
       1,
       true,
       true,
       {R::Si},
       3,
       {"7", "10", "11", "12"}},
      {"préstamo rápido", true, 0, false, true, {R::Si, R::Si}, 2, {"7", "11", "12"}},
      {"préstamo rápido, No", true, 0, false, true, {R::Si, R::No}, 2, {"11", "12"}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    DosMesas m;
    m.app().ajustes.LibrosPrestan = 2;
    m.libro(10, "Luces de bohemia");
    m.libro(11, "La Regenta");
    m.libro(12, "Fortunata y Jacinta");
    const qint64 socio = k.rapido ? 5 : 3;
    m.prestamo(k.rapido ? 12 : 10, socio, dia(1), dia(16));
    if (k.tieneOnce)
      m.prestamo(11, socio, dia(1), dia(16));
    const qint64 otro = k.tieneOnce ? 12 : 11;
    auto presta = [&] {
      m.otra.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) "
                     "VALUES (?, ?, '2024-04-10', '2024-04-25', '')",
                     {socio, otro});
    };
    m.respuestas = k.respuestas;
    if (k.rapido) {
      // Iker's sanction is asked about first; B lends while it is shown.
      Rapido *r = m.rapido(7);
      ASSERT_TRUE(r);
      m.alPreguntar = presta;
      m.cuadros.vistos.clear();
      r->nSocio->setText("5");
      QTest::keyClick(r->nSocio, Qt::Key_Return);
      EXPECT_FALSE(r->nSocio->isVisible());
    } else {
      m.app().estado.AvisoPrestamo = k.aviso;
      m.app().estado.PrestamosSocio = k.tieneOnce ? 3 : 2;
      Prestar *w = m.prestar(7, socio, TipoOperacion::Prestar);
      ASSERT_TRUE(w);
      if (k.otraPresta)
        presta();
      m.cuadros.vistos.clear();
      w->BtnPrestar->click();
      m.borrarPendientes();
      EXPECT_FALSE(m.abierta<Prestar>("Prestar"));
    }
    EXPECT_EQ(m.prestados(socio), k.despues);
    EXPECT_TRUE(m.avisos().isEmpty()) << m.avisos().join('\n').toStdString();
    QStringList preguntas = m.preguntas();
    if (k.rapido) { // the sanction's, before the lend
      ASSERT_FALSE(preguntas.isEmpty());
      EXPECT_FALSE(preguntas.takeFirst().startsWith(m.msg(1224)));
    }
    if (!k.pregunta) {
      EXPECT_TRUE(preguntas.isEmpty());
      continue;
    }
    const auto s = socios::leer(m.c, socio);
    ASSERT_TRUE(s);
    const QString pregunta = k.rapido
                                 ? circulacion::preguntaRapido(m.app(), 11, *s, k.pregunta)
                                 : circulacion::textoAviso(m.app(), 1, *s, k.pregunta + 1).texto;
    EXPECT_EQ(preguntas, QStringList{m.msg(1224) + "\n" + pregunta});
    EXPECT_EQ(m.c.nivelTransaccion(), 0);
  }
}

// Two quick desks on one member: A's member step found Pablo below the
// limit and lends at once, as B's lend to him commits between the two.
TEST(OtraMesa, DosMesasRapidasNoPasanElLimiteSinPreguntar) {
  DosMesas m;
  m.app().ajustes.LibrosPrestan = 2;
  m.libro(10, "Luces de bohemia");
  m.libro(11, "La Regenta");
  m.prestamo(10, 3, dia(1), dia(16));
  const circulacion::PasoSocio p = circulacion::pasoSocio(m.app(), "3");
  ASSERT_EQ(p.que, circulacion::PasoSocio::Que::Prestar);
  m.otra.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) "
                 "VALUES (3, 11, '2024-04-10', '2024-04-25', '')");
  const Resultado r =
      circulacion::prestarRapido(m.app(), circulacion::vistoLibre(7, p.nuso, p.aceptados));
  EXPECT_EQ(r.mensaje, circulacion::kLimiteAlcanzado);
  EXPECT_EQ(r.partes, QStringList{"2"});
  EXPECT_EQ(m.prestados(3), (QStringList{"10", "11"}));
}
