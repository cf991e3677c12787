// A change that writes datos.rpt and the database both, the program killed at
// every step of its writes (each sync and deletion of the engine's files,
// each step of the settings file's write): after the next start the two
// halves are both as before or both as after, never one of each.
#include "app/arranque.h"
#include "app/instalacion.h"
#include "app/mensajes.h"
#include "main/demo.h"
#include "main/despacho.h"
#include "main/mantenimiento.h"
#include "main/ventanas.h"
#include "platform/archivo/archivo.h"
#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "platform/ui/impresoras.h"
#include "settings/guardado.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/pagina_danada.h"
#include "support/vfs_contador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMuerto = 3;

// The files of the program folder as they were before the change; put back
// before each try, anything the try left beside them removed.
struct Carpeta {
  QString ruta;
  QStringList archivos;

  explicit Carpeta(const QString &r) : ruta(r) {
    const QDir d(ruta);
    archivos = d.entryList(QDir::Files);
    QDir().mkpath(d.filePath("antes"));
    for (const QString &f : archivos)
      QFile::copy(d.filePath(f), d.filePath("antes/" + f));
  }
  void restaurar() const {
    const QDir d(ruta);
    for (const QString &f : d.entryList(QDir::Files))
      QFile::remove(d.filePath(f));
    for (const QString &f : archivos)
      QFile::copy(d.filePath("antes/" + f), d.filePath(f));
  }
};

// What the next start leaves: datos.rpt, the settings it read and the rows
// the change touches, as one text.
using Estado = std::function<QString(Aplicacion &)>;

QString arrancarYLeer(const QString &carpeta, const Estado &estado, QStringList &vistos) {
  prueba::Cuadros cuadros;
  ui::fijarImpresorasPrueba(QStringList{"Impresora"});
  QString r;
  {
    Aplicacion app(carpeta);
    app.fijarHoy([] { return QDate(2024, 3, 10); });
    Arranque a;
    a.mostrarPrincipal = [](Aplicacion &x) { mostrarPrincipal(x); };
    EXPECT_EQ(Main(app, a), FinArranque::Seguir);
    // The file whole: a mark of something left to finish is a difference.
    QFile f(app.ruta(archivos::kDatos));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    r = QString::fromLatin1(f.readAll()) + estado(app);
  }
  ui::fijarImpresorasPrueba(std::nullopt);
  for (const ui::Cuadro &c : cuadros.vistos)
    vistos << c.texto;
  return r;
}

using Cambio = std::function<bool(Nucleo &)>;

void matarEnCadaPaso(const Cambio &cambio, const Estado &estado) {
  prueba::AppTemporal t;
  principal::fijarRepara(t.app(), QDate(2030, 1, 1)); // no maintenance at the starts
  t->CerrarBasesDatos();
  const Carpeta carpeta(t.carpeta());
  QStringList vistos;
  const QString antes = arrancarYLeer(t.carpeta(), estado, vistos);
  t->AbrirBasesDatos();
  ASSERT_TRUE(cambio(t.app()));
  t->CerrarBasesDatos();
  const QString despues = arrancarYLeer(t.carpeta(), estado, vistos);
  ASSERT_NE(antes, despues);
  EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();

  bool terminado = false;
  int antesVistos = 0, despuesVistos = 0;
  for (int paso = 1; !terminado; ++paso) {
    carpeta.restaurar();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int visto = 0;
      auto contar = [&] {
        if (++visto == paso)
          ::_exit(kMuerto);
      };
      // The core alone, as a start leaves it: a child of a process with
      // threads must not run the event loop a window would.
      Nucleo n(t.carpeta());
      n.fijarHoy([] { return QDate(2024, 3, 10); });
      n.fijarMensajes(Mensajes::integrada());
      n.instalacion = Instalacion::leer(t.carpeta());
      archivos::leerDatos(n.ruta(archivos::kDatos), n.ajustes);
      prueba::vigilarArchivos({}); // the files must be opened through the watching layer
      n.AbrirBasesDatos();
      // Killed between two of the engine's syncs, its files recover as
      // they do when killed at the next one; a compaction's copy is the
      // compaction's own matter.
      prueba::vigilarArchivos([&](const char *que, const char *archivo) {
        if (qstrcmp(que, "write") != 0 && !QByteArray(archivo).endsWith(".MDN"))
          contar();
      });
      archivo::fijarFalloPrueba([&](archivo::Paso, const QString &) {
        contar();
        return 0;
      });
      const bool hecho = cambio(n);
      ::_exit(hecho ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 1) << "paso " << paso;
    terminado = WEXITSTATUS(st) == 0;

    const QString ahora = arrancarYLeer(t.carpeta(), estado, vistos);
    EXPECT_TRUE(ahora == antes || ahora == despues) << "paso " << paso << "\n"
                                                    << ahora.toStdString();
    (ahora == antes ? antesVistos : despuesVistos)++;
    if (terminado) {
      EXPECT_EQ(ahora, despues);
    }
  }
  // The next starts finished what they found to finish without a word.
  EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
  EXPECT_GE(antesVistos, 1);
  EXPECT_GT(despuesVistos, 1);
}

