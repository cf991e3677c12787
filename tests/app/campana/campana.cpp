// The random damage campaign: libraries made by the program, broken by
// seeds, repaired by the start's own path, every rule of the repair checked.
//
//   campana_danos --semilla N          one seed, said in full
//   campana_danos --semillas ARCHIVO [--parte K/N]
//                                       the seeds of a table (its K-th of N parts)
//   campana_danos --segundos S [--hilos J] [--fallos ARCHIVO] [--registro ARCHIVO]
//                                       new seeds for S seconds, each failing one said
//                                       (and written to --fallos; every seed, with its
//                                       kinds of damage and time, to --registro)
//
// Each seed runs in a process of its own, bounded in the length of any file
// it writes and in time: a repair that writes without end or never ends is
// that seed's failure, never a full disk or a suite that hangs.
#include "bibliotecas.h"
#include "danos.h"
#include "semilla.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace {

// Far above what any repair of these libraries needs, far below a disk.
constexpr qint64 kSegundosPorSemilla = 60;
constexpr qint64 kMemoria = qint64(4) << 30;

qint64 cotaDura(const QString &bibliotecas) {
  qint64 mayor = 0;
  for (const QFileInfo &d : QDir(bibliotecas).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QFileInfo &f : QDir(d.filePath()).entryInfoList(QDir::Files))
      mayor = std::max(mayor, f.size());
  return 4 * mayor + (1 << 20);
}

int hijo(const QString &bibliotecas, quint64 semilla, bool detalle) {
  const rlimit archivo{rlim_t(cotaDura(bibliotecas)), rlim_t(cotaDura(bibliotecas))};
  setrlimit(RLIMIT_FSIZE, &archivo);
  const rlimit sinVolcado{0, 0};
  setrlimit(RLIMIT_CORE, &sinVolcado);
  // A repair that reads without end (a side file that is a link to
  // /dev/zero) fails its seed, not the machine the suite runs on.
  const rlimit memoria{rlim_t(kMemoria), rlim_t(kMemoria)};
  setrlimit(RLIMIT_AS, &memoria);
  QTextStream salida(stdout);
  try {
    const int r = campana::ejecutarSemilla(bibliotecas, semilla, detalle, salida);
    salida.flush();
    return r;
  } catch (const std::bad_alloc &) {
    salida << "FALLO memoria: más de " << (kMemoria >> 30) << " GB\n";
    salida.flush();
    return 1;
  } catch (const std::exception &e) {
    salida << "FALLO arnes: " << e.what() << "\n";
    salida.flush();
    return 2;
  }
}

struct Fin {
  quint64 semilla;
  bool bien;
  QString salida; // the child's own, then what ended it
  qint64 ms;
};

