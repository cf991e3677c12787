// A lock another desk holds: the program waits for it as long as it did, but
// never frozen. Past a moment it says so in the interface language, its
// windows go on painting, nothing else can be started meanwhile, the user can
// stop waiting (the work then ends as a file in use, nothing half-written),
// and when the other desk lets go the work goes on by itself.
#include "app/textos_error.h"
#include "circulation/prestamos.h"
#include "members/ficha.h"
#include "platform/ui/espera_puesto.h"
#include "support/capturas.h"
#include "support/mesa_prestamos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using prueba::dia;

namespace {

// Another process on the same program folder: once told (tomar), it opens a
// transaction on QNT.MDB and keeps it until soltar(). Escribe holds it
// exclusively with the contents of document 101 written, not yet committed
// (a table the child can write without the program's collation): nothing of this desk
// can read or write. Lee holds a read of LIBROS: this desk writes, and its
// commit waits. It is made while this process has the file closed: a child
// must not inherit the engine's state of a file its parent has open.
enum class Cerrojo { Escribe, Lee };

class OtroPuesto {
public:
  OtroPuesto(const QString &ruta, const QByteArray &clave, Cerrojo cerrojo) {
    // Made before the fork: the child only talks to the engine.
    const QByteArray archivo = QFile::encodeName(ruta), k = "x'" + clave + "'";
    const char *sql = cerrojo == Cerrojo::Escribe
                          ? "BEGIN EXCLUSIVE; "
                            "INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (101, 'Otro puesto')"
                          : "BEGIN; SELECT count(*) FROM LIBROS";
    int listo[2], orden[2];
    if (::pipe(listo) != 0 || ::pipe(orden) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(listo[0]);
      ::close(orden[1]);
      // Each order waited for no longer than a minute.
      auto esperar = [&] {
        pollfd p{orden[0], POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, 60000) > 0)
          (void)!::read(orden[0], &c, 1);
      };
      esperar();
      sqlite3 *db = nullptr;
      sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_key(db, k.constData(), int(k.size()));
      sqlite3_busy_timeout(db, 10000);
      const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      const char c = rc == SQLITE_OK ? 's' : 'n';
      (void)!::write(listo[1], &c, 1);
      esperar();
      const int rc2 = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close_v2(db);
      ::_exit(rc == SQLITE_OK && rc2 == SQLITE_OK ? 0 : 1);
    }
    ::close(listo[1]);
    ::close(orden[0]);
    orden_ = orden[1];
    listo_ = listo[0];
  }
  ~OtroPuesto() {
    soltar();
    if (listo_ >= 0)
      ::close(listo_);
    if (pid_ > 0)
      ::waitpid(pid_, nullptr, 0);
  }
  // Takes the lock; true once it holds it.
  bool tomar() {
    char c = 0;
    if (orden_ < 0 || ::write(orden_, "t", 1) != 1 || ::read(listo_, &c, 1) != 1)
      return false;
    return c == 's';
  }
  // Whether it still holds the lock: it lets go only when told.
  bool sigue() const { return pid_ > 0 && orden_ >= 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  void soltar() {
    if (orden_ >= 0) {
      (void)!::write(orden_, "x", 1);
      ::close(orden_);
      orden_ = -1;
    }
  }

private:
  pid_t pid_ = -1;
  int orden_ = -1, listo_ = -1;
};

// A window of the program that counts its paints.
class Pintada : public QWidget {
public:
  int pintadas = 0;

protected:
  void paintEvent(QPaintEvent *) override { ++pintadas; }
};

// A click or a key as the window system gives it: what a modal box blocks.
void clic(QWidget *w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                    w->mapTo(w->window(), w->rect().center()));
}
void tecla(QWidget *ventana, Qt::Key k) {
  QTest::keyClick(ventana->windowHandle(), k);
}

QWidget *cajaDeEspera() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(ui::EsperaPuesto::kNombre) && w->isVisible())
      return w;
  return nullptr;
}

// How the user stops waiting: the box's button, Esc, or Enter (the button is
// the box's default).
enum class Parar { No, Boton, Esc, Intro };

// What the test saw while the work waited.
struct Visto {
  QString texto;          // the box's text
  int pintadas = -1;      // paints of the other window after it was asked to repaint
  int clics = 0;          // clicks on the other window that reached it
  bool clicLlega = false; // the same click reaches it once the wait is over
  bool sosteniaAlParar = false;
  bool entero = false; // the text and the button shown whole, on the screen
};

