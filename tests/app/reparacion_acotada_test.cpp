// What a repair may write beside a library: its copies are as long as the
// file itself and what it can prove was the file's, never as long as a
// number a damaged page holds. Each repair runs in a child process whose
// files cannot grow past a limit, so that one that would write without end
// fails there instead of filling the disk.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "support/app_temporal.h"
#include "support/biblioteca_usada.h"
#include "support/carpeta_temporal.h"
#include "support/disco_pequeno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A school's library after a while, made once: loans open and returned,
// reservations, a long note, the roots kept beside the file.
struct Biblioteca {
  prueba::CarpetaTemporal carpeta;
  db::Claves claves;
  QString principal() const { return carpeta.archivo("QNT.MDB"); }
  QString usuarios() const { return carpeta.archivo("usuarios.mdb"); }
};

std::unique_ptr<Biblioteca> hacerBiblioteca() {
  auto b = std::make_unique<Biblioteca>();
  prueba::AppTemporal modelo;
  db::Conexion &c = modelo->conexion();
  prueba::usar(modelo.app());
  c.Execute("UPDATE LIBROS SET NOTA = ? WHERE rowid = (SELECT min(rowid) FROM LIBROS)",
            {QStringLiteral("Reseña del préstamo entre centros, ").repeated(75)});
  b->claves = modelo->instalacion.claves;
  // As every start keeps them.
  db::guardarRaices(c, QStringLiteral("main"), modelo->ruta("QNT.MDB"), b->claves.principal);
  modelo->CerrarBasesDatos();
  c.cerrar();
  for (const char *a : {"QNT.MDB", "usuarios.mdb"}) {
    EXPECT_TRUE(QFile::copy(modelo->ruta(a), b->carpeta.archivo(a)));
    QFile::copy(db::archivoDeRaices(modelo->ruta(a)), db::archivoDeRaices(b->carpeta.archivo(a)));
  }
  b->claves.salPrincipal = db::salDe(b->principal());
  b->claves.salUsuarios = db::salDe(b->usuarios());
  return b;
}

const Biblioteca &biblioteca() {
  static const std::unique_ptr<Biblioteca> b = hacerBiblioteca();
  return *b;
}

enum class Dano { Cero, Bit };

void danarPrimera(const QString &ruta, Dano dano) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  if (dano == Dano::Cero) {
    f.write(QByteArray(1024, '\0'));
    return;
  }
  char c = 0;
  f.seek(500);
  ASSERT_TRUE(f.getChar(&c));
  f.seek(500);
  ASSERT_TRUE(f.putChar(char(c ^ 0x08)));
}

// How the child's repair ended.
enum Fin { Reparada = 0, SinReparar = 10, Fallo = 11 };

// The repair of the library in `carpeta` as the start makes it, in a child
// process whose files cannot grow past `limite` bytes (a write past it fails
// there, as on a full disk). Returns how the child ended, or the signal that
// stopped it plus 100.
int repararAcotada(const QString &carpeta, const db::Claves &claves, qint64 limite) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit l{rlim_t(limite), rlim_t(limite)};
    ::setrlimit(RLIMIT_FSIZE, &l);
    int fin = Fallo;
    try {
      db::Conexion c;
      const db::Reparacion r = db::repararArchivo(
          c, QDir(carpeta).filePath("QNT.MDB"), QDir(carpeta).filePath("usuarios.mdb"), claves,
          [](db::Conexion &c) { return datos::esquemaConocido(c); }, datos::versionActual());
      fin = r.reconstruida ? Reparada : SinReparar;
      c.cerrar();
    } catch (...) {
    }
    ::_exit(fin);
  }
  int estado = 0;
  if (hijo < 0 || ::waitpid(hijo, &estado, 0) != hijo)
    return -1;
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 100 + WTERMSIG(estado);
}

} // namespace