// Runs the seeds `siguiente` gives (nullopt: no more), `hilos` at once, each
// in a child process of this program; `alTerminar` is told each.
void correr(const QString &bibliotecas, int hilos, bool detalle,
            const std::function<std::optional<quint64>()> &siguiente,
            const std::function<void(const Fin &)> &alTerminar) {
  struct Hijo {
    pid_t pid;
    quint64 semilla;
    QElapsedTimer reloj;
    QString salida;
    bool matado = false;
  };
  QTemporaryDir salidas;
  QList<Hijo> vivos;
  const QByteArray programa = QFile::encodeName(QCoreApplication::applicationFilePath());
  bool quedan = true;
  while (quedan || !vivos.isEmpty()) {
    while (quedan && vivos.size() < hilos) {
      const std::optional<quint64> s = siguiente();
      if (!s) {
        quedan = false;
        break;
      }
      Hijo h;
      h.semilla = *s;
      h.salida = QDir(salidas.path()).filePath(QString::number(*s));
      const QByteArray ruta = QFile::encodeName(h.salida), dir = QFile::encodeName(bibliotecas),
                       numero = QByteArray::number(*s);
      posix_spawn_file_actions_t acciones;
      posix_spawn_file_actions_init(&acciones);
      posix_spawn_file_actions_addopen(&acciones, 1, ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      posix_spawn_file_actions_adddup2(&acciones, 1, 2);
      QList<QByteArray> args{programa, "--hijo", dir, numero};
      if (detalle)
        args << "--detalle";
      std::vector<char *> argv;
      for (QByteArray &a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      h.reloj.start();
      if (posix_spawn(&h.pid, programa.constData(), &acciones, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("no se lanza el proceso de una semilla");
      posix_spawn_file_actions_destroy(&acciones);
      vivos << h;
    }
    int estado = 0;
    const pid_t pid = waitpid(-1, &estado, WNOHANG);
    if (pid > 0) {
      for (qsizetype i = 0; i < vivos.size(); ++i) {
        if (vivos[i].pid != pid)
          continue;
        const Hijo h = vivos.takeAt(i);
        QFile f(h.salida);
        f.open(QIODevice::ReadOnly);
        Fin fin{h.semilla, false, QString::fromUtf8(f.readAll()), h.reloj.elapsed()};
        f.close();
        QFile::remove(h.salida);
        if (WIFEXITED(estado)) {
          fin.bien = WEXITSTATUS(estado) == 0;
          if (WEXITSTATUS(estado) > 1 && !fin.salida.contains(QLatin1String("FALLO ")))
            fin.salida +=
                QStringLiteral("FALLO arnes: el proceso terminó con %1\n").arg(WEXITSTATUS(estado));
        } else if (WIFSIGNALED(estado)) {
          const int senal = WTERMSIG(estado);
          if (h.matado)
            fin.salida += QStringLiteral("FALLO tiempo: más de %1 s\n").arg(kSegundosPorSemilla);
          else if (senal == SIGXFSZ)
            fin.salida += QStringLiteral("FALLO cota-dura: un archivo pasó de %1 bytes\n")
                              .arg(cotaDura(bibliotecas));
          else
            fin.salida += QStringLiteral("FALLO senal: terminó por la señal %1 (%2)\n")
                              .arg(senal)
                              .arg(QString::fromLocal8Bit(strsignal(senal)));
        }
        alTerminar(fin);
        break;
      }
      continue;
    }
    for (Hijo &h : vivos)
      if (!h.matado && h.reloj.elapsed() > kSegundosPorSemilla * 1000) {
        kill(h.pid, SIGKILL);
        h.matado = true;
      }
    QThread::msleep(20);
  }
}

// A failing seed in one line: what it broke, each rule once.
QString resumen(const Fin &f) {
  QStringList fallos;
  QString cabecera;
  for (const QString &l : f.salida.split(QLatin1Char('\n'))) {
    if (l.startsWith(QLatin1String("CLASES ")))
      cabecera = l.mid(7).trimmed();
    if (l.startsWith(QLatin1String("FALLO ")) && fallos.size() < 4)
      fallos << l.mid(6);
  }
  return QStringLiteral("%1  # %2 | %3")
      .arg(f.semilla)
      .arg(cabecera, fallos.join(QLatin1String("; ")));
}

QList<quint64> leerSemillas(const QString &ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error("no se lee " + ruta.toStdString());
  QList<quint64> r;
  for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString n = l.section(QLatin1Char('#'), 0, 0).trimmed();
    if (!n.isEmpty())
      r << n.toULongLong();
  }
  return r;
}

// The K-th of N parts of a table ("K/N"), every N-th seed from the K-th:
// the parts run side by side as tests of their own.
QList<quint64> elegirParte(const QList<quint64> &todas, const QString &parte) {
  if (parte.isEmpty())
    return todas;
  const int k = parte.section(QLatin1Char('/'), 0, 0).toInt(),
            n = parte.section(QLatin1Char('/'), 1, 1).toInt();
  if (n < 1 || k < 1 || k > n)
    throw std::runtime_error("--parte es K/N, con 1 <= K <= N");
  QList<quint64> r;
  for (qsizetype i = k - 1; i < todas.size(); i += n)
    r << todas.at(i);
  return r;
}

int uso() {
  std::cerr << "uso: campana_danos --semilla N | --semillas ARCHIVO [--parte K/N] | "
               "--segundos S [--hilos J] [--fallos ARCHIVO] [--registro ARCHIVO]  [--bibliotecas "
               "CARPETA]\n";
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList a = app.arguments();
  const auto valor = [&](const char *nombre) -> std::optional<QString> {
    const qsizetype i = a.indexOf(QLatin1String(nombre));
    if (i < 0 || i + 1 >= a.size())
      return std::nullopt;
    return a.at(i + 1);
  };
  if (a.value(1) == QLatin1String("--hijo"))
    return hijo(a.value(2), a.value(3).toULongLong(), a.contains(QLatin1String("--detalle")));

  QTemporaryDir propias;
  QString bibliotecas = valor("--bibliotecas").value_or(QString());
  try {
    if (bibliotecas.isEmpty() || !QFileInfo::exists(QDir(bibliotecas).filePath("nueva"))) {
      if (bibliotecas.isEmpty())
        bibliotecas = propias.path();
      QElapsedTimer t;
      t.start();
      campana::hacerBibliotecas(bibliotecas);
      std::cout << "bibliotecas hechas en " << t.elapsed() << " ms\n" << std::flush;
    }
  } catch (const std::exception &e) {
    std::cerr << "no se hacen las bibliotecas: " << e.what() << "\n";
    return 2;
  }

  QTextStream salida(stdout);
  if (const auto n = valor("--semilla")) {
    int r = 1;
    correr(
        bibliotecas, 1, true,
        [s = std::optional<quint64>(n->toULongLong())]() mutable {
          return std::exchange(s, std::nullopt);
        },
        [&](const Fin &f) {
          salida << f.salida << (f.bien ? "bien" : "FALLA") << " (" << f.ms << " ms)\n";
          r = f.bien ? 0 : 1;
        });
    return r;
  }

  const int hilos = valor("--hilos").value_or(QStringLiteral("1")).toInt();
  QList<quint64> tabla;
  std::optional<qint64> segundos;
  if (const auto archivo = valor("--semillas")) {
    try {
      tabla = elegirParte(leerSemillas(*archivo), valor("--parte").value_or(QString()));
    } catch (const std::exception &e) {
      std::cerr << e.what() << "\n";
      return 2;
    }
  } else if (const auto s = valor("--segundos")) {
    segundos = s->toLongLong();
  } else {
    return uso();
  }
  QFile fallos(valor("--fallos").value_or(QString())),
      registro(valor("--registro").value_or(QString()));
  if (!fallos.fileName().isEmpty())
    fallos.open(QIODevice::Append | QIODevice::Text);
  if (!registro.fileName().isEmpty())
    registro.open(QIODevice::Append | QIODevice::Text);
  QElapsedTimer reloj;
  reloj.start();
  std::random_device azar;
  qsizetype siguiente = 0;
  int hechas = 0, malas = 0;
  qint64 ms = 0;
  correr(
      bibliotecas, std::max(1, hilos), false,
      [&]() -> std::optional<quint64> {
        if (segundos) {
          if (reloj.elapsed() >= *segundos * 1000)
            return std::nullopt;
          return campana::kTerceraTanda + (quint64(azar()) << 32 | azar()) % campana::kSegundaTanda;
        }
        if (siguiente >= tabla.size())
          return std::nullopt;
        return tabla.at(siguiente++);
      },
      [&](const Fin &f) {
        ++hechas;
        ms += f.ms;
        if (registro.isOpen()) {
          const QString c = f.salida.section(QStringLiteral("CLASES "), 1).section('\n', 0, 0);
          registro.write(QStringLiteral("%1 %2 %3 # %4\n")
                             .arg(f.semilla)
                             .arg(f.bien ? "bien" : "falla")
                             .arg(f.ms)
                             .arg(c)
                             .toUtf8());
          registro.flush();
        }
        if (f.bien)
          return;
        ++malas;
        const QString r = resumen(f);
        if (segundos) {
          salida << r << "\n";
        } else {
          salida << f.salida << "\n";
        }
        salida.flush();
        if (fallos.isOpen()) {
          fallos.write((r + QLatin1Char('\n')).toUtf8());
          fallos.flush();
        }
      });
  salida << hechas << " semillas, " << malas << " fallaron; " << (hechas ? ms / hechas : 0)
         << " ms por semilla\n";
  return malas > 0 ? 1 : 0;
}
