#include "db_prueba.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/paginas.h"
#include "support/pagina_danada.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using prueba::estropearPagina;

namespace {

constexpr int kFilas = 3000;

void llenar(db::Conexion &c) {
  c.Execute("CREATE TABLE LIBROS (NULI INTEGER, TITU TEXT COLLATE IDIOMA)");
  c.Execute("CREATE UNIQUE INDEX Registro ON LIBROS (NULI)");
  // An index on the program's own function: compaction and repair rebuild it.
  c.Execute("CREATE INDEX TitulosPlegados ON LIBROS (plegado(TITU))");
  c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  c.Execute("INSERT INTO usuarios.USUARIOS VALUES ('Administrador')");
  c.BeginTrans();
  for (int i = 1; i <= kFilas; ++i)
    c.Execute("INSERT INTO LIBROS VALUES (?, ?)",
              {i, QStringLiteral("Título %1 ").arg(i).repeated(4)});
  c.CommitTrans();
  c.Execute("DELETE FROM LIBROS WHERE NULI % 2 = 0"); // leaves free pages to compact
  c.Execute("PRAGMA user_version = 7");
}

QByteArray contenido(const QString &ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// `b` closed, its files replaced by copies of `modelo`'s, with its keys.
void copiarCerrada(const prueba::BaseTemporal &modelo, prueba::BaseTemporal &b) {
  b.c.cerrar();
  b.kp = modelo.kp;
  b.ku = modelo.ku;
  QFile::remove(b.principal());
  QFile::remove(b.usuarios());
  ASSERT_TRUE(QFile::copy(modelo.principal(), b.principal()));
  ASSERT_TRUE(QFile::copy(modelo.usuarios(), b.usuarios()));
}

// `b` a copy of `modelo` whose page `p` is damaged, opened for repair as the
// start does, and `r` its repair.
void repararDanada(const prueba::BaseTemporal &modelo, prueba::BaseTemporal &b, int p,
                   db::Reparacion &r) {
  ASSERT_NO_FATAL_FAILURE(copiarCerrada(modelo, b));
  estropearPagina(b.principal(), p);
  b.c.abrir(b.principal(), b.kp, b.usuarios(), b.ku, db::Conexion::Apertura::ParaReparar);
  ASSERT_NO_THROW(r = db::reparar(b.c, {b.kp, b.ku}));
}

int paginas(const QString &ruta) {
  return int(QFileInfo(ruta).size() / 1024);
}

// Each page of `modelo`'s main file past the first damaged in turn, on a copy
// that is then repaired; `comprobar` sees each copy the repair rebuilt.
void cadaPaginaReconstruida(
    const prueba::BaseTemporal &modelo,
    const std::function<void(prueba::BaseTemporal &, const db::Reparacion &)> &comprobar) {
  for (int p = 2; p <= paginas(modelo.principal()); ++p) {
    SCOPED_TRACE(p);
    prueba::BaseTemporal b;
    db::Reparacion r;
    ASSERT_NO_FATAL_FAILURE(repararDanada(modelo, b, p, r));
    if (r.reconstruida)
      comprobar(b, r);
  }
}

void comprobarIntacta(prueba::BaseTemporal &b) {
  b.abrir();
  EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), kFilas / 2);
  EXPECT_EQ(b.c.escalar("SELECT sum(NULI) FROM LIBROS").toLongLong(),
            qint64(kFilas / 2) * (kFilas / 2));
  EXPECT_EQ(b.c.escalar("SELECT Usuario FROM usuarios.USUARIOS").toString(), "Administrador");
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS WHERE plegado(TITU) >= 'titulo 1' AND "
                        "plegado(TITU) < 'titulo 2'")
                .toInt(),
            556) // odd numbers 1, 11-19, 101-199, 1001-1999
      << "the folded index answers after the operation";
}

} // namespace

TEST(Compactar, DejaElMismoNombreClaveYDatosYSinTemporal) {
  prueba::BaseTemporal b;
  llenar(b.c);
  const qint64 antes = QFileInfo(b.principal()).size();
  db::compactar(b.c, {b.kp, b.ku});
  EXPECT_TRUE(b.c.abierta());
  EXPECT_LT(QFileInfo(b.principal()).size(), antes);
  EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
  EXPECT_TRUE(db::nombreTemporal(b.principal()).endsWith("QNT.MDN"));
  EXPECT_EQ(b.c.escalar("PRAGMA user_version").toInt(), 7);
  // The index and its collation came along.
  EXPECT_THROW(b.c.Execute("INSERT INTO LIBROS VALUES (1, 'x')"), db::Error);
  b.c.cerrar();
  comprobarIntacta(b);
}

// A connection with a table of its own that hides one of the file's (a
// desk's report work table), holding rows: compaction and the check of a
// sound file copy and count the file's table alone, and the connection has
// its own table again afterwards.
TEST(Compactar, LasTablasPropiasDeLaConexionNoEntranEnElArchivo) {
  const QList<std::pair<const char *, std::function<void(prueba::BaseTemporal &)>>> casos = {
      {"compactar",
       [](prueba::BaseTemporal &b) {
         db::compactar(b.c, {b.kp, b.ku});
       }},
      {"reparar una base sana",
       [](prueba::BaseTemporal &b) {
         EXPECT_FALSE(db::reparar(b.c, {b.kp, b.ku}).reconstruida);
       }},
  };
  for (const auto &[nombre, operar] : casos) {
    SCOPED_TRACE(nombre);
    prueba::BaseTemporal b;
    llenar(b.c);
    b.c.Execute("CREATE TABLE TRABAJO (N INTEGER)");
    b.c.Execute("INSERT INTO TRABAJO VALUES (1), (2)");
    b.c.fijarPropias({"CREATE TEMP TABLE TRABAJO (N INTEGER)"});
    b.abrir();
    b.c.Execute("INSERT INTO TRABAJO VALUES (7)");
    const QString tablas = "SELECT group_concat(name) FROM (SELECT name FROM %1 "
                           "WHERE type = 'table' ORDER BY name)";
    const QString archivo = b.c.escalar(tablas.arg("main.sqlite_master")).toString();
    operar(b);
    EXPECT_EQ(b.c.escalar(tablas.arg("main.sqlite_master")).toString(), archivo);
    EXPECT_EQ(b.c.escalar("SELECT group_concat(N) FROM main.TRABAJO").toString(), "1,2");
    EXPECT_EQ(b.c.escalar(tablas.arg("sqlite_temp_master")).toString(), "TRABAJO");
    b.c.cerrar();
    comprobarIntacta(b);
  }
}

