// A save of the loan desk killed at every write step (after each statement,
// and at each write, sync and journal deletion of the engine's files): the
// files always check whole and hold the whole state before or after it.
#include "circulation/prestamos.h"
#include "support/mesa_prestamos.h"
#include "support/prestamo_visto.h"
#include "support/vfs_contador.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using prueba::dia;

namespace {

constexpr int kMuerto = 3;

// Every row of the loan tables and every sanction date, as one text.
QString estado(db::Conexion &c) {
  QString t;
  for (const char *sql : {"SELECT NUSO, NULI, FEPE, FEDE, CURS FROM ALUMNOS ORDER BY NULI",
                          "SELECT NULI, NUSO, CURS, FEPE, FEDE FROM ARCHPRES ORDER BY rowid",
                          "SELECT NUSO, NULI, FEDE, CURS FROM RESERVAS ORDER BY rowid",
                          "SELECT NUSO, SANC FROM SOCIOS ORDER BY NUSO"}) {
    for (const QVariantList &f : c.consulta(sql).todas()) {
      for (const QVariant &v : f)
        t += (v.isNull() ? QStringLiteral("<nulo>") : v.toString()) + '|';
      t += '\n';
    }
    t += "--\n";
  }
  return t;
}

struct Mesa : prueba::MesaPrestamos {
  QStringList copias;

  Mesa() {
    app.ajustes.MultaEnDinero = "N";
    app.ajustes.MultaDiaria = 2;
    app.ajustes.EsColegio = "S";
    socio(1, "Ana", "Pérez");
    socio(2, "Luis", "Gil", {}, dia(12));
    socio(3, "Eva", "Sanz");
    for (int i = 101; i <= 103; ++i)
      libro(i, QStringLiteral("Libro %1").arg(i));
    prestamo(102, 2, dia(1, 3), dia(1), "1º A");
    // 103 has just come back: free, and reserved twice.
    reserva(103, 3, "2º B T");
    reserva(103, 2, "3º C");
    app.CerrarBasesDatos();
    for (const char *f : {"QNT.MDB", "usuarios.mdb"}) {
      QFile::copy(app.ruta(f), app.ruta(QString(f) + ".antes"));
      copias << f;
    }
  }

  // Puts the files back as they were before any save, journals gone.
  void restaurar() {
    const QDir d(app.carpeta());
    for (const QString &f : d.entryList(QDir::Files))
      if (f.contains("-journal") || f.contains("-mj"))
        QFile::remove(d.filePath(f));
    for (const QString &f : copias) {
      QFile::remove(app.ruta(f));
      QFile::copy(app.ruta(f + ".antes"), app.ruta(f));
    }
  }
};

using Operacion = std::function<Resultado(Aplicacion &, const db::Observador &)>;

void matarEnCadaPaso(const char *nombre, const Operacion &op) {
  SCOPED_TRACE(nombre);
  Mesa m;
  m.app.AbrirBasesDatos();
  const QString antes = estado(m.c);
  ASSERT_TRUE(op(m.app, {}).hecho());
  const QString despues = estado(m.c);
  ASSERT_NE(antes, despues);
  m.app.CerrarBasesDatos();

  bool terminada = false;
  int antesVistos = 0, despuesVistos = 0;
  for (int paso = 1; !terminada; ++paso) {
    m.restaurar();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int visto = 0;
      auto contar = [&](const char *, const char *) {
        if (++visto == paso)
          ::_exit(kMuerto);
      };
      prueba::vigilarArchivos({}); // the files must be opened through the watching layer
      m.app.AbrirBasesDatos();
      prueba::vigilarArchivos(contar);
      const Resultado r = op(m.app, [&](const char *que) { contar("sentencia", que); });
      prueba::vigilarArchivos({});
      ::_exit(r.hecho() ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 1) << "paso " << paso;
    terminada = WEXITSTATUS(st) == 0;

    m.app.AbrirBasesDatos();
    EXPECT_EQ(m.c.escalar("PRAGMA main.integrity_check").toString(), "ok") << paso;
    EXPECT_EQ(m.c.escalar("PRAGMA usuarios.integrity_check").toString(), "ok") << paso;
    const QString ahora = estado(m.c);
    EXPECT_TRUE(ahora == antes || ahora == despues) << "paso " << paso << "\n"
                                                    << ahora.toStdString();
    (ahora == antes ? antesVistos : despuesVistos)++;
    if (terminada) {
      EXPECT_EQ(ahora, despues);
    }
    m.app.CerrarBasesDatos();
  }
  // Killed early the save left nothing; killed after its commit reached the
  // file, it left everything.
  EXPECT_GT(antesVistos, 1);
  EXPECT_GE(despuesVistos, 1);
}

TEST(Fiabilidad, PrestamoMatadoEnCadaPaso) {
  matarEnCadaPaso("préstamo", [](Aplicacion &app, const db::Observador &obs) {
    return circulacion::prestar(app, circulacion::vistoLibre(101, 1), dia(25), "1º A", obs);
  });
}

TEST(Fiabilidad, DevolucionConSancionMatadaEnCadaPaso) {
  matarEnCadaPaso("devolución", [](Aplicacion &app, const db::Observador &obs) {
    return circulacion::devolver(app, prueba::prestamoVisto(app.conexion(), 102), obs);
  });
}

TEST(Fiabilidad, PrestamoAQuienReservoMatadoEnCadaPaso) {
  matarEnCadaPaso("préstamo reservado", [](Aplicacion &app, const db::Observador &obs) {
    return circulacion::prestarReservado(app, circulacion::vistoLibre(103, 3), "2º B T", obs);
  });
}

} // namespace