QString filas(Aplicacion &app, const char *sql) {
  QStringList r;
  for (const QVariantList &f : app.conexion().consulta(QString::fromUtf8(sql)).todas()) {
    QStringList campos;
    for (const QVariant &v : f)
      campos << v.toString();
    r << campos.join('|');
  }
  return r.join('\n') + "\n--\n";
}

// A leaf of the documents, among many, that the program's open does not read:
// damage met while the program works. 0 when there is none. The file is left
// compacted, so that a compaction keeps each page where it is, and whole; the
// databases closed.
int hojaDeLosDocumentos(prueba::AppTemporal &t) {
  {
    db::Transaccion tr(t->conexion());
    for (int n = 1000; n < 1300; ++n)
      t->conexion().Execute(
          "INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, 0, ?, ?, '82')",
          {n, QStringLiteral("Título número %1").arg(n), QStringLiteral("Autor %1").arg(n)});
    tr.confirmar();
  }
  t->CompactarBiblioteca();
  t->CerrarBasesDatos();
  QFile f(t->ruta("QNT.MDB"));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray sana = f.readAll();
  f.close();
  auto escribir = [&](const QByteArray &b) {
    QFile g(t->ruta("QNT.MDB"));
    return g.open(QIODevice::WriteOnly) && g.write(b) == b.size();
  };
  int hoja = 0;
  for (qsizetype p = sana.size() / 1024; p > 1 && !hoja; --p) {
    QByteArray b = sana;
    b.replace((p - 1) * 1024, 1024, QByteArray(1024, '\0'));
    if (!escribir(b))
      return 0;
    try {
      t->AbrirBasesDatos();
      try {
        t->conexion().consulta("SELECT * FROM LIBROS NOT INDEXED").todas();
      } catch (const db::Error &) {
        hoja = int(p);
      }
    } catch (const db::Error &) {
    }
    t->CerrarBasesDatos();
  }
  return escribir(sana) ? hoja : 0;
}

} // namespace

// The save wrote the new membership period and then, in a transaction of its
// own, every member's end date: killed between the two, the period stayed new
// and every member kept the old date, and the next start said nothing.
TEST(CambioCortado, GuardarParametrosYLaBajaDeLosSociosVanJuntos) {
  matarEnCadaPaso(
      [](Nucleo &app) {
        return parametros::guardar(
                   app,
                   [](Ajustes &a) {
                     a.PeriodoSocio = "5/6/2005";
                     a.DiasPrestamo = 30;
                   },
                   QDate(2005, 6, 5))
            .ok;
      },
      [](Aplicacion &app) {
        return app.ajustes.PeriodoSocio + '|' + QString::number(app.ajustes.DiasPrestamo) + '\n' +
               filas(app, "SELECT NUSO, BAJA FROM SOCIOS ORDER BY NUSO");
      });
}

// Killed after the deletion's commit, the sample data was gone and
// HayDatosDemo stayed "S": the menu kept offering a removal already made.
TEST(CambioCortado, SuprimirLaDemoYHayDatosDemoVanJuntos) {
  matarEnCadaPaso([](Nucleo &app) { return principal::SuprimirDatosDemo(app, nullptr); },
                  [](Aplicacion &app) {
                    return QString(app.ajustes.HayDatosDemo) + '\n' +
                           filas(app, "SELECT NULI FROM LIBROS ORDER BY NULI") +
                           filas(app, "SELECT NUSO FROM SOCIOS ORDER BY NUSO") +
                           filas(app, "SELECT NURE FROM REFERENC ORDER BY NURE") +
                           filas(app, "SELECT NULI, NUSO FROM ALUMNOS ORDER BY NULI");
                  });
}