TEST(Compactar, UnFalloDejaElOriginalYReabre) {
  prueba::BaseTemporal b;
  llenar(b.c);
  // A directory where the copy should go makes the export fail.
  QDir().mkpath(db::nombreTemporal(b.principal()) + "/x");
  QFile::remove(db::nombreTemporal(b.principal()) + "-journal");
  EXPECT_THROW(db::compactar(b.c, {b.kp, b.ku}), db::Error);
  EXPECT_TRUE(b.c.abierta());
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS").toInt(), kFilas / 2);
  b.c.cerrar();
  comprobarIntacta(b);
}

// A copy that does not read back as it was written never takes the file's
// place: a page spoilt, the file cut short, its last page gone.
TEST(Compactar, UnaCopiaMalEscritaNoSustituyeAlOriginal) {
  const std::vector<std::pair<const char *, std::function<void(const QString &)>>> danos{
      {"una página", [](const QString &r) { estropearPagina(r, paginas(r) / 2); }},
      {"la mitad", [](const QString &r) { QFile::resize(r, QFileInfo(r).size() / 2); }},
      {"la última", [](const QString &r) { QFile::resize(r, QFileInfo(r).size() - 1024); }},
  };
  for (const auto &[nombre, danar] : danos) {
    SCOPED_TRACE(nombre);
    prueba::BaseTemporal b;
    llenar(b.c);
    const QByteArray antes = contenido(b.principal());
    EXPECT_THROW(db::compactar(b.c, {b.kp, b.ku},
                               [&](const char *p) {
                                 if (std::string(p) == "comprobando")
                                   danar(db::nombreTemporal(b.principal()));
                               }),
                 db::ErrorMantenimiento);
    EXPECT_TRUE(b.c.abierta());
    EXPECT_FALSE(QFile::exists(db::nombreTemporal(b.principal())));
    b.c.cerrar();
    EXPECT_EQ(contenido(b.principal()), antes);
    comprobarIntacta(b);
  }
}

// The process killed at each step: the main file always opens with every row.
TEST(Compactar, MatarElProcesoEnCualquierPasoNoPierdeDatos) {
  for (const char *punto : {"inicio", "exportando", "comprobando", "sustituyendo", "reabriendo"}) {
    prueba::BaseTemporal b;
    llenar(b.c);
    b.c.cerrar();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      db::Conexion c;
      c.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
      db::compactar(c, {b.kp, b.ku}, [&](const char *p) {
        if (std::string(p) == punto)
          ::_exit(3);
      });
      ::_exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 3) << punto;
    SCOPED_TRACE(punto);
    comprobarIntacta(b);
    // And the next compaction works over whatever was left behind.
    db::compactar(b.c, {b.kp, b.ku});
    b.c.cerrar();
    comprobarIntacta(b);
  }
}

TEST(Reparar, BaseSanaSoloSeComprueba) {
  prueba::BaseTemporal b;
  llenar(b.c);
  db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  EXPECT_TRUE(r.problemas.isEmpty());
  EXPECT_FALSE(r.reconstruida);
  EXPECT_TRUE(b.c.abierta());
}

TEST(Reparar, ArchivoDanadoSeReconstruyeYGuardaElViejo) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.cerrar();
  {
    // Spoil one page in the middle of the file.
    QFile f(b.principal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write(QByteArray(1024, '\x5a'));
  }
  b.abrir();
  db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  EXPECT_FALSE(r.problemas.isEmpty());
  EXPECT_TRUE(r.reconstruida);
  EXPECT_TRUE(QFile::exists(r.archivoDanado));
  EXPECT_TRUE(b.c.abierta());
  EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
  const int quedan = b.c.escalar("SELECT count(*) FROM LIBROS").toInt();
  EXPECT_GT(quedan, 0);
  EXPECT_LE(quedan, kFilas / 2);
  EXPECT_EQ(b.c.escalar("SELECT Usuario FROM usuarios.USUARIOS").toString(), "Administrador");
}

// The rebuild skipped sqlite_sequence, so the next automatic number after a
// repair was one already given to a row since deleted.
TEST(Reparar, ElNumeroAutomaticoSigueDondeEstabaTrasReconstruir) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.Execute("CREATE TABLE CURSOS (NUCU INTEGER PRIMARY KEY AUTOINCREMENT, CURS TEXT)");
  for (int i = 1; i <= 5; ++i)
    b.c.Execute("INSERT INTO CURSOS (CURS) VALUES (?)", {QStringLiteral("curso %1").arg(i)});
  b.c.Execute("DELETE FROM CURSOS WHERE NUCU >= 4");
  b.c.cerrar();
  estropearPagina(b.principal(), paginas(b.principal()) / 2);
  b.abrir();
  const db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  ASSERT_TRUE(r.reconstruida);
  b.c.Execute("INSERT INTO CURSOS (CURS) VALUES ('nuevo')");
  EXPECT_EQ(b.c.escalar("SELECT NUCU FROM CURSOS WHERE CURS = 'nuevo'").toInt(), 6);
}

