#pragma once
// Compaction and repair of the main database. Both close the connection and
// always leave it open again on the main file, which is never left half
// written: the new file is complete and synced before it takes the old one's
// name in one rename.
#include "platform/db/conexion.h"

#include <QStringList>
#include <functional>

namespace db {

struct Claves {
  QByteArray principal, usuarios;
};

// Called with the name of each step as it starts; tests use it to stop the
// process at a chosen point.
using Observador = std::function<void(const char *paso)>;

// The file that a compaction writes before it replaces the original: the
// original's name with its last character turned into "N".
QString nombreTemporal(const QString &principal);

// Throws Error when it fails; the original is then untouched and reopened.
void compactar(Conexion &c, const Claves &k, const Observador &obs = {});

struct Reparacion {
  QStringList problemas; // empty when the integrity check said "ok"
  bool reconstruida = false;
  QString archivoDanado; // where the damaged original was kept
  int tablasCopiadas = 0, filasPerdidas = 0;
};

// Checks the main database; a damaged file is rebuilt from what can be read
// into a fresh file, the old one kept beside it.
Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs = {});

} // namespace db
