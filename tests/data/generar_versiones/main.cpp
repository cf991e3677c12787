// Writes the stored files of released schema versions for the migration tests:
//   generar_versiones tests/data/datos 6
// makes datos/versiones/version6/ as today's program makes a version-6 file.
// Run it once, when a version is released, and commit what it wrote; a folder
// that exists is left alone, since a released file is never remade.
#include "../versiones_guardadas.h"
#include "data/datos.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "uso: generar_versiones CARPETA VERSION...\n");
    return 2;
  }
  const QDir base(args[0]);
  for (const QString &v : args.mid(1)) {
    bool ok = false;
    const int version = v.toInt(&ok);
    if (!ok || version < 1 || version > datos::versionActual()) {
      std::fprintf(stderr, "%s: no es una versión de este programa (1 a %d)\n", qPrintable(v),
                   datos::versionActual());
      return 2;
    }
    const QString destino = base.filePath(prueba::versiones::carpeta(version));
    if (QDir(destino).exists()) {
      std::fprintf(stderr, "%s ya existe: no se rehace\n", qPrintable(destino));
      return 1;
    }
    QDir().mkpath(destino);
    try {
      db::Conexion c;
      c.abrir(QDir(destino).filePath(QStringLiteral("QNT.MDB")), prueba::versiones::kClave,
              QDir(destino).filePath(QStringLiteral("usuarios.mdb")), prueba::versiones::kClave);
      datos::migrar(c, version);
      prueba::versiones::escribirFilas(c, version);
      c.Execute(QStringLiteral("VACUUM"));
      c.cerrar();
    } catch (const db::Error &e) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(destino),
                   static_cast<const std::exception &>(e).what());
      return 1;
    }
    std::printf("%s\n", qPrintable(destino));
  }
  return 0;
}