// Every single damaged page of a small library: the damage is found (the
// check failing on it included), the file rebuilt, and the rows lost are
// exactly those the file no longer gives.
TEST(Reparar, CadaPaginaDanadaSeReconstruyeYCuentaLasFilasPerdidas) {
  prueba::BaseTemporal modelo;
  modelo.c.Execute("CREATE TABLE LIBROS (NULI INTEGER, TITU TEXT COLLATE IDIOMA)");
  modelo.c.Execute("CREATE UNIQUE INDEX Registro ON LIBROS (NULI)");
  modelo.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  modelo.c.Execute("INSERT INTO usuarios.USUARIOS VALUES ('Administrador')");
  modelo.c.BeginTrans();
  for (int i = 1; i <= 400; ++i)
    modelo.c.Execute("INSERT INTO LIBROS VALUES (?, ?)",
                     {i, QStringLiteral("Título %1 ").arg(i).repeated(3)});
  modelo.c.CommitTrans();
  modelo.c.cerrar();
  const QByteArray sano = contenido(modelo.principal());
  int reconstruidas = 0;
  for (int p = 2; p <= paginas(modelo.principal()); ++p) {
    SCOPED_TRACE(p);
    prueba::BaseTemporal b;
    copiarCerrada(modelo, b);
    estropearPagina(b.principal(), p);
    b.abrir();
    db::Reparacion r;
    ASSERT_NO_THROW(r = db::reparar(b.c, {b.kp, b.ku}));
    ASSERT_TRUE(b.c.abierta());
    const int quedan = b.c.escalar("SELECT count(*) FROM LIBROS").toInt();
    EXPECT_EQ(r.reconstruida, !r.problemas.isEmpty());
    if (r.reconstruida) {
      ++reconstruidas;
      EXPECT_EQ(contenido(r.archivoDanado).size(), sano.size());
      EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
    }
    EXPECT_EQ(quedan + r.filasPerdidas, 400) << r.problemas.join('\n').toStdString();
    EXPECT_EQ(b.c.escalar("SELECT count(*) FROM LIBROS WHERE NULI BETWEEN 1 AND 400").toInt(),
              quedan);
  }
  EXPECT_GT(reconstruidas, 0);
}

// A scan stopped by a damaged page jumped past it and went on from where the
// jump landed: the rows between the damaged page and that point were never
// asked for, and were lost without a word. A table without an index, each
// page damaged in turn: a damaged leaf loses no more rows than one page
// holds; below a damaged inner page, the leaves no readable page points to
// are nothing shown to be the table's, and stay in the damaged copy. Every
// row kept is whole, and a loss is said without a number.
TEST(Reparar, UnaPaginaDanadaPierdeSoloSusFilasSinIndice) {
  prueba::BaseTemporal modelo;
  modelo.c.Execute("CREATE TABLE NOTAS (TEXTO TEXT)");
  modelo.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  modelo.c.BeginTrans();
  // Three rows a page.
  for (int i = 1; i <= 400; ++i)
    modelo.c.Execute("INSERT INTO NOTAS VALUES (?)",
                     {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).repeated(75)});
  modelo.c.CommitTrans();
  modelo.c.cerrar();
  const int porPagina = 3;
  int reconstruidas = 0;
  db::paginas::Lector l(modelo.principal(), modelo.kp, 1024);
  for (int p = 2; p <= paginas(modelo.principal()); ++p) {
    SCOPED_TRACE(p);
    const bool interior = l.leer(p).clase == db::paginas::Clase::InteriorTabla;
    prueba::BaseTemporal b;
    db::Reparacion r;
    ASSERT_NO_FATAL_FAILURE(repararDanada(modelo, b, p, r));
    if (!r.reconstruida)
      continue;
    ++reconstruidas;
    int quedan = 0;
    for (const QVariantList &f : b.c.consulta("SELECT rowid, TEXTO FROM NOTAS").todas()) {
      ++quedan;
      EXPECT_EQ(f[1].toString(),
                QStringLiteral("%1").arg(f[0].toInt(), 4, 10, QLatin1Char('0')).repeated(75));
    }
    if (!interior) {
      EXPECT_GE(quedan, 400 - 2 * porPagina);
    }
    // Without an index nothing counts the rows of a damaged page.
    if (quedan < 400) {
      EXPECT_EQ(r.perdidasPorTabla.value("NOTAS"), db::Reparacion::kFilasSinContar);
      EXPECT_EQ(r.tablasDanadas, QStringList{"NOTAS"});
    }
  }
  EXPECT_GT(reconstruidas, 100);
}

// A partial index names only some rows: a count of the lost rows taken from
// it would be called exact, and a whole page's other rows go unsaid. Only an
// index of every row counts them; with a partial one the count is unknown,
// never a number. Each page of the table damaged in turn, for each kind.
TEST(Reparar, SoloUnIndiceDeTodasLasFilasCuentaLasPerdidas) {
  struct Caso {
    const char *indice;
    bool cuenta;
  };
  const Caso casos[] = {
      {"CREATE INDEX Marcadas ON NOTAS (MARCA) WHERE MARCA <> 0", false},
      {"CREATE INDEX Marcas ON NOTAS (MARCA)", true},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.indice);
    prueba::BaseTemporal modelo;
    modelo.c.Execute("CREATE TABLE NOTAS (TEXTO TEXT, MARCA INTEGER)");
    modelo.c.Execute(caso.indice);
    modelo.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
    modelo.c.BeginTrans();
    // Three rows a page, one in two marked.
    for (int i = 1; i <= 200; ++i)
      modelo.c.Execute("INSERT INTO NOTAS VALUES (?, ?)",
                       {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).repeated(75), i % 2});
    modelo.c.CommitTrans();
    modelo.c.cerrar();
    ASSERT_NO_FATAL_FAILURE(
        cadaPaginaReconstruida(modelo, [&](prueba::BaseTemporal &b, const db::Reparacion &r) {
          const int quedan = b.c.escalar("SELECT count(*) FROM NOTAS").toInt();
          if (caso.cuenta) {
            EXPECT_EQ(r.filasPerdidas, 200 - quedan);
            EXPECT_EQ(r.perdidasPorTabla.value("NOTAS", 0), 200 - quedan);
          } else if (quedan < 200) {
            EXPECT_EQ(r.perdidasPorTabla.value("NOTAS"), db::Reparacion::kFilasSinContar);
          }
          EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
        }));
  }
}

