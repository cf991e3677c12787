#pragma once
// Compaction and repair of the main database. Both close the connection and
// always leave it open again on the main file, which is never left half
// written: the new file is complete and synced before it takes the old one's
// name in one rename.
#include "platform/db/conexion.h"

#include <QMap>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace db {

struct Claves {
  Claves(QByteArray p = {}, QByteArray u = {}, QByteArray sp = {}, QByteArray su = {})
      : principal(std::move(p)), usuarios(std::move(u)), salPrincipal(std::move(sp)),
        salUsuarios(std::move(su)) {}
  QByteArray principal, usuarios;
  // The salt of each file (its first 16 bytes, in hex; empty where not
  // known). Not secret, but without it no page of the file can be read: kept
  // beside the keys, it tells a damaged first page from a wrong key and lets
  // such a file be rebuilt.
  QByteArray salPrincipal, salUsuarios;
};

// The salt of an encrypted file, in hex; empty for a file shorter than it.
QByteArray salDe(const QString &archivo);

// Called with the name of each step as it starts; tests use it to stop the
// process at a chosen point.
using Observador = std::function<void(const char *paso)>;

// The file that a compaction writes before it replaces the original: the
// original's name with its last character turned into "N".
QString nombreTemporal(const QString &principal);

// What a compaction of `principal` stopped before its copy took the name
// leaves beside it: the copy with its journal (the whole catalogue again) and
// the side file of roots half written. The file itself is as it was, so they
// are worth nothing; but they are also those of a compaction another desk is
// running: removed only by a copy of the program alone.
bool hayRestosDeCompactacion(const QString &principal);
void borrarRestosDeCompactacion(const QString &principal);

// The main file is held exclusively from the copy to the rename: another
// connection's write in progress is waited for (Conexion::espera), and
// refused as SQLITE_BUSY when it does not end in time. Throws Error when it
// fails; the original is then untouched and reopened.
void compactar(Conexion &c, const Claves &k, const Observador &obs = {});

// One object of the main database as the program itself defines it (its
// schema at the file's version): what a repair rebuilds when the file's own
// definition was on a damaged page.
struct Definicion {
  QString tipo, nombre, tabla, sql; // as in sqlite_master
  // A table the program fills from others once the file is rebuilt: its rows
  // are never counted as lost.
  bool derivada = false;
  // A table the program ships filled (the CDU classes, genres, formats...):
  // the rows a new installation gives it, under these columns, each under
  // its place in the list from 1. A repair that cannot find rows of the
  // table puts those back under the same numbers.
  QStringList columnasIniciales;
  QList<QVariantList> filasIniciales;
  // The columns of a table that hold a date as the program writes every one:
  // ISO text "yyyy-mm-dd", or empty text or NULL where there is none. A page
  // with another text in one of them is not that table's.
  QStringList fechas;
};

struct Reparacion {
  // The engine's own lines (in English), for a developer: empty when the
  // integrity check said "ok". Never shown as they are.
  QStringList problemas;
  bool reconstruida = false;
  QString archivoDanado; // where the damaged original was kept
  int tablasCopiadas = 0;
  // Rows known to exist (through the table or one of its indexes) that could
  // not be read, in all.
  int filasPerdidas = 0;
  // Every table that lost rows, with how many; kFilasSinContar where rows
  // were lost that nothing left in the file can count.
  QMap<QString, int> perdidasPorTabla;
  static constexpr int kFilasSinContar = -1;
  // Tables whose rows could not be found at all: the rebuilt file has them
  // empty, and their rows are only in the damaged copy.
  QStringList tablasPerdidas;
  // Tables the program ships filled whose rows could not be found: filled
  // again as a new installation has them, each row under its own number.
  QStringList tablasRestauradas;
  // Tables the program ships filled that kept rows of the school's own but
  // lost shipped rows nothing could prove: those were put back as shipped,
  // each under its own number, among the rows read.
  QStringList tablasCompletadas;
  // Every table with a page that did not read, in the file's order.
  QStringList tablasDanadas;
  // A users file of which no user could be recovered was given a new
  // "Administrador" (datos::repararUsuarios).
  bool administradorNuevo = false;
  // Tables whose definition was on a damaged page and whose rows were found
  // again under the program's own definition.
  QStringList tablasRecuperadas;
  // Rows that pointed at nothing, removed by the caller's own check after the
  // repair, by table (datos::revisarTrasReparar).
  QMap<QString, int> filasSinDueno;
  // The tables, indexes and triggers whose definition was on a damaged page
  // and was made again from the program's own.
  QStringList definicionesRehechas;
  // A file cut inside its first page (cortadaEnSuPrimeraPagina), rebuilt
  // with no row of its own: the bytes it had; -1 for any other repair.
  qint64 bytesCortada = -1;
};