// A used library whose first page was zeroed, or had a bit flipped, and that
// was cut short near its end: the stand-in's count was taken from a page
// number the engine's check printed about a page past the cut, which held the
// repair's own definitions (218,103,808), and its mould grew by a gigabyte
// every half minute until the disk was full. Cut at every page of its last
// quarter and through one, with the roots kept beside it and without them:
// the repair rebuilds the file, writes no file longer than the library was
// and the definitions the engine writes (a quarter more), and leaves no work
// file.
TEST(RepararAcotada, UnaPrimeraPaginaDanadaEnUnArchivoCortadoNoEscribeSinFin) {
  const Biblioteca &b = biblioteca();
  const qint64 total = QFileInfo(b.principal()).size();
  const qint64 limite = total * 5 / 4;
  ASSERT_EQ(total % 1024, 0);
  QList<qint64> cortes;
  for (qint64 p = total / 1024 * 3 / 4; p < total / 1024; ++p)
    cortes << p * 1024;
  cortes << total - 1024 + 300;
  ASSERT_TRUE(QFile::exists(db::archivoDeRaices(b.principal())));
  for (const qint64 bytes : std::as_const(cortes))
    for (const Dano dano : {Dano::Cero, Dano::Bit})
      for (const bool raices : {true, false}) {
        SCOPED_TRACE(QStringLiteral("cortado a %1 de %2 bytes, primera página %3, %4")
                         .arg(bytes)
                         .arg(total)
                         .arg(dano == Dano::Cero ? "a cero" : "con un bit",
                              raices ? "con sus raíces" : "sin raíces")
                         .toStdString());
        prueba::CarpetaTemporal d;
        for (const char *a : {"QNT.MDB", "usuarios.mdb"})
          ASSERT_TRUE(QFile::copy(QDir(b.carpeta.ruta()).filePath(a), d.archivo(a)));
        if (raices) {
          ASSERT_TRUE(QFile::copy(db::archivoDeRaices(b.principal()),
                                  db::archivoDeRaices(d.archivo("QNT.MDB"))));
        }
        ASSERT_NO_FATAL_FAILURE(danarPrimera(d.archivo("QNT.MDB"), dano));
        ASSERT_TRUE(QFile::resize(d.archivo("QNT.MDB"), bytes));
        const QStringList antes = QDir(d.ruta()).entryList(QDir::Files);
        EXPECT_EQ(repararAcotada(d.ruta(), b.claves, limite), Reparada);
        for (const QFileInfo &f : QDir(d.ruta()).entryInfoList(QDir::Files)) {
          EXPECT_LE(f.size(), limite) << f.fileName().toStdString();
          // The damaged copy kept, the repair's record, which the start
          // removes once it has said the report, and the rebuilt file's roots,
          // beside the library's own.
          EXPECT_TRUE(antes.contains(f.fileName()) || f.fileName().startsWith("QNT.MDB.danada-") ||
                      f.fileName() == db::registroDeReparacion("QNT.MDB") ||
                      f.fileName() == db::archivoDeRaices("QNT.MDB"))
              << "archivo de trabajo: " << f.fileName().toStdString();
        }
      }
}