// A table whose damaged pages are leaves only is copied between them, each
// run of whole leaves read up to its last row: a run that stepped on to the
// damaged leaf after it, or down to the one before it, would lose the whole
// run; one that stopped short would lose its last rows without a word. A
// tree of three levels, leaves damaged at its edges, at the edges of its
// inner pages and side by side, and a page of a long value on a whole leaf:
// exactly the rows of the damaged pages are lost, and counted.
TEST(Reparar, UnasHojasDanadasPierdenSoloSusFilasYLasCuentan) {
  constexpr int kNotas = 600, kLarga = 301;
  prueba::BaseTemporal modelo;
  modelo.c.Execute("CREATE TABLE NOTAS (TEXTO TEXT, MARCA INTEGER)");
  modelo.c.Execute("CREATE INDEX Marcas ON NOTAS (MARCA)");
  modelo.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  auto texto = [](int i) {
    return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).repeated(i == kLarga ? 900 : 75);
  };
  modelo.c.BeginTrans();
  // Three rows a page; one whose text goes on over pages of its own.
  for (int i = 1; i <= kNotas; ++i)
    modelo.c.Execute("INSERT INTO NOTAS VALUES (?, ?)", {texto(i), i % 7});
  modelo.c.CommitTrans();
  const qint64 raiz =
      modelo.c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'NOTAS'").toLongLong();
  modelo.c.cerrar();

  // The tree's inner pages, and each leaf's rows (rowids from 1 on, none
  // deleted: each key is its leaf's last row).
  db::paginas::Lector l(modelo.principal(), modelo.kp, 1024);
  const db::paginas::Pagina arriba = l.leer(raiz);
  ASSERT_EQ(arriba.clase, db::paginas::Clase::InteriorTabla);
  QList<QList<qint64>> interiores;          // the leaves below each
  QHash<qint64, std::pair<int, int>> filas; // of each leaf: first and last
  int ultima = 0;
  for (qint64 i : arriba.hijas) {
    const db::paginas::Pagina p = l.leer(i);
    ASSERT_EQ(p.clase, db::paginas::Clase::InteriorTabla) << "a tree of three levels";
    interiores << p.hijas;
    for (qint64 h : p.hijas) {
      const int n = l.leer(h).celdas;
      filas.insert(h, {ultima + 1, ultima + n});
      ultima += n;
    }
  }
  ASSERT_EQ(ultima, kNotas);
  ASSERT_GE(interiores.size(), 2);
  // The pages of the long text: no tree holds them.
  QList<qint64> larga;
  for (qint64 p = 2; p <= l.paginas(); ++p)
    if (l.leer(p).clase == db::paginas::Clase::Otra)
      larga << p;
  ASSERT_FALSE(larga.isEmpty());
  qint64 hojaLarga = 0;
  for (auto it = filas.cbegin(); it != filas.cend(); ++it)
    if (it->first <= kLarga && kLarga <= it->second)
      hojaLarga = it.key();

  const QList<qint64> &uno = interiores.first(), &dos = interiores[1];
  const struct {
    const char *que;
    QList<qint64> hojas;
    bool conLarga;
  } casos[] = {
      {"the first leaf", {uno.first()}, false},
      {"the last leaf", {interiores.last().last()}, false},
      {"the last leaf below an inner page", {uno.last()}, false},
      {"the first leaf below the next", {dos.first()}, false},
      {"both", {uno.last(), dos.first()}, false},
      {"two side by side", {uno[3], uno[4]}, false},
      {"the first and the last", {uno.first(), interiores.last().last()}, false},
      {"one, and a page of a long value", {uno[5]}, true},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.que);
    ASSERT_FALSE(caso.hojas.contains(hojaLarga));
    prueba::BaseTemporal b;
    ASSERT_NO_FATAL_FAILURE(copiarCerrada(modelo, b));
    QSet<int> perdidas;
    for (qint64 h : caso.hojas) {
      estropearPagina(b.principal(), int(h));
      for (int i = filas.value(h).first; i <= filas.value(h).second; ++i)
        perdidas.insert(i);
    }
    if (caso.conLarga) {
      estropearPagina(b.principal(), int(larga.first()));
      perdidas.insert(kLarga);
    }
    b.c.abrir(b.principal(), b.kp, b.usuarios(), b.ku, db::Conexion::Apertura::ParaReparar);
    db::Reparacion r;
    ASSERT_NO_THROW(r = db::reparar(b.c, {b.kp, b.ku}));
    ASSERT_TRUE(r.reconstruida);
    QSet<int> quedan;
    for (const QVariantList &f : b.c.consulta("SELECT rowid, TEXTO, MARCA FROM NOTAS").todas()) {
      quedan.insert(f[0].toInt());
      EXPECT_EQ(f[1].toString(), texto(f[0].toInt()));
      EXPECT_EQ(f[2].toInt(), f[0].toInt() % 7);
    }
    for (int i = 1; i <= kNotas; ++i)
      EXPECT_NE(quedan.contains(i), perdidas.contains(i)) << i;
    EXPECT_EQ(r.filasPerdidas, perdidas.size());
    EXPECT_EQ(r.perdidasPorTabla.value("NOTAS"), perdidas.size());
    EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
  }
}

