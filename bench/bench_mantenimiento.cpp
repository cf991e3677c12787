// The scheduled maintenance (the check of the main file, then its
// compaction, which checks the copy it makes) and the repair of a damaged
// LIBROS root, on the 100,000-document library with its current loans and
// reservations, against what the engine does alone on the same file: its
// integrity check and a VACUUM. So is the repair of damaged pages of
// definitions: those holding LIBROS, ARCHPRES and SOCIOS with a leaf of each
// of them, and every leaf of definitions at once, whose tables come back at
// the roots kept beside the file; and both again with no roots kept (a side
// file lost), where the pages alone decide. Each run works on a fresh copy
// of the files, made outside the time measured.
#include "biblioteca.h"
#include "cocientes.h"
#include "data/datos.h"
#include "platform/db/avance.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/paginas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// The leaf of the tree below `raiz` that holds `rowid`; with no rowid, the
// one in the middle of the tree.
qint64 hoja(db::paginas::Lector &l, qint64 raiz, std::optional<qint64> rowid = {}) {
  for (db::paginas::Pagina p = l.leer(raiz); p.clase == db::paginas::Clase::InteriorTabla;
       p = l.leer(raiz)) {
    qsizetype i = p.hijas.size() / 2;
    if (rowid)
      i = std::lower_bound(p.claves.cbegin(), p.claves.cend(), *rowid) - p.claves.cbegin();
    raiz = p.hijas.value(i);
  }
  return raiz;
}

// Every leaf of the tree below `raiz`.
QList<qint64> hojas(db::paginas::Lector &l, qint64 raiz) {
  QList<qint64> r, pendientes{raiz};
  while (!pendientes.isEmpty()) {
    const qint64 n = pendientes.takeFirst();
    const db::paginas::Pagina p = l.leer(n);
    if (p.clase == db::paginas::Clase::InteriorTabla)
      pendientes << p.hijas;
    else
      r << n;
  }
  return r;
}

struct Archivos {
  QString principal, usuarios;
  db::Claves claves;
  QList<db::Definicion> esquema;
  QList<qint64> raizLibros;
  // The pages of definitions holding LIBROS, ARCHPRES and SOCIOS with a leaf
  // of each; every leaf of definitions.
  QList<qint64> tresTablas, definiciones;
  QHash<QString, qint64> filas; // of every table, before
};

const Archivos &archivos() {
  static const Archivos a = [] {
    banco::Biblioteca &b = banco::bibliotecaConPrestamos();
    db::Conexion &c = b.app.conexion();
    // Compacted once, as a school's file is by its maintenance: the roots
    // its compaction keeps beside it go with each copy.
    db::compactar(c, b.app.instalacion.claves);
    Archivos a{b.app.ruta(archivos::kPrincipal),
               b.app.ruta(archivos::kUsuarios),
               b.app.instalacion.claves,
               datos::esquemaConocido(c),
               {c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'LIBROS'").toLongLong()},
               {},
               {},
               {}};
    for (const QVariantList &f :
         c.consulta("SELECT name FROM sqlite_master WHERE type = 'table'").todas())
      a.filas.insert(
          f.value(0).toString(),
          c.escalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(f.value(0).toString()))
              .toLongLong());
    db::paginas::Lector l(a.principal, a.claves.principal, c.escalar("PRAGMA page_size").toInt());
    for (const char *t : {"LIBROS", "ARCHPRES", "SOCIOS"}) {
      const QVariantList f =
          c.consulta("SELECT rowid, rootpage FROM sqlite_master WHERE name = ?", {t})
              .todas()
              .value(0);
      for (qint64 p : {hoja(l, 1, f.value(0).toLongLong()), hoja(l, f.value(1).toLongLong())})
        if (!a.tresTablas.contains(p))
          a.tresTablas << p;
    }
    a.definiciones = hojas(l, 1);
    c.cerrar();
    return a;
  }();
  return a;
}

// Whether a copy takes the roots its compaction kept beside the file, or
// none, as a file whose side file was lost.
enum class Raices { Guardadas, Ninguna };