// Makes a second name for a file, as ::link does (0, or -1 and errno). The
// damaged file is kept by a hard link; where the file system has none (vfat,
// exFAT, many network shares) by a copy.
using Enlazador = std::function<int(const char *de, const char *a)>;

// Checks the main database; a damaged file, or one the check itself cannot
// read, is rebuilt from what can be read into a fresh file, the old one kept
// beside it. The automatic numbering goes on where it was. A file of which
// nothing can be read is left as it is (ErrorMantenimiento NadaLegible); a
// table whose rows cannot be found is rebuilt empty, or as a new installation
// has it when the program ships it filled, and named in the result.
// `esquema` is the program's own definition of the main database at the
// file's version: a table or index whose definition cannot be read is rebuilt
// from it, and the rows of such a table are looked for among the file's pages.
// `aceptar` is called with the rebuilt file, closed and synced, before it
// takes the original's name, and may add to what the repair says: an Error
// thrown there leaves the original as it is (a file the program cannot work
// with, though every table was found).
//
// What the repair found is written beside the file (anotarReparacion) before
// the rebuilt file takes the name; the caller finishes the repair's own steps
// on it, and removes it once the report has been shown.
using Aceptacion = std::function<void(const QString &reconstruida, Reparacion &r)>;
// `destino`: the file the rebuilt one replaces, when `c` is open on a
// stand-in of it (see repararArchivo); the connection is left open on it.
Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs = {},
                   const Enlazador &enlazar = {}, const QList<Definicion> &esquema = {},
                   const Aceptacion &aceptar = {}, const QString &destino = {});

// Whether `archivo` is shorter than one page, empty included: no key makes
// it a database (an empty one would be taken for a new database), so it is a
// file cut inside its first page, whatever its key.
bool cortadaEnSuPrimeraPagina(const QString &archivo);

// The repair of `principal` (a file not open anywhere), `c` opened for it and
// left open on it. A file whose first page does not read, where the salt
// kept in `k` shows that its other pages do with the key, is rebuilt from a
// copy given a new first page: an empty schema at `version`, so that every
// table is looked for among the pages. So is a file cut inside its first
// page, which has no page to look in: it is rebuilt with no row of its own.
// `esquema` gives the program's own definitions at the version of the file
// `c` is open on.
using EsquemaDe = std::function<QList<Definicion>(Conexion &)>;
Reparacion repararArchivo(Conexion &c, const QString &principal, const QString &usuarios,
                          const Claves &k, const EsquemaDe &esquema, qint64 version,
                          const Observador &obs = {}, const Aceptacion &aceptar = {});

// What opening the main file alone with its key tells about it.
enum class EstadoArchivo {
  SinDano, // it reads, or fails for another reason than damage
  // The key is right but a page fails: the first page reads, or, with the
  // salt, the first does not and others do. Or the file is cut inside its
  // first page, whatever the key.
  Danado,
  ClaveIncorrecta, // no page reads: a wrong key, or not a database
};
// `sal`: the file's salt as kept (Claves), or empty. A lock another desk
// holds is waited for as `esperar` says (as the program's connection waits:
// Conexion::comoEsperar); past that wait, or when the user stops it, the
// file cannot be examined and ErrorApertura says it is in use.
EstadoArchivo examinar(const QString &principal, const QByteArray &clavePrincipal,
                       const QByteArray &sal = {}, const ComoEsperar &esperar = {});