// Where the file system has no hard links (vfat, exFAT, network shares) the
// repair stopped and kept nothing.
TEST(Reparar, SinEnlacesLaCopiaDanadaSeGuardaCopiandola) {
  for (int error : {EXDEV, EPERM, ENOTSUP}) {
    SCOPED_TRACE(error);
    prueba::BaseTemporal b;
    llenar(b.c);
    b.c.cerrar();
    estropearPagina(b.principal(), paginas(b.principal()) / 2);
    const QByteArray danado = contenido(b.principal());
    b.abrir();
    const db::Reparacion r = db::reparar(b.c, {b.kp, b.ku}, {}, [&](const char *, const char *) {
      errno = error;
      return -1;
    });
    ASSERT_TRUE(r.reconstruida);
    EXPECT_EQ(contenido(r.archivoDanado), danado);
    EXPECT_EQ(b.c.escalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_NE(contenido(b.principal()), danado);
  }
}

// Neither a link nor a copy: nothing changes, and the reason names the copy.
TEST(Reparar, SiNoSePuedeGuardarLaCopiaDanadaNoSeCambiaNada) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.cerrar();
  estropearPagina(b.principal(), paginas(b.principal()) / 2);
  const QByteArray danado = contenido(b.principal());
  b.abrir();
  QString copia;
  try {
    db::reparar(b.c, {b.kp, b.ku}, {}, [&](const char *, const char *a) {
      // Something already holds the name: the copy cannot be made there either.
      copia = QFile::decodeName(a);
      QDir().mkpath(copia);
      errno = EXDEV;
      return -1;
    });
    FAIL() << "no error";
  } catch (const db::ErrorMantenimiento &e) {
    EXPECT_EQ(e.motivo(), db::ErrorMantenimiento::CopiaNoGuardada);
    EXPECT_EQ(e.datos().value(0), copia);
  }
  EXPECT_EQ(contenido(b.principal()), danado);
  EXPECT_FALSE(QFile::exists(b.principal() + ".nueva"));
  EXPECT_TRUE(b.c.abierta());
}

