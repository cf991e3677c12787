// The start to the login window, each run a whole process: this executable
// started again on one installed program folder (the generated library's
// catalogue in it), once as the program starts (the same steps as its main:
// settings files, both databases opened and brought up to date, the shared
// cursors, the main window and the login), once as a bare Qt program that
// opens the same main file with its key, reads its schema and shows a window
// with a box and a button. Each process ends once every window it shows has
// been drawn; its wall time and its peak resident memory are the figures.
#include "biblioteca.h"
#include "cocientes.h"

#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/frontera.h"
#include "app/instalar.h"
#include "main/bloqueo.h"
#include "main/ventanas.h"
#include "platform/ui/cuadros.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Notes each window as it is drawn. A window shown is not yet on the screen:
// the platform exposes it from the event loop, and only then is it painted.
// The login window is the last shown, after the main window has been drawn,
// so "up" is every window still visible having been drawn at least once.
class Dibujadas : public QObject {
public:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint)
      if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow()) {
        dibujadas_.insert(w);
        if (esperando_)
          mirar();
      }
    return false;
  }
  // Ends the process once every visible window has been drawn; a window's
  // children and the flush to the screen finish before the timer runs.
  void esperar() {
    esperando_ = true;
    mirar();
  }

private:
  void mirar() {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && !dibujadas_.contains(w))
        return;
    esperando_ = false;
    QTimer::singleShot(0, this, [] {
      QFile estado(QStringLiteral("/proc/self/status"));
      if (estado.open(QIODevice::ReadOnly))
        for (const QByteArray &l : estado.readAll().split('\n'))
          if (l.startsWith("VmHWM:"))
            std::printf("%s\n", l.mid(6).trimmed().constData());
      std::fflush(stdout);
      std::_Exit(0);
    });
  }
  QSet<QWidget *> dibujadas_;
  bool esperando_ = false;
};

// Watches from the application's birth: the main window is drawn while the
// start still runs, before the login is shown.
Dibujadas &vigilar(QApplication &qapp) {
  auto *d = new Dibujadas;
  d->setParent(&qapp);
  qapp.installEventFilter(d);
  return *d;
}

// The event loop runs until the windows are drawn, and the process ends
// there: what the program does after the login is not measured, nor the
// ending of a process that would go on (the main window would ask whether to
// close). Its peak resident memory goes to the standard output, from the
// process's own accounting: a spawned child's resource usage would report the
// benchmark's own, as a spawned process starts from its parent's peak. A
// window never drawn fails the run instead of holding the benchmark.
[[noreturn]] void terminarTrasMostrar(QApplication &qapp, Dibujadas &d) {
  d.esperar();
  QTimer::singleShot(20000, &qapp, [] { std::_Exit(5); });
  qapp.exec();
  std::_Exit(4);
}

// As the program's main does it.
[[noreturn]] void programa(int argc, char **argv, const QString &carpeta) {
  AplicacionQt qapp(argc, argv);
  Dibujadas &d = vigilar(qapp);
  QApplication::setApplicationName("Norvi32");
  Aplicacion app(carpeta);
  auto bloqueo = std::make_unique<BloqueoBase>(app.carpeta());
  Arranque arranque;
  arranque.idiomaNuevo = 1;
  arranque.mostrarPrincipal = [&bloqueo](Aplicacion &a) {
    // A box the main window shows (a machine without printers is told so)
    // is answered at once: its wait is the user's.
    ui::fijarContestador([](const ui::Cuadro &) { return ui::Contestacion{}; });
    mostrarPrincipal(a, std::move(bloqueo));
  };
  if (Main(app, arranque) != FinArranque::Seguir)
    std::_Exit(3);
  terminarTrasMostrar(qapp, d);
}