// How a repair of the menu or the schedule is run, its REPARA date set
// before: due today for the schedule's runs; the menu's starts run none.
enum class Via { Menu, Inicio, Salida };

// The core alone on the folder of `t`, as the program would run it, with
// REPARA set for `via`: a child of a process with threads runs no window, and
// the window's wait would follow the work itself.
void nucleoPara(Nucleo &n, prueba::AppTemporal &t, Via via, const QDate &hoy) {
  t->AbrirBasesDatos();
  principal::fijarRepara(t.app(), via == Via::Menu ? QDate(2030, 1, 1) : hoy);
  t->CerrarBasesDatos();
  n.fijarHoy([hoy] { return hoy; });
  n.fijarMensajes(Mensajes::integrada());
  n.instalacion = Instalacion::leer(t.carpeta());
  archivos::leerDatos(n.ruta(archivos::kDatos), n.ajustes);
}

Resultado mantenerPor(Nucleo &n, Via via) {
  n.AbrirBasesDatos();
  return via == Via::Menu     ? principal::mantener(n, nullptr, principal::Mantenimiento::Repara1)
         : via == Via::Inicio ? principal::mantenimientoInicio(n, nullptr)
                              : principal::mantenimientoSalida(n, nullptr);
}

// A leaf of the documents damaged as the repair begins its check: at the
// exit the compaction comes first, and would refuse a damaged file. The
// compaction checks its copy under a name of its own.
class DanoAlComprobar {
public:
  DanoAlComprobar(const QString &qnt, int hoja)
      : seguir_([this, qnt, hoja](const db::Avance &a) {
          if (!danada && a.paso == QLatin1String("comprobando") &&
              !QFile::exists(db::nombreTemporal(qnt))) {
            prueba::estropearPagina(qnt, hoja);
            danada = true;
          }
        }) {}
  bool danada = false;

private:
  db::SeguirAvance seguir_;
};

// A repair from the menu or the schedule rebuilt the file and handed its
// report to the window having removed the record of what it lost: stopped
// before the report was shown (the compaction after the repair, the box on
// the screen, a power cut), what it lost was never said. The repair is run by
// the menu, the start's schedule and the exit's, in a process killed as the
// report's box appears: the next start says it, once. Shown and closed, no
// start says it again.
TEST(CambioCortado, UnaReparacionSeDiceUnaVezAunqueSeDetengaAntesDeMostrarla) {
  const struct Caso {
    const char *nombre;
    Via via;
    bool detenida; // killed as the report's box appears
  } casos[] = {
      {"menú, detenida", Via::Menu, true},     {"menú, dicha", Via::Menu, false},
      {"inicio, detenida", Via::Inicio, true}, {"inicio, dicha", Via::Inicio, false},
      {"salida, detenida", Via::Salida, true}, {"salida, dicha", Via::Salida, false},
  };
  const QDate hoy(2024, 3, 10);
  prueba::AppTemporal t;
  const int hoja = hojaDeLosDocumentos(t);
  ASSERT_GT(hoja, 0);
  const Carpeta carpeta(t.carpeta());
  const QString informe = t->TextoParte(702, 1);
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    carpeta.restaurar();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Nucleo n(t.carpeta());
      nucleoPara(n, t, k.via, hoy);
      int vistos = 0;
      bool esInforme = false;
      ui::fijarContestador([&](const ui::Cuadro &c) {
        if (k.detenida)
          ::_exit(kMuerto);
        ++vistos;
        esInforme = c.texto.startsWith(informe) && c.texto.contains("LIBROS");
        return ui::Contestacion{ui::Respuesta::Aceptar, {}};
      });
      const DanoAlComprobar dano(n.ruta("QNT.MDB"), hoja);
      try {
        const Resultado r = mantenerPor(n, k.via);
        principal::mostrarMantenimiento(n, nullptr, r, k.via == Via::Salida);
      } catch (const std::exception &e) {
        fprintf(stderr, "hijo: %s\n", e.what());
        ::_exit(1);
      }
      ::_exit(vistos == 1 && esInforme ? 0 : 2);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_EQ(WEXITSTATUS(st), k.detenida ? kMuerto : 0);

    QStringList vistos;
    arrancarYLeer(
        t.carpeta(), [](Aplicacion &) { return QString(); }, vistos);
    if (k.detenida) {
      EXPECT_EQ(vistos.size(), 1) << vistos.join('\n').toStdString();
      EXPECT_TRUE(vistos.value(0).startsWith(t->TextoMensaje(1275).arg(t->ruta("QNT.MDB")) + '\n' +
                                             informe))
          << vistos.value(0).toStdString();
    } else {
      EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
    }
    vistos.clear();
    arrancarYLeer(
        t.carpeta(), [](Aplicacion &) { return QString(); }, vistos);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
  }
}