// Runs `trabajo` while `otro` holds the lock; once the wait box is up, saves
// a picture of it, asks another window to repaint, clicks it, and then has
// the other desk let go, after stopping the wait as `parar` says.
Visto esperarCon(OtroPuesto &otro, Parar parar, const QString &captura,
                 const std::function<void()> &trabajo) {
  Visto v;
  Pintada ventana;
  ventana.resize(200, 100);
  QPushButton otraOrden(QStringLiteral("Guardar"), &ventana);
  otraOrden.resize(100, 30);
  QObject::connect(&otraOrden, &QPushButton::clicked, [&] { ++v.clics; });
  ventana.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  QApplication::processEvents();

  int fase = 0;
  QTimer vigia;
  vigia.setInterval(20);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget *caja = cajaDeEspera();
    if (!caja)
      return;
    auto *boton = caja->findChild<QPushButton *>(QStringLiteral("DejarDeEsperar"));
    if (fase == 0) {
      auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("Texto"));
      v.texto = etiqueta->text();
      v.entero = etiqueta->height() >= etiqueta->heightForWidth(etiqueta->width()) &&
                 boton->width() >= boton->sizeHint().width() &&
                 caja->screen()->availableGeometry().contains(caja->frameGeometry());
      caja->grab().save(prueba::captura(captura));
      ventana.pintadas = 0;
      ventana.update();
      clic(&otraOrden);
      fase = 1;
    } else if (fase == 1) {
      v.pintadas = ventana.pintadas;
      fase = 2;
      v.sosteniaAlParar = otro.sigue();
      switch (parar) {
      case Parar::No:
        break;
      case Parar::Boton:
        clic(boton);
        break;
      case Parar::Esc:
        tecla(caja, Qt::Key_Escape);
        break;
      case Parar::Intro:
        tecla(caja, Qt::Key_Return);
        break;
      }
      otro.soltar();
    }
  });
  vigia.start();
  trabajo();
  vigia.stop();
  const int esperando = v.clics;
  clic(&otraOrden);
  v.clicLlega = v.clics == esperando + 1;
  v.clics = esperando;
  return v;
}

struct Mesa : prueba::MesaPrestamos {
  Mesa() {
    socio(1, QStringLiteral("Ana"), QStringLiteral("Pérez"));
    libro(101, QStringLiteral("Marianela"));
    // Longer than any wait here: only the user or the other desk ends it.
    c.fijarEspera(60000);
  }
  // What the other desk wrote.
  int delOtro() { return cuenta("SELECT count(*) FROM CONTENIDO WHERE NULI = 101"); }
  // What any of the works below writes of its own.
  int suyo() {
    return cuenta("SELECT count(*) FROM ALUMNOS") + cuenta("SELECT count(*) FROM SOCIOS") - 1;
  }
};

QString fallo(Mesa &m, const std::function<void()> &f) {
  try {
    f();
  } catch (const std::exception &e) {
    return textos_error::motor(m.app, e);
  }
  return QString();
}

} // namespace