// A repair wrote its copies until the disk was full, and only then gave up.
// On a disk that holds the library but not the repair's copies, damaged so
// that each way into the repair is taken (its first page, from the start; a
// leaf, from the start and from the menu): the repair says so before it
// writes anything, and the library is left as it was, every file of it byte
// for byte and no other beside it but the mark that it is damaged. With room,
// the same repairs are made.
TEST(RepararAcotada, SinSitioParaSusCopiasNoCambiaNada) {
  const Biblioteca &b = biblioteca();
  enum class Entrada { AlEmpezar, DesdeElMenu };
  const struct Caso {
    const char *nombre;
    int pagina;   // the page given a flipped bit
    qint64 corte; // the file cut to so many pages, or not cut
    Entrada entrada;
    qint64 sitio = 16 << 20; // the room beside the library where it has room
  } casos[] = {
      {"la primera página, cortado, al empezar", 1, 120, Entrada::AlEmpezar},
      // Its copies hold the 40 pages it kept: counted as long as the file
      // was, a repair that fits was refused.
      {"la primera página, cortado a un quinto, al empezar", 1, 40, Entrada::AlEmpezar, 1300 << 10},
      {"una hoja, al empezar", 60, 0, Entrada::AlEmpezar},
      {"una hoja, desde el menú", 60, 0, Entrada::DesdeElMenu},
  };
  for (const Caso &k : casos)
    for (const bool sitio : {false, true}) {
      SCOPED_TRACE(std::string(k.nombre) + (sitio ? ", con sitio" : ", sin sitio"));
      qint64 ocupado = 0;
      for (const char *a : {"QNT.MDB", "usuarios.mdb"})
        ocupado += QFileInfo(QDir(b.carpeta.ruta()).filePath(a)).size() +
                   QFileInfo(db::archivoDeRaices(QDir(b.carpeta.ruta()).filePath(a))).size();
      prueba::DiscoPequeno disco(ocupado + (sitio ? k.sitio : 256 << 10));
      if (!disco.montado())
        GTEST_SKIP() << "sin permiso para montar un disco pequeño";
      for (const char *a : {"QNT.MDB", "usuarios.mdb"}) {
        ASSERT_TRUE(QFile::copy(QDir(b.carpeta.ruta()).filePath(a), disco.archivo(a)));
        QFile::copy(db::archivoDeRaices(QDir(b.carpeta.ruta()).filePath(a)),
                    db::archivoDeRaices(disco.archivo(a)));
      }
      const QString pr = disco.archivo("QNT.MDB"), us = disco.archivo("usuarios.mdb");
      {
        QFile f(pr);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        char c = 0;
        f.seek(qint64(k.pagina - 1) * 1024 + 500);
        ASSERT_TRUE(f.getChar(&c));
        f.seek(qint64(k.pagina - 1) * 1024 + 500);
        ASSERT_TRUE(f.putChar(char(c ^ 0x08)));
      }
      if (k.corte > 0) {
        ASSERT_TRUE(QFile::resize(pr, k.corte * 1024));
      }
      QHash<QString, QByteArray> antes;
      for (const QFileInfo &f : QDir(disco.ruta()).entryInfoList(QDir::Files)) {
        QFile a(f.filePath());
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        antes.insert(f.fileName(), a.readAll());
      }
      db::Conexion c;
      std::optional<db::ErrorMantenimiento::Motivo> motivo;
      db::Reparacion r;
      try {
        if (k.entrada == Entrada::AlEmpezar) {
          r = db::repararArchivo(
              c, pr, us, b.claves, [](db::Conexion &c) { return datos::esquemaConocido(c); },
              datos::versionActual());
        } else {
          c.abrir(pr, b.claves.principal, us, b.claves.usuarios);
          r = db::reparar(c, b.claves, {}, {}, datos::esquemaConocido(c));
        }
      } catch (const db::ErrorMantenimiento &e) {
        motivo = e.motivo();
      }
      c.cerrar();
      if (sitio) {
        EXPECT_FALSE(motivo);
        EXPECT_TRUE(r.reconstruida);
        continue;
      }
      EXPECT_EQ(motivo, db::ErrorMantenimiento::SinSitio);
      // The file is still marked damaged, for the next start to offer its
      // repair again.
      QStringList quedan = QDir(disco.ruta()).entryList(QDir::Files);
      quedan.removeOne(QFileInfo(db::marcaDeDano(pr)).fileName());
      quedan.sort();
      QStringList estaban = antes.keys();
      estaban.sort();
      EXPECT_EQ(quedan.join(' ').toStdString(), estaban.join(' ').toStdString());
      for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        QFile a(disco.archivo(it.key()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == it.value()) << it.key().toStdString() << " ha cambiado";
      }
    }
}
