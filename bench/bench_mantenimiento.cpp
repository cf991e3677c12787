// The scheduled maintenance (the check of the main file, then its
// compaction, which checks the copy it makes) and the repair of a damaged
// LIBROS root, on the 100,000-document library, against what the engine does
// alone on the same file: its integrity check and a VACUUM. Each run works on
// a fresh copy of the files, made outside the time measured.
#include "biblioteca.h"
#include "cocientes.h"
#include "data/datos.h"
#include "platform/db/mantenimiento.h"

#include <QCoreApplication>
#include <QFile>

namespace {

struct Archivos {
  QString principal, usuarios;
  db::Claves claves;
  QList<db::Definicion> esquema;
  qint64 raizLibros = 0;
};

const Archivos &archivos() {
  static const Archivos a = [] {
    banco::Biblioteca &b = banco::biblioteca();
    db::Conexion &c = b.app.conexion();
    Archivos a{b.app.ruta(archivos::kPrincipal), b.app.ruta(archivos::kUsuarios),
               b.app.instalacion.claves, datos::esquemaConocido(c),
               c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'LIBROS'").toLongLong()};
    c.cerrar();
    return a;
  }();
  return a;
}

// A copy of the library's files in `d`, opened on `c`; with `danada`, the
// root page of LIBROS zeroed first.
void copia(const QTemporaryDir &d, db::Conexion &c, bool danada) {
  const Archivos &a = archivos();
  const QString p = d.filePath("QNT.MDB"), u = d.filePath("usuarios.mdb");
  QFile::copy(a.principal, p);
  QFile::copy(a.usuarios, u);
  if (danada) {
    QFile f(p);
    f.open(QIODevice::ReadWrite);
    f.seek((a.raizLibros - 1) * 1024);
    f.write(QByteArray(1024, '\0'));
  }
  c.abrir(p, a.claves.principal, u, a.claves.usuarios,
          danada ? db::Conexion::Apertura::ParaReparar : db::Conexion::Apertura::Normal);
}

// Each run on a fresh copy, made and closed outside the time measured:
// `trabajo` is timed, `comprobar` not.
template <class Trabajo, class Comprobar>
void medir(benchmark::State &s, bool danada, Trabajo trabajo, Comprobar comprobar) {
  for (auto _ : s) {
    s.PauseTiming();
    QTemporaryDir d;
    db::Conexion c;
    copia(d, c, danada);
    s.ResumeTiming();
    const db::Reparacion r = trabajo(c);
    s.PauseTiming();
    comprobar(s, c, r);
    c.cerrar();
    s.ResumeTiming();
  }
}

void motor(benchmark::State &s) {
  medir(
      s, false,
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
      s, false,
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
      s, true, [&](db::Conexion &c) { return db::reparar(c, a.claves, {}, {}, a.esquema); },
      [](benchmark::State &s, db::Conexion &c, const db::Reparacion &r) {
        if (!r.reconstruida || r.filasPerdidas != 0 || !r.perdidasPorTabla.isEmpty() ||
            c.escalar("SELECT count(*) FROM LIBROS").toInt() != banco::kDocumentos)
          diferencia(s, "la reparación ha perdido documentos");
      });
}

constexpr int kRondasMantenimiento = 3;

} // namespace

[[maybe_unused]] const int kMantenimiento =
    intercalar("motor_mantenimiento", motor, "mantenimiento", mantenimiento, kRondasMantenimiento);
[[maybe_unused]] const int kReparacion =
    intercalar("motor_reparacion", motor, "reparacion", reparacion, kRondasMantenimiento);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Cocientes r("Cociente frente a integrity_check + VACUUM del mismo archivo (objetivo <= 1.5):",
              {{"mantenimiento", "motor_mantenimiento", 0, 1.5},
               {"reparacion", "motor_reparacion", 0, 1.5}});
  benchmark::RunSpecifiedBenchmarks(&r);
  return r.salida();
}