// The lock of another desk kept the event loop blocked for the whole wait:
// nothing repainted, nothing could be stopped. A save or a loan whose rows are
// written waits at its commit for a desk that reads; a compaction and the
// opening of the files wait for a desk that writes.
TEST(OtroPuesto, LaEsperaSeVeSePuedeDejarYSigueSolaAlSoltarse) {
  struct Caso {
    const char *que;
    int idioma;
    Cerrojo cerrojo;
    Parar parar; // how this case's stopped run is stopped
    // Runs the work; returns the text of its failure, empty when done.
    std::function<QString(Mesa &)> trabajo;
    // What the work leaves written when done.
    std::function<bool(Mesa &)> hecho;
  };
  const Caso casos[] = {
      {"préstamo", 1, Cerrojo::Lee, Parar::Boton,
       [](Mesa &m) {
         return circulacion::prestar(m.app, circulacion::vistoLibre(101, 1), dia(25), "").texto;
       },
       [](Mesa &m) { return m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NULI = 101") == 1; }},
      {"guardar socio", 2, Cerrojo::Lee, Parar::Intro,
       [](Mesa &m) {
         socios::Ficha f;
         f.NUSO = QStringLiteral("2");
         f.NOMB = QStringLiteral("Joan");
         f.APEL = QStringLiteral("Puig");
         f.ALTA = QStringLiteral("10/4/2024");
         f.BAJA = QStringLiteral("30/6/2024");
         f.NCTO = QStringLiteral("1/1/2012");
         return socios::guardar(m.app, socios::Modo::Intro, f).resultado.texto;
       },
       [](Mesa &m) { return m.cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 2") == 1; }},
      {"compactación", 3, Cerrojo::Escribe, Parar::Esc,
       [](Mesa &m) { return fallo(m, [&] { m.app.CompactarBiblioteca(); }); },
       [](Mesa &m) { return m.app.basesAbiertas(); }},
      {"apertura", 1, Cerrojo::Escribe, Parar::Boton,
       [](Mesa &m) {
         m.app.CerrarBasesDatos();
         return fallo(m, [&] { m.app.AbrirBasesDatos(); });
       },
       [](Mesa &m) { return m.app.basesAbiertas(); }},
  };
  const char *idiomas[] = {"", "es", "ca", "gl"};
  for (const Caso &k : casos) {
    for (Parar parar : {k.parar, Parar::No}) {
      SCOPED_TRACE(::testing::Message() << k.que << (parar != Parar::No ? " parada" : " soltada"));
      Mesa m;
      m.app.ajustes.IdiomaInterfaz = k.idioma;
      const int delOtro = m.delOtro() + (k.cerrojo == Cerrojo::Escribe ? 1 : 0);
      m.app.CerrarBasesDatos();
      OtroPuesto otro(m.app.ruta("QNT.MDB"), m.app.instalacion.claves.principal, k.cerrojo);
      m.app.AbrirBasesDatos();
      ASSERT_TRUE(otro.tomar());

      QString texto;
      const Visto v =
          esperarCon(otro, parar, QStringLiteral("EsperaPuesto_%1.png").arg(idiomas[k.idioma]),
                     [&] { texto = k.trabajo(m); });

      EXPECT_EQ(v.texto, m.app.TextoParte(1154, 0));
      EXPECT_TRUE(v.entero) << "the box shows its text and button whole";
      EXPECT_GT(v.pintadas, 0) << "the windows paint while it waits";
      EXPECT_EQ(v.clics, 0) << "nothing else starts while it waits";
      EXPECT_TRUE(v.clicLlega);
      EXPECT_TRUE(v.sosteniaAlParar) << "it waited because the other desk held the lock";
      QApplication::processEvents();
      EXPECT_EQ(cajaDeEspera(), nullptr);
      if (!m.app.basesAbiertas())
        m.app.AbrirBasesDatos();
      EXPECT_EQ(m.c.nivelTransaccion(), 0);
      // The other desk's work is whole.
      EXPECT_EQ(m.delOtro(), delOtro);
      if (parar != Parar::No) {
        // Said as a file in use, in the interface language, and nothing of
        // its own was written.
        EXPECT_TRUE(texto.endsWith(m.app.TextoMensaje(1053))) << texto.toStdString();
        EXPECT_EQ(m.suyo(), 0);
      } else {
        EXPECT_TRUE(texto.isEmpty()) << texto.toStdString();
        EXPECT_TRUE(k.hecho(m));
      }
    }
  }
}

// Stopping the wait of a compaction or a repair: the cursors opened again
// after it read the file, met the same lock and showed the wait a second
// time, until the other desk let go. The user is now asked once and told
// once, the work ends while the other desk still holds the file, and the
// cursors open at their first use once it is free.
TEST(OtroPuesto, QuienDejaDeEsperarNoEsperaOtraVez) {
  const std::pair<const char *, std::function<void(Nucleo &)>> casos[] = {
      {"compactación", [](Nucleo &a) { a.CompactarBiblioteca(); }},
      {"reparación", [](Nucleo &a) { a.RepararBiblioteca(); }},
  };
  for (const auto &[que, trabajo] : casos) {
    SCOPED_TRACE(que);
    Mesa m;
    const int delOtro = m.delOtro() + 1;
    m.app.CerrarBasesDatos();
    OtroPuesto otro(m.app.ruta("QNT.MDB"), m.app.instalacion.claves.principal, Cerrojo::Escribe);
    m.app.AbrirBasesDatos();
    ASSERT_TRUE(otro.tomar());

    // Counts the boxes shown and stops the first; the other desk lets go
    // well after a second one would have been shown.
    int cajas = 0;
    QPointer<QWidget> ultima;
    QElapsedTimer desdeParada;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (QWidget *caja = cajaDeEspera(); caja && caja != ultima) {
        ++cajas;
        ultima = caja;
        if (!desdeParada.isValid()) {
          desdeParada.start();
          tecla(caja, Qt::Key_Escape);
        }
      }
      if (desdeParada.isValid() && desdeParada.elapsed() > 3 * db::Conexion::kAvisoMs)
        otro.soltar();
    });
    vigia.start();
    const QString texto = fallo(m, [&] { trabajo(m.app); });
    const bool sostenido = otro.sigue();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !otro.sigue(); }, 30000));
    vigia.stop();

    EXPECT_EQ(cajas, 1) << "asked once";
    EXPECT_TRUE(sostenido) << "it ended when the user said, not when the lock went";
    EXPECT_TRUE(texto.endsWith(m.app.TextoMensaje(1053))) << texto.toStdString();
    // Usable again, with nothing of either desk lost.
    ASSERT_TRUE(m.app.basesAbiertas());
    db::Tabla &libros = m.app.tablas().LIBROS;
    libros.MoveFirst();
    EXPECT_EQ(libros.campo("NULI").toInt(), 101);
    EXPECT_EQ(m.delOtro(), delOtro);
    EXPECT_FALSE(QFile::exists(m.app.ruta("QNT.MDN")));
    EXPECT_EQ(cajaDeEspera(), nullptr);
  }
}