// A repair from the menu or the schedule that failed once its rebuilt file
// had the name (here the disk refuses every write to the file from then on,
// so the steps after the repair fail) was said from the menu as a file left
// as it was, and at the exit as a maintenance to be tried again. It says the
// file was replaced, why the rest failed and what the repair found; the next
// start takes the steps left and says nothing more.
TEST(CambioCortado, UnaReparacionQueFallaTrasSustituirSeDiceSustituida) {
  const struct Caso {
    const char *nombre;
    Via via;
  } casos[] = {{"menú", Via::Menu}, {"inicio", Via::Inicio}, {"salida", Via::Salida}};
  const QDate hoy(2024, 3, 10);
  prueba::AppTemporal t;
  const int hoja = hojaDeLosDocumentos(t);
  ASSERT_GT(hoja, 0);
  const Carpeta carpeta(t.carpeta());
  const QString qnt = t->ruta("QNT.MDB");
  const QByteArray archivo = QFile::encodeName(QFileInfo(qnt).absoluteFilePath()),
                   diario = archivo + "-journal";
  const QString sustituida = t->TextoMensaje(1290).section(QStringLiteral("%1"), 0, 0) + qnt;
  const QString informe = t->TextoParte(702, 1);
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    carpeta.restaurar();
    Nucleo n(t.carpeta());
    nucleoPara(n, t, k.via, hoy);
    const DanoAlComprobar dano(qnt, hoja);
    // The damaged file is kept under another name just before the rebuilt
    // one takes its own.
    prueba::fallarArchivos([&](const char *que, const char *f) {
      return qstrcmp(que, "write") == 0 && (archivo == f || diario == f) &&
                     !QDir(t.carpeta()).entryList({QStringLiteral("QNT.MDB.danada-*")}).isEmpty()
                 ? SQLITE_FULL
                 : 0;
    });
    Resultado r;
    try {
      r = mantenerPor(n, k.via);
    } catch (const db::Error &) {
      ADD_FAILURE() << "the failure after the rename was thrown, said as the file left as it was";
    }
    prueba::fallarArchivos({});
    n.CerrarBasesDatos();
    ASSERT_TRUE(dano.danada);
    EXPECT_TRUE(r.fallo());
    EXPECT_TRUE(r.texto.startsWith(sustituida)) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains('\n' + informe) && r.texto.contains("LIBROS"))
        << r.texto.toStdString();
    EXPECT_TRUE(QFile::exists(db::registroDeReparacion(qnt)));

    QStringList vistos;
    const QString estado = arrancarYLeer(
        t.carpeta(),
        [](Aplicacion &app) {
          db::Conexion &c = app.conexion();
          return QStringLiteral("\nplegados %1 de %2")
              .arg(c.escalar("SELECT count(*) FROM PLEGADOS").toInt())
              .arg(c.escalar("SELECT count(*) FROM LIBROS WHERE NULI IS NOT NULL").toInt());
        },
        vistos);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
    const QStringList plegados = estado.section('\n', -1).split(' ');
    EXPECT_EQ(plegados.value(1), plegados.value(3)) << estado.toStdString();
    EXPECT_FALSE(db::hayRestosDeReparacion(qnt));
  }
}