// A copy of the library's files in `d`, opened on `c`; `danadas`, its pages
// zeroed first.
void copia(const QTemporaryDir &d, db::Conexion &c, const QList<qint64> &danadas,
           Raices raices = Raices::Guardadas) {
  const Archivos &a = archivos();
  const QString p = d.filePath("QNT.MDB"), u = d.filePath("usuarios.mdb");
  QFile::copy(a.principal, p);
  QFile::copy(a.usuarios, u);
  const QFileInfo junto(a.principal);
  if (raices == Raices::Guardadas)
    for (const QFileInfo &f :
         junto.dir().entryInfoList({junto.fileName() + "-raices*"}, QDir::Files))
      QFile::copy(f.filePath(), d.filePath(f.fileName()));
  QFile f(p);
  f.open(QIODevice::ReadWrite);
  for (qint64 n : danadas) {
    f.seek((n - 1) * 1024);
    f.write(QByteArray(1024, '\0'));
  }
  f.close();
  c.abrir(p, a.claves.principal, u, a.claves.usuarios,
          danadas.isEmpty() ? db::Conexion::Apertura::Normal : db::Conexion::Apertura::ParaReparar);
}

// Each run on a fresh copy, made and closed outside the time measured:
// `trabajo` is timed, `comprobar` not. Its counter "silencio_s" is the
// longest time it went without telling its progress: the maintenance window
// is painted only when told, so that is how long it would stand frozen.
template <class Trabajo, class Comprobar>
void medir(benchmark::State &s, const QList<qint64> &danadas, Trabajo trabajo, Comprobar comprobar,
           Raices raices = Raices::Guardadas) {
  qint64 silencio = 0;
  for (auto _ : s) {
    s.PauseTiming();
    QTemporaryDir d;
    db::Conexion c;
    copia(d, c, danadas, raices);
    QElapsedTimer reloj;
    qint64 antes = 0;
    auto dicho = [&] {
      silencio = std::max(silencio, reloj.elapsed() - antes);
      antes = reloj.elapsed();
    };
    s.ResumeTiming();
    reloj.start();
    const db::Reparacion r = [&] {
      const db::SeguirAvance seguir([&](const db::Avance &) { dicho(); });
      return trabajo(c);
    }();
    dicho();
    s.PauseTiming();
    comprobar(s, c, r);
    c.cerrar();
    // A run that found a difference ends there: its time says nothing.
    if (s.error_occurred())
      break;
    s.ResumeTiming();
  }
  s.counters["silencio_s"] = double(silencio) / 1000;
}

void motor(benchmark::State &s) {
  medir(
      s, {},
      [](db::Conexion &c) {
        db::Reparacion r;
        r.problemas << c.escalar("PRAGMA integrity_check").toString();
        c.Execute("VACUUM");
        return r;
      },
      [](benchmark::State &s, db::Conexion &, const db::Reparacion &r) {
        if (r.problemas != QStringList{"ok"})
          diferencia(s, "la biblioteca no está entera");
      });
}

void mantenimiento(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, {},
      [&](db::Conexion &c) {
        const db::Reparacion r = db::reparar(c, a.claves, {}, {}, a.esquema);
        db::compactar(c, a.claves);
        return r;
      },
      [](benchmark::State &s, db::Conexion &, const db::Reparacion &r) {
        if (r.reconstruida)
          diferencia(s, "la biblioteca entera se ha reconstruido");
      });
}

void reparacion(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, a.raizLibros, [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      [](benchmark::State &s, db::Conexion &c, const db::Reparacion &r) {
        if (!r.reconstruida || r.filasPerdidas != 0 || !r.perdidasPorTabla.isEmpty() ||
            c.escalar("SELECT count(*) FROM LIBROS").toInt() != banco::kDocumentos)
          diferencia(s, "la reparación ha perdido documentos");
      });
}

// The rebuilt file's tables against what they had, but PLEGADOS, folded
// anew from LIBROS: `mal(tabla, antes, ahora)` says what is wrong with one,
// if anything.
template <class Mal>
void cadaTabla(benchmark::State &s, db::Conexion &c, const db::Reparacion &r, Mal mal) {
  if (!r.reconstruida) {
    diferencia(s, "la reparación no ha reconstruido el archivo");
    return;
  }
  const Archivos &a = archivos();
  for (auto it = a.filas.cbegin(); it != a.filas.cend(); ++it) {
    if (it.key() == QLatin1String("PLEGADOS"))
      continue;
    const qint64 n =
        c.escalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(it.key())).toLongLong();
    if (const std::optional<QString> m = mal(it.key(), it.value(), n))
      diferencia(s, m->toStdString());
  }
}