// A damaged page was called a wrong key. Each single damaged page after the
// first of a file with a schema of several pages is told from a wrong key;
// where the file no longer opens, it opens to be rebuilt, and is.
TEST(Reparar, UnaPaginaDanadaNoEsUnaClaveIncorrectaYSeRepara) {
  prueba::BaseTemporal modelo;
  modelo.c.Execute("CREATE TABLE usuarios.USUARIOS (Usuario TEXT)");
  for (int t = 0; t < 12; ++t) {
    QStringList campos;
    for (int i = 0; i < 16; ++i)
      campos << QStringLiteral("CAMPO_LARGO_NUMERO_%1 TEXT COLLATE IDIOMA").arg(i);
    modelo.c.Execute(QStringLiteral("CREATE TABLE T%1 (%2)").arg(t).arg(campos.join(", ")));
    modelo.c.Execute(
        QStringLiteral("INSERT INTO T%1 (CAMPO_LARGO_NUMERO_0) VALUES ('fila %1')").arg(t));
  }
  QList<db::Definicion> esquema;
  for (const QVariantList &f :
       modelo.c.consulta("SELECT type, name, tbl_name, sql FROM sqlite_master").todas())
    esquema << db::Definicion{
        f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(), false, {}, {}, {}};
  modelo.c.cerrar();
  const QByteArray sal = db::salDe(modelo.principal());
  int noAbrian = 0;
  for (int p = 1; p <= paginas(modelo.principal()); ++p) {
    SCOPED_TRACE(p);
    prueba::CarpetaTemporal d;
    const QString principal = d.archivo("QNT.MDB"), usuarios = d.archivo("usuarios.mdb");
    ASSERT_TRUE(QFile::copy(modelo.principal(), principal));
    ASSERT_TRUE(QFile::copy(modelo.usuarios(), usuarios));
    estropearPagina(principal, p);
    const db::EstadoArchivo e = db::examinar(principal, modelo.kp);
    // Alone, a first page that does not decrypt is all a wrong key shows too;
    // with the salt kept beside the key, the other pages tell.
    EXPECT_EQ(e == db::EstadoArchivo::ClaveIncorrecta, p == 1);
    EXPECT_EQ(db::examinar(principal, modelo.kp, sal), p == 1 ? db::EstadoArchivo::Danado : e);
    db::Conexion c;
    try {
      c.abrir(principal, modelo.kp, usuarios, modelo.ku);
      continue; // the damage shows later, to the check
    } catch (const db::Error &) {
    }
    ++noAbrian;
    EXPECT_EQ(e, p == 1 ? db::EstadoArchivo::ClaveIncorrecta : db::EstadoArchivo::Danado);
    if (p == 1) {
      // Without its salt nothing of the file can be read: it stays.
      EXPECT_THROW(
          {
            c.abrir(principal, modelo.kp, usuarios, modelo.ku, db::Conexion::Apertura::ParaReparar);
            db::reparar(c, {modelo.kp, modelo.ku});
          },
          db::Error);
      EXPECT_EQ(contenido(principal).size(), contenido(modelo.principal()).size());
      // With it, every table is found again on its pages.
      db::Claves k{modelo.kp, modelo.ku};
      k.salPrincipal = sal;
      const db::Reparacion r = db::repararArchivo(
          c, principal, usuarios, k, [&](db::Conexion &) { return esquema; }, 7);
      EXPECT_TRUE(r.reconstruida);
      EXPECT_TRUE(r.tablasPerdidas.isEmpty());
      EXPECT_EQ(db::salDe(principal), sal);
      EXPECT_EQ(c.escalar("PRAGMA integrity_check").toString(), "ok");
      EXPECT_EQ(c.escalar("PRAGMA user_version").toInt(), 7);
      for (int t = 0; t < 12; ++t)
        EXPECT_EQ(
            c.escalar(QStringLiteral("SELECT CAMPO_LARGO_NUMERO_0 FROM T%1").arg(t)).toString(),
            QStringLiteral("fila %1").arg(t));
      EXPECT_FALSE(QFile::exists(principal + ".primera"));
      continue;
    }
    ASSERT_NO_THROW(
        c.abrir(principal, modelo.kp, usuarios, modelo.ku, db::Conexion::Apertura::ParaReparar));
    const db::Reparacion r = db::reparar(c, {modelo.kp, modelo.ku});
    EXPECT_TRUE(r.reconstruida);
    EXPECT_TRUE(c.abierta());
    EXPECT_EQ(c.escalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_GT(c.escalar("SELECT count(*) FROM sqlite_master").toInt(), 0);
  }
  EXPECT_GT(noAbrian, 1);

  EXPECT_EQ(db::examinar(modelo.principal(), db::claveAleatoria()),
            db::EstadoArchivo::ClaveIncorrecta);
  // A wrong key stays a wrong key with the salt: no page reads with it.
  EXPECT_EQ(db::examinar(modelo.principal(), db::claveAleatoria(), sal),
            db::EstadoArchivo::ClaveIncorrecta);
  EXPECT_EQ(db::examinar(modelo.principal(), modelo.kp), db::EstadoArchivo::SinDano);
}

// Damage met at work was said as "exit and reopen to repair", but nothing
// told the next start: it opened without a word. The connection marks the
// file when the engine meets a damaged page; a connection opened to rebuild
// the file does not; the repair and a whole reading take the mark away.
TEST(Reparar, ElDanoEncontradoAlTrabajarQuedaSenaladoHastaRepararlo) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.cerrar();
  estropearPagina(b.principal(), paginas(b.principal()) / 2);
  EXPECT_EQ(db::examinar(b.principal(), b.kp), db::EstadoArchivo::SinDano);
  EXPECT_EQ(db::examinarEntero(b.principal(), b.kp), db::EstadoArchivo::Danado);
  // The table and both indexes, whichever holds the damaged page.
  auto leerTodo = [&] {
    for (const char *sql : {"SELECT sum(length(TITU)) FROM LIBROS",
                            "SELECT count(*) FROM LIBROS INDEXED BY Registro WHERE NULI > 0",
                            "SELECT count(*) FROM LIBROS INDEXED BY TitulosPlegados WHERE "
                            "plegado(TITU) > ''"})
      b.c.escalar(QLatin1String(sql));
  };

  b.c.abrir(b.principal(), b.kp, b.usuarios(), b.ku, db::Conexion::Apertura::ParaReparar);
  EXPECT_THROW(leerTodo(), db::Error);
  EXPECT_FALSE(db::danoSenalado(b.principal()));

  b.abrir();
  EXPECT_FALSE(db::danoSenalado(b.principal()));
  EXPECT_THROW(leerTodo(), db::Error);
  EXPECT_TRUE(db::danoSenalado(b.principal()));
  EXPECT_TRUE(QFile::exists(db::marcaDeDano(b.principal())));

  ASSERT_TRUE(db::reparar(b.c, {b.kp, b.ku}).reconstruida);
  EXPECT_FALSE(db::danoSenalado(b.principal()));
  EXPECT_EQ(db::examinarEntero(b.principal(), b.kp), db::EstadoArchivo::SinDano);
  EXPECT_EQ(db::examinarEntero(b.principal(), db::claveAleatoria()),
            db::EstadoArchivo::ClaveIncorrecta);
}

// The start asks whether a failure came from damage before it offers a
// repair: the engine's word is enough, a failure damage can also give asks
// the file read whole, and nothing else, nor a code past the engine's, is
// damage. A file that reads whole is no damage for the users-file check, nor
// is one whose key is wrong.
TEST(Reparar, UnFalloEsDanoSoloSiElMotorOElArchivoLoDicen) {
  prueba::BaseTemporal b;
  llenar(b.c);
  b.c.cerrar();
  prueba::CarpetaTemporal d;
  const QString danada = d.archivo("QNT.MDB");
  ASSERT_TRUE(QFile::copy(b.principal(), danada));
  estropearPagina(danada, paginas(danada) / 2);
  struct Caso {
    int codigo;
    bool dice, enDanada, enEntera;
  } casos[] = {
      {SQLITE_CORRUPT, true, true, true},
      {SQLITE_CORRUPT_VTAB, true, true, true},
      {SQLITE_CORRUPT | 0x10000, false, false, false},
      {SQLITE_ERROR, false, true, false},
      {SQLITE_NOTADB, false, true, false},
      {SQLITE_IOERR_READ, false, true, false},
      {SQLITE_BUSY, false, false, false},
      {SQLITE_CONSTRAINT, false, false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.codigo);
    const db::Error e(c.codigo, QStringLiteral("x"));
    EXPECT_EQ(db::diceDano(e), c.dice);
    EXPECT_EQ(db::vieneDeDano(e, danada, b.kp), c.enDanada);
    EXPECT_EQ(db::vieneDeDano(e, b.principal(), b.kp), c.enEntera);
  }
  EXPECT_TRUE(db::usuariosDanados(danada, b.kp));
  EXPECT_FALSE(db::usuariosDanados(b.principal(), b.kp));
  EXPECT_FALSE(db::usuariosDanados(b.principal(), db::claveAleatoria()));
}

