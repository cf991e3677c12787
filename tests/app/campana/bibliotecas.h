#pragma once
// The libraries the damage campaign breaks, made by the program itself once
// per run, and what each file held before any damage: its rows, its objects
// and which pages each table's tree, each index and the schema stand on.
#include "platform/db/mantenimiento.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace campana {

// A new installation (the shipped lists alone); a used one as the program
// and its upgrades leave it, never compacted; the same after a compaction,
// whose schema number was then set back to the used one's, as a rebuild
// that keeps the number leaves it; a used one of a school that works in
// Catalan, whose shipped lists are a new Catalan installation's
// (NuevaCatalana, never damaged: what a list filled again is held to); the
// compacted one whose users file then took the school's whole team, a login
// per librarian and per helper, as the users window saves them: users over
// several leaves, their name index over more than one page.
enum class Biblioteca { Nueva, Usada, Compactada, Catalana, NuevaCatalana, Equipo };
// The file a seed breaks: the catalogue or the users file.
enum class Archivo { Principal, Usuarios };

QString nombre(Biblioteca b); // its folder under the campaign's own
QString nombre(Archivo a);    // "QNT.MDB", "usuarios.mdb"
QString esquemaDe(Archivo a); // "main", "usuarios": as a connection attaches it

// The three libraries made in `carpeta`, one folder each with every file of
// the installation (databases, side files of roots, keys with their salts).
void hacerBibliotecas(const QString &carpeta);

struct Analisis {
  qint64 bytes = 0;
  int paginas = 0;
  qint64 numeroEsquema = 0;            // the header's schema number
  QStringList tablas;                  // but the engine's own
  QStringList objetos;                 // every table, index and trigger, as "type name"
  QHash<QString, QStringList> antes;   // every row of each table, as text, sorted
  QHash<QString, qint64> secuencias;   // the automatic numbers, by table
  QHash<QString, QSet<int>> paginasDe; // a table's tree and its long values' pages
  QHash<QString, QSet<int>> indicesDe; // the pages of a table's indexes
  QHash<int, int> filasEnHoja;         // the rows on each leaf of a table's tree
  QSet<int> esquema;                   // the schema's own tree and long values
  QSet<int> libres;
  QHash<QString, int> raices;
  // What each page is, for a person reading a seed: "raíz de LIBROS".
  QHash<int, QString> queEs;
  // Pages a damage is most often met on to some effect: roots, the schema,
  // inner pages.
  QList<int> notables;
  QString ruta;
};

// The state of `archivo` of the library in `carpeta`, read with `claves`
// (sal included).
Analisis analizar(const QString &carpeta, Archivo archivo, const db::Claves &claves);

// The keys of the installation in `carpeta`, with the salts its start keeps.
db::Claves clavesDe(const QString &carpeta);

} // namespace campana