// No table comes back with a row it did not have; every table whose pages
// were all whole comes back whole (every leaf of definitions gone, the
// tables of one shape are told apart by the roots kept beside the file),
// and those of `conHoja` lose at most a leaf's rows, each loss said exactly
// in the report.
void comprobarTablas(benchmark::State &s, db::Conexion &c, const db::Reparacion &r,
                     const QStringList &conHoja = {}) {
  cadaTabla(s, c, r, [&](const QString &t, qint64 antes, qint64 n) -> std::optional<QString> {
    if (n > antes || (conHoja.contains(t) ? n < antes - 200 : n != antes))
      return QStringLiteral("%1: %2 filas de %3").arg(t).arg(n).arg(antes);
    if (r.perdidasPorTabla.value(t) != antes - n)
      return QStringLiteral("%1: perdidas %2, dichas %3")
          .arg(t)
          .arg(antes - n)
          .arg(r.perdidasPorTabla.value(t));
    return std::nullopt;
  });
}

void definicionesYHojas(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, a.tresTablas, [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      [](benchmark::State &s, db::Conexion &c, const db::Reparacion &r) {
        comprobarTablas(s, c, r, {"LIBROS", "ARCHPRES", "SOCIOS"});
      });
}

void definiciones(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, a.definiciones,
      [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      [](benchmark::State &s, db::Conexion &c, const db::Reparacion &r) {
        comprobarTablas(s, c, r);
      });
}

// Without the roots kept, tables of one shape whose definitions were lost
// cannot be told apart: none may come back with more rows than it had, and
// each that lost rows is named, with its exact loss or as uncounted.
void comprobarSinRaices(benchmark::State &s, db::Conexion &c, const db::Reparacion &r) {
  cadaTabla(s, c, r, [&](const QString &t, qint64 antes, qint64 n) -> std::optional<QString> {
    const bool dicha = r.tablasRestauradas.contains(t) || r.tablasCompletadas.contains(t) ||
                       r.perdidasPorTabla.value(t, 0) == antes - n ||
                       r.perdidasPorTabla.value(t, 0) == db::Reparacion::kFilasSinContar;
    if (n > antes || (n < antes && !dicha))
      return QStringLiteral("%1: %2 filas de %3, dichas perdidas %4")
          .arg(t)
          .arg(n)
          .arg(antes)
          .arg(r.perdidasPorTabla.value(t, 0));
    return std::nullopt;
  });
}

void definicionesYHojasSinRaices(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, a.tresTablas, [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      comprobarSinRaices, Raices::Ninguna);
}

void definicionesSinRaices(benchmark::State &s) {
  const Archivos &a = archivos();
  medir(
      s, a.definiciones,
      [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      comprobarSinRaices, Raices::Ninguna);
}

constexpr int kRondasMantenimiento = 3;

} // namespace

[[maybe_unused]] const int kMantenimiento =
    intercalar("motor_mantenimiento", motor, "mantenimiento", mantenimiento, kRondasMantenimiento);
[[maybe_unused]] const int kReparacion =
    intercalar("motor_reparacion", motor, "reparacion", reparacion, kRondasMantenimiento);
[[maybe_unused]] const int kDefinicionesYHojas =
    intercalar("motor_definiciones_y_hojas", motor, "definiciones_y_hojas", definicionesYHojas,
               kRondasMantenimiento);
[[maybe_unused]] const int kDefiniciones =
    intercalar("motor_definiciones", motor, "definiciones", definiciones, kRondasMantenimiento);
[[maybe_unused]] const int kDefinicionesYHojasSinRaices =
    intercalar("motor_definiciones_y_hojas_sin_raices", motor, "definiciones_y_hojas_sin_raices",
               definicionesYHojasSinRaices, kRondasMantenimiento);
[[maybe_unused]] const int kDefinicionesSinRaices =
    intercalar("motor_definiciones_sin_raices", motor, "definiciones_sin_raices",
               definicionesSinRaices, kRondasMantenimiento);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a integrity_check + VACUUM del mismo archivo (objetivo <= 1.5):",
              {{"mantenimiento", "motor_mantenimiento", 0, 1.5},
               {"reparacion", "motor_reparacion", 0, 1.5},
               {"definiciones_y_hojas", "motor_definiciones_y_hojas", 0, 1.5},
               {"definiciones", "motor_definiciones", 0, 1.5},
               {"definiciones_y_hojas_sin_raices", "motor_definiciones_y_hojas_sin_raices", 0, 1.5},
               {"definiciones_sin_raices", "motor_definiciones_sin_raices", 0, 1.5}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