// `modelo` given a table T of 200 rows, row 100 with a text over several
// overflow pages; closed. Returns the last page of the text's chain: the
// last allocated of the pages only the text reads.
int conTextoLargo(prueba::BaseTemporal &modelo) {
  modelo.c.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, TEXTO TEXT)");
  modelo.c.BeginTrans();
  for (int i = 1; i <= 200; ++i)
    modelo.c.Execute("INSERT INTO T (TEXTO) VALUES (?)", {QStringLiteral("fila %1").arg(i)});
  modelo.c.CommitTrans();
  modelo.c.Execute("UPDATE T SET TEXTO = ? WHERE ID = 100",
                   {QStringLiteral("Reseña del préstamo entre centros. ").repeated(90)});
  modelo.c.cerrar();
  int ultima = 0;
  for (int p = 2; p <= paginas(modelo.principal()); ++p) {
    prueba::BaseTemporal b;
    copiarCerrada(modelo, b);
    QFile f(b.principal());
    if (!f.open(QIODevice::ReadWrite) || !f.seek((p - 1) * 1024))
      return 0;
    f.write(QByteArray(1024, '\0'));
    f.close();
    b.abrir();
    try {
      b.c.escalar("SELECT count(*) FROM T WHERE ID > 0");
      b.c.escalar("SELECT sum(length(TEXTO)) FROM T WHERE ID <> 100");
    } catch (const db::Error &) {
      continue;
    }
    ultima = p;
  }
  return ultima;
}

// One bit of page `pagina` of `ruta` flipped: the cipher refuses the page.
void voltearBit(const QString &ruta, int pagina) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  char c = 0;
  ASSERT_TRUE(f.seek((pagina - 1) * 1024 + 500) && f.getChar(&c));
  ASSERT_TRUE(f.seek((pagina - 1) * 1024 + 500) && f.putChar(char(c ^ 0x08)));
}

// A bit flipped in the last page of a long text's overflow chain: the cipher
// refuses the page, the engine reads it as zeros, and the next read of the
// statement failed with "SQL logic error" (code 1), said as an unknown
// failure of the program; nothing marked the file, and no start offered the
// repair. It is damage, and marked. An ordinary failure (a statement's own
// error, a constraint, a file in use) is none, and marks nothing.
TEST(Conexion, UnaPaginaQueElCifradoRechazaEsDanoYUnFalloCorrienteNo) {
  prueba::BaseTemporal modelo;
  const int ultima = conTextoLargo(modelo);
  ASSERT_GT(ultima, 0);
  const QString leer = QStringLiteral("SELECT sum(length(TEXTO)) FROM T");
  struct Caso {
    const char *nombre;
    bool danada;
    QString sql;
    db::Error::Tipo tipo;
  } casos[] = {
      {"una lectura que pasa por la página rechazada", true, leer, db::Error::Tipo::Danada},
      {"una tabla que no existe", false, "SELECT * FROM NINGUNA", db::Error::Tipo::Otro},
      {"un número que no cabe", false, "SELECT abs(-9223372036854775808)", db::Error::Tipo::Otro},
      {"un ESCAPE de dos letras", false, "SELECT TEXTO LIKE 'a' ESCAPE 'ab' FROM T",
       db::Error::Tipo::Otro},
      {"una fila repetida", false, "INSERT INTO T (ID) VALUES (1)", db::Error::Tipo::Restriccion},
      {"un archivo en uso", false, "INSERT INTO T (TEXTO) VALUES ('x')", db::Error::Tipo::Ocupada},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    prueba::BaseTemporal b;
    copiarCerrada(modelo, b);
    if (k.danada) {
      ASSERT_NO_FATAL_FAILURE(voltearBit(b.principal(), ultima));
    }
    b.abrir();
    db::Conexion otra;
    if (k.tipo == db::Error::Tipo::Ocupada) {
      otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
      otra.BeginTrans();
      otra.Execute("INSERT INTO T (TEXTO) VALUES ('y')");
      b.c.fijarEspera(50);
    }
    try {
      b.c.Execute(k.sql);
      ADD_FAILURE() << "sin error";
    } catch (const db::Error &e) {
      EXPECT_EQ(e.tipo(), k.tipo) << e.codigo();
      EXPECT_EQ(db::diceDano(e), k.danada);
    }
    EXPECT_EQ(db::danoSenalado(b.principal()), k.danada);
    if (otra.abierta())
      otra.Rollback();
    // The damaged file, read whole at the next start, is damaged.
    b.c.cerrar();
    EXPECT_EQ(db::examinarEntero(b.principal(), b.kp) == db::EstadoArchivo::Danado, k.danada);
  }
}