// Whether the first page of `archivo` does not read though others do with
// `clave` and `sal`.
bool primeraPaginaDanada(const QString &archivo, const QByteArray &clave, const QByteArray &sal);
// The same, and then every page of the file read (the engine's quick check):
// a page that fails anywhere makes it Danado.
EstadoArchivo examinarEntero(const QString &archivo, const QByteArray &clave,
                             const QByteArray &sal = {}, const ComoEsperar &esperar = {});

// Whether the users file has a damaged page. It is small, so the start reads
// all of it: a damaged page would otherwise be met only at the login, with no
// way to repair it. A first page that does not read is called damage only
// where the salt shows other pages read (examinar): otherwise it is a wrong
// key, or not a database, and opening the file says so.
// Locks as examinar's.
bool usuariosDanados(const QString &usuarios, const QByteArray &clave, const QByteArray &sal = {},
                     const ComoEsperar &esperar = {});

// Why the users file does not open alone, or a page of it fails, as the
// error that says it for that file (a first page that no longer reads,
// which the engine takes for a wrong key, is said damaged where the salt
// shows it); nothing where it reads whole, or where another desk holds it.
std::exception_ptr fallaDeUsuarios(const QString &usuarios, const QByteArray &clave,
                                   const QByteArray &sal = {}, const ComoEsperar &esperar = {});

// Whether the engine's error says it met a damaged page.
bool diceDano(const Error &e);
// Whether a failure met while working on `archivo` came from damage: the
// engine says so, or, for the failures damage can also give (an error, not a
// database, a disk error), the file read whole says so.
bool vieneDeDano(const Error &e, const QString &archivo, const QByteArray &clave,
                 const QByteArray &sal = {}, const ComoEsperar &esperar = {});

// A file in which the engine met a damaged page while the program worked is
// marked, beside it, by a file of the same name ending in "-reparar" (the
// connection does it), so that the next start checks the file whole and
// offers its repair. The mark goes when the file is found whole or rebuilt.
// A commit over both files that failed (a full disk) can leave its
// super-journal ("QNT.MDB-mj" and eight characters) behind, which nothing
// would ever remove. One is needed only while a journal of either file names
// it, and journals live from before it is made until after it is removed:
// those listed before neither journal was there are removed.
void borrarSuperdiariosSueltos(const QString &principal, const QString &usuarios);

QString marcaDeDano(const QString &archivo);
void senalarDano(const QString &archivo);
bool danoSenalado(const QString &archivo);
void olvidarDano(const QString &archivo);