// The same main file opened and read by a bare program, and a window.
[[noreturn]] void desnudo(int argc, char **argv, const QString &carpeta) {
  QApplication qapp(argc, argv);
  Dibujadas &d = vigilar(qapp);
  const Instalacion ins = Instalacion::leer(carpeta);
  sqlite3 *db = nullptr;
  const QByteArray ruta = QFile::encodeName(carpeta + "/" + archivos::kPrincipal);
  if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    std::_Exit(3);
  const QByteArray k = "x'" + ins.claves.principal + "'";
  sqlite3_key(db, k.constData(), int(k.size()));
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    std::_Exit(3);
  QWidget w;
  auto *l = new QVBoxLayout(&w);
  l->addWidget(new QLineEdit);
  l->addWidget(new QPushButton(QStringLiteral("Aceptar")));
  w.show();
  terminarTrasMostrar(qapp, d);
}

// The installed folder: a new installation, as the first start makes it,
// whose catalogue is then the generated library's.
QString carpeta() {
  static QTemporaryDir dir;
  static const bool hecha = [] {
    Ajustes a = Ajustes::porDefecto(1);
    instalar::crear(dir.path(), {"IES Banco", "admin", "LLAVE"}, a,
                    QStringLiteral(NORVI_CARPETA_PROGRAMA), QDate::currentDate());
    const Instalacion ins = Instalacion::leer(dir.path());
    db::Conexion c;
    c.abrir(dir.path() + "/" + archivos::kPrincipal, ins.claves.principal,
            dir.path() + "/" + archivos::kUsuarios, ins.claves.usuarios);
    db::Conexion &b = banco::biblioteca().app.conexion();
    const QString origen = b.rutaPrincipal();
    const QByteArray clave = banco::biblioteca().app.instalacion.claves.principal;
    c.Execute("ATTACH DATABASE ? AS banco KEY ?",
              {origen, QString::fromLatin1("x'" + clave + "'")});
    c.BeginTrans();
    c.Execute("DELETE FROM main.LIBROS");
    c.Execute("INSERT INTO main.LIBROS SELECT * FROM banco.LIBROS");
    c.CommitTrans();
    c.Execute("DETACH DATABASE banco");
    return true;
  }();
  return hecha ? dir.path() : QString();
}

// Runs this executable with `modo` on the folder; the wall time is the
// benchmark's, the peak memory its counter.
void correr(benchmark::State &s, const char *modo) {
  const QByteArray dir = QFile::encodeName(carpeta());
  const QByteArray yo = QFile::encodeName(QCoreApplication::applicationFilePath());
  for (auto _ : s) {
    char *args[] = {const_cast<char *>(yo.constData()), const_cast<char *>(modo),
                    const_cast<char *>(dir.constData()), nullptr};
    int tubo[2];
    if (pipe(tubo) != 0)
      return diferencia(s, std::string(modo) + ": no se puede lanzar");
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, args[0], &acciones, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    QByteArray salida;
    char trozo[256];
    for (ssize_t n; (n = read(tubo[0], trozo, sizeof trozo)) > 0;)
      salida.append(trozo, n);
    close(tubo[0]);
    if (r != 0)
      return diferencia(s, std::string(modo) + ": no se puede lanzar");
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
      return diferencia(s, std::string(modo) + ": el arranque no llega a su ventana");
    // "NNN kB", the last line of what it printed
    const QList<QByteArray> lineas = salida.trimmed().split('\n');
    s.counters["pico_MiB"] = lineas.last().split(' ').first().toDouble() / 1024;
  }
}

void arranque(benchmark::State &s) {
  correr(s, "--programa");
}
void raw_arranque(benchmark::State &s) {
  correr(s, "--desnudo");
}

[[maybe_unused]] const int kArranque =
    intercalar("raw_arranque", raw_arranque, "arranque", arranque, 15, 1);

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--programa") == 0)
    programa(argc, argv, QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--desnudo") == 0)
    desnudo(argc, argv, QString::fromLocal8Bit(argv[2]));
  QCoreApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  carpeta();
  Cocientes r("Cociente del arranque hasta la ventana de acceso frente a un programa Qt que abre "
              "el mismo archivo (objetivo: <= 1.3 en tiempo y en memoria):",
              {{"arranque", "raw_arranque", 0, 1.3, "arranque"},
               {"arranque", "raw_arranque", 0, 1.3, "arranque_memoria", "pico_MiB"}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