// Every connection checks each page's keyed hash as it reads it: a sound
// file is never damage to it, whoever wrote the page. A file the connection
// itself created (the salt learnt from its first write), read back through a
// small cache; a used file read whole; pages written, freed and written again
// at two desks, each reading the other's; a hot journal rolled back.
TEST(Conexion, NingunArchivoSanoEsDanoAlComprobarSusPaginas) {
  // Every page of every table and index of both files, and what they hold.
  auto leer = [](db::Conexion &c) {
    EXPECT_EQ(c.escalar("PRAGMA main.quick_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(c.escalar("PRAGMA usuarios.quick_check").toString(), QStringLiteral("ok"));
    return c.escalar("SELECT count(*) || '/' || sum(length(TITU)) FROM LIBROS").toString() + '/' +
           c.escalar("SELECT count(*) FROM usuarios.USUARIOS").toString();
  };
  auto escribir = [](db::Conexion &c, int desde) {
    db::Transaccion t(c);
    for (int i = desde; i < desde + 40; ++i)
      c.Execute("INSERT INTO LIBROS VALUES (?, ?)",
                {i, QStringLiteral("Reseña %1 del préstamo entre centros. ").arg(i).repeated(60)});
    c.Execute("DELETE FROM LIBROS WHERE NULI % 3 = 0 AND NULI >= ?", {desde - 40});
    c.Execute("INSERT INTO usuarios.USUARIOS VALUES (?)",
              {QStringLiteral("Usuario %1").arg(desde)});
    t.confirmar();
  };
  const struct Caso {
    const char *nombre;
    std::function<void(prueba::BaseTemporal &)> probar;
  } casos[] = {
      {"un archivo nuevo leído con poca memoria",
       [&](prueba::BaseTemporal &b) {
         b.c.Execute("PRAGMA main.cache_size = 8");
         b.c.Execute("PRAGMA usuarios.cache_size = 8");
         llenar(b.c);
         escribir(b.c, 10000);
         leer(b.c);
       }},
      {"un archivo usado leído entero",
       [&](prueba::BaseTemporal &b) {
         llenar(b.c);
         escribir(b.c, 10000);
         const QString antes = leer(b.c);
         b.c.cerrar();
         b.abrir();
         EXPECT_EQ(leer(b.c), antes);
       }},
      {"dos puestos que escriben y leen",
       [&](prueba::BaseTemporal &b) {
         llenar(b.c);
         db::Conexion otra;
         otra.abrir(b.principal(), b.kp, b.usuarios(), b.ku);
         for (int n = 0; n < 10; ++n) {
           escribir(n % 2 ? b.c : otra, 10000 + 100 * n);
           EXPECT_EQ(leer(b.c), leer(otra));
         }
       }},
      {"un diario caliente deshecho",
       [&](prueba::BaseTemporal &b) {
         llenar(b.c);
         const QString antes = leer(b.c);
         // A write that spills pages into the file before its commit, the
         // files taken as a power cut would leave them.
         prueba::BaseTemporal copia;
         copia.c.cerrar();
         b.c.Execute("PRAGMA main.cache_size = 8");
         b.c.BeginTrans();
         b.c.Execute("UPDATE LIBROS SET TITU = TITU || TITU");
         for (const QString &a : {QStringLiteral("QNT.MDB"), QStringLiteral("QNT.MDB-journal"),
                                  QStringLiteral("usuarios.mdb")}) {
           QFile::remove(copia.carpeta.archivo(a));
           ASSERT_TRUE(QFile::copy(b.carpeta.archivo(a), copia.carpeta.archivo(a)))
               << a.toStdString();
         }
         b.c.Rollback();
         copia.kp = b.kp;
         copia.ku = b.ku;
         copia.abrir();
         EXPECT_EQ(leer(copia.c), antes);
         EXPECT_FALSE(QFile::exists(copia.carpeta.archivo("QNT.MDB-journal")));
         EXPECT_FALSE(db::danoSenalado(copia.principal()));
       }},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    prueba::BaseTemporal b;
    try {
      k.probar(b);
    } catch (const db::Error &e) {
      ADD_FAILURE() << "error " << e.codigo();
    }
    EXPECT_FALSE(db::danoSenalado(b.principal()));
  }
}

// The same page in a repair: the row was copied with its text cut, zeros for
// its last page, and "Filas perdidas: 0" said; the row after it, read after
// the page in the same transaction, went instead. The row is lost and
// counted, and no other.
TEST(Reparar, UnaPaginaQueElCifradoRechazaPierdeSuFilaYNingunaOtra) {
  prueba::BaseTemporal modelo;
  const int ultima = conTextoLargo(modelo);
  ASSERT_GT(ultima, 0);
  prueba::BaseTemporal b;
  ASSERT_NO_FATAL_FAILURE(copiarCerrada(modelo, b));
  ASSERT_NO_FATAL_FAILURE(voltearBit(b.principal(), ultima));
  b.c.abrir(b.principal(), b.kp, b.usuarios(), b.ku, db::Conexion::Apertura::ParaReparar);
  const db::Reparacion r = db::reparar(b.c, {b.kp, b.ku});
  ASSERT_TRUE(r.reconstruida);
  EXPECT_EQ(r.filasPerdidas, 1);
  EXPECT_EQ(r.perdidasPorTabla.value(QStringLiteral("T")), 1);
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T").toInt(), 199);
  EXPECT_TRUE(b.c.escalar("SELECT TEXTO FROM T WHERE ID = 100").isNull());
  EXPECT_EQ(b.c.escalar("SELECT count(*) FROM T WHERE TEXTO = 'fila ' || ID").toInt(), 199);
}

// A commit over both files that failed on a full disk left its 69-byte
// super-journal in the program folder for good. One that no journal can name
// any more goes; while a journal is there, nothing does.
TEST(Conexion, LosSuperdiariosSueltosSeBorranSoloSinDiarios) {
  prueba::BaseTemporal b;
  const QString suelto = b.principal() + QStringLiteral("-mj1A2B3C4D");
  auto crear = [](const QString &ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  };
  crear(suelto);
  for (const QString &diario : {b.principal(), b.usuarios()}) {
    crear(diario + "-journal");
    db::borrarSuperdiariosSueltos(b.principal(), b.usuarios());
    EXPECT_TRUE(QFile::exists(suelto));
    QFile::remove(diario + "-journal");
  }
  const QString otro = b.carpeta.archivo(QStringLiteral("otro.mdb-mj1A2B3C4D"));
  crear(otro);
  db::borrarSuperdiariosSueltos(b.principal(), b.usuarios());
  EXPECT_FALSE(QFile::exists(suelto));
  EXPECT_TRUE(QFile::exists(otro));
  EXPECT_TRUE(QFile::exists(b.principal()));
}