// Where each table and index of a file begins (its root page), kept beside
// it ("QNT.MDB-raices"): a damaged page of the file's definitions takes that
// away, and the file's own pages cannot always tell it back (tables of one
// shape, an empty table beside any other). Not secret: names and page
// numbers. One set of them, or two while a new file is about to take the
// name (a compaction, a repair): the file's before and after, told apart by
// the schema number of the file's header (PRAGMA schema_version).
// A repair trusts it only as the installation's own: it carries a keyed hash
// (HMAC-SHA256) under a key derived from the file's own key, never the key
// itself, so that one edited by hand, copied from another installation, cut
// or of the earlier unsigned form reads as none, and the next start writes
// the file's own in its place.
QString archivoDeRaices(const QString &archivo);
struct Raices {
  qint64 esquema = 0;
  // The file's page count when the set was taken (PRAGMA page_count), under
  // the same hash: the file holds at least as many until a compaction or a
  // repair makes another (pages freed stay in the file), and grows past it
  // by what is written until the next start keeps a new set.
  qint64 paginas = 0;
  struct Objeto {
    QString tipo, nombre, tabla; // as in sqlite_master
    qint64 raiz = 0;
    bool operator==(const Objeto &) const = default;
  };
  QList<Objeto> objetos; // in the file's order
  bool operator==(const Raices &) const = default;
};
// The sets kept beside `archivo`, whose key (as Claves holds it) is
// `clave`; none where there is no such file, it cannot be read, or its hash
// is not that key's.
QList<Raices> leerRaices(const QString &archivo, const QByteArray &clave);
// Written whole (archivo.h) or not at all; false when it could not be. The
// roots only help a later repair: a failure stops nothing.
bool escribirRaices(const QString &archivo, const QByteArray &clave, const QList<Raices> &juegos);
// The roots of the database `esquema` ("main", "usuarios", an attached copy)
// of `c`, as its schema reads now. Throws Error.
Raices raicesDe(Conexion &c, const QString &esquema);
// Keeps the roots of `esquema` of `c` (whose file is `archivo`, its key
// `clave`) beside it when what is kept is missing or not theirs. Never
// throws: a schema that does not read, or a folder that cannot be written,
// keeps what it has.
void guardarRaices(Conexion &c, const QString &esquema, const QString &archivo,
                   const QByteArray &clave);

// A repair's record beside `archivo` ("QNT.MDB-reparada"): what it found, so
// that a stop after the rebuilt file took the name (a power cut before the
// report) loses nothing of what the school must be told. Not secret: table
// names and counts, and where the damaged copy is.
QString registroDeReparacion(const QString &archivo);
// Written whole or not at all; `revisada`: the caller's steps after the
// repair (datos::terminarReparacion) are done, and `r` holds what they found;
// `dicha`: its report has been shown, those steps failed, and only they are
// left to the next start.
// Throws ErrorMantenimiento RegistroNoEscrito.
void anotarReparacion(const QString &archivo, const Reparacion &r, bool revisada,
                      bool dicha = false);
struct ReparacionSinDecir {
  Reparacion reparacion;
  bool revisada = false;
  bool dicha = false;
};
// The repair recorded beside `archivo` whose rebuilt file took the name and
// whose report was not shown. A record of a repair stopped before the rename
// is removed: the file is still the damaged one, and claims nothing. Only
// where no other copy of the program has the files open: a repair in
// progress has its record too.
std::optional<ReparacionSinDecir> reparacionSinDecir(const QString &archivo);
void olvidarReparacion(const QString &archivo);
// The files a repair of `archivo` works with beside it (the rebuilt file
// before it takes the name, the copies it reads from), which a stop leaves
// behind; like reparacionSinDecir, only for a copy of the program alone.
bool hayRestosDeReparacion(const QString &archivo);
void borrarRestosDeReparacion(const QString &archivo);

// Failures of compaction and repair themselves (not of the engine), with what
// to say about them; texto() is a Spanish fallback.
class ErrorMantenimiento : public Error {
public:
  enum Motivo {
    CopiaNoGuardada,      // datos: the damaged copy's name
    NoSeSustituye,        // datos: the main file, the new one
    CompactadaIncorrecta, // datos: what the check said
    CompactadaIncompleta, // datos: the table
    NadaLegible,          // datos: the main file
    TablasSinRecuperar,   // datos: the main file, the tables (joined)
    RegistroNoEscrito,    // datos: the repair's record
    SinSitio,             // datos: the main file, the bytes a repair needs, those free
  };
  ErrorMantenimiento(int codigo, Motivo m, const QStringList &datos, const QString &texto)
      : Error(codigo, texto), motivo_(m), datos_(datos) {}
  Motivo motivo() const { return motivo_; }
  const QStringList &datos() const { return datos_; }

private:
  Motivo motivo_;
  QStringList datos_;
};

} // namespace db
