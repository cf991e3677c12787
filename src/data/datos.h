#pragma once
// The library's data: the schema of both databases and its numbered
// migrations, the authority data of a new installation, the sample data set and
// the administrator's row. Everything here writes through an open connection
// (main database with the users database attached as "usuarios").
#include "platform/db/conexion.h"
#include "platform/db/mantenimiento.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace datos {

// The schema version this program writes; both files carry it in
// PRAGMA user_version.
int versionActual();

// Brings both files from whatever version they hold (0: an empty file) to the
// current one, each step in one transaction over both files; a step never
// drops a table or a column. A file newer than this program raises db::Error
// and nothing is changed.
void migrar(db::Conexion &c);
// The same, stopping at version `hasta`: a file as that version of the program
// left it (the stored files of the migration tests are made so).
void migrar(db::Conexion &c, int hasta);

// The report work table ESTPREST with its indexes as this version defines
// them, as tables of a connection's own (db::Conexion::fijarPropias): each
// desk empties, fills and reads its own, which hides the file's, so two
// desks' reports never read each other's rows and a fill writes no file.
// The file's ESTPREST stays as stored files and templates know it.
QStringList tablasPropias();

// After a repair that lost part of the schema: creates, empty, every table and
// index of the main file's version that the file no longer has.
void completarEsquema(db::Conexion &c);

// After every repair of the main file, read whole or rebuilt: removes, in one
// transaction, the rows that point at nothing and that a write meeting another
// desk's change could leave (a reference link of no document), and names them
// in `r.filasSinDueno`. Nothing where the repair lost documents: their links
// are not of no document.
void revisarTrasReparar(db::Conexion &c, db::Reparacion &r);

// Every step the program takes on the main file after its repair, each safe
// to take twice: a rebuilt file given the tables and indexes it lacks and its
// folded texts anew from the documents (completarEsquema), then
// revisarTrasReparar. The repair's record (db::anotarReparacion) then says
// they are done and what they found, for the report; `obs` is told
// "revisada" then.
void terminarReparacion(db::Conexion &c, db::Reparacion &r, const db::Observador &obs = {});

// Every table and index of the main database as the program defines it at the
// version `c`'s main file has: what a repair rebuilds from when the file's
// own definitions were on a damaged page. The tables the program ships
// filled carry their rows as a new installation in `idioma` has them.
QList<db::Definicion> esquemaConocido(db::Conexion &c, int idioma = 1);
// The same for the users database at schema version `version`: what its
// repair rebuilds from (the users file is then the main file of a connection
// of its own).
QList<db::Definicion> esquemaUsuarios(int version);
// The users file rebuilt on a connection of its own, where it is the main
// file (db::repararArchivo). A rebuilt file without a single user could not
// be logged into: `nuevo` is asked then for the password hash of a new
// "Administrador" (after the access key was given right), and the result says
// so; where it gives none, the damaged file stays as it is
// (db::ErrorMantenimiento TablasSinRecuperar).
// `sal`: the file's salt as the installation keeps it (db::Claves); `obs` is
// told the repair's steps (db::Observador).
using NuevoAdministrador = std::function<std::optional<QString>()>;
db::Reparacion repararUsuarios(const QString &usuarios, const QByteArray &clave,
                               const QByteArray &sal = {}, const NuevoAdministrador &nuevo = {},
                               const db::Observador &obs = {});

// The authority data of a new installation (one transaction): the CDU classes
// of each language, genres and periodicities, formats, languages, audience
// ratings and a few courses, with the fallback entries. Genres, formats,
// languages, ratings and courses are named in the interface language `idioma`
// (1 Spanish, 2 Catalan, 3 Galician) under the same codes in every language.
void cargarDatosIniciales(db::Conexion &c, int idioma = 1);
// Those data, table by table, as they are written, each row under its place
// in the list from 1: what a repair puts back, under the same numbers, where
// a shipped table's rows cannot be found.
struct TablaInicial {
  QString tabla;
  QStringList columnas;
  QList<QVariantList> filas;
};
QList<TablaInicial> tablasIniciales(int idioma = 1);
// The name of the `i`-th course of those data (0 "1º ESO" ... 6 "Profesorado")
// in `idioma`; empty past the last.
QString cursoInicial(int i, int idioma);

// The code the authority data give the entry of `tabla` ("GENECINE" with its
// group, "FORMATOS", "IDIOMAS", "CALIFICACION") whose Spanish name is
// `nombre`; 0 when there is none.
int codigoInicial(const QString &tabla, const QString &nombre, int grupo = 0);

// The sample data set (one transaction): documents, subject references and
// their links, members and current loans falling due around `hoy`. Codes of
// genres, formats, languages and ratings are taken from the authority tables by
// name, so the authority data should be loaded first (a missing entry gives 0).
// The loans' courses are named as the courses of `idioma`.
void cargarDatosDemo(db::Conexion &c, QDate hoy, int idioma = 1);

// The row of the user "Administrador": every right and the lend right granted,
// the password as given (a libsodium Argon2id string, "$argon2id$..."; anything
// else raises db::Error so that no password is ever stored in clear here) and
// the first maintenance date.
void crearAdministrador(db::Conexion &c, const QString &hash, QDate repara);

// A new installation's two files, empty (version 0), brought to the current
// version with the authority data, the sample data and the administrator, all
// in one transaction: either all of it is there or none. `paso` is called
// between the steps, inside the transaction.
void crearInstalacion(db::Conexion &c, const QString &hashAdministrador, QDate hoy,
                      const std::function<void(const char *paso)> &paso = {}, int idioma = 1);

// The number of characters a text field holds ("LIBROS", "TITU" -> 125), names
// compared without regard to case. 0 for fields without a size (numbers, dates,
// long texts); -1 for a table or field that does not exist. The engine stores
// longer texts whole, so every writer of typed text cuts it with recortar(),
// which also keeps a text of a field with a size on one line as its box does
// (texto::unaLinea) and counts and cuts whole characters (texto::primeras).
int tamanoCampo(const QString &tabla, const QString &campo);
QString recortar(const QString &tabla, const QString &campo, const QString &valor);

// The fields of a table of the main file that hold a date ("ALUMNOS" ->
// FEPE, FEDE): each written as ISO text "yyyy-mm-dd", or empty text or NULL
// where there is none. Empty for a table without any.
QStringList camposDeFecha(const QString &tabla);

// Codes of the errors this layer raises itself (db::Error::codigo()).
enum CodigoError {
  ClaveEnClaro = 3900, // crearAdministrador was given something that is not a hash
  // A file written by a newer program; partes(): the file, its version and
  // the newest this program knows.
  VersionPosterior = 3901,
};

// Codes of the authority tables.
inline constexpr int GeneroSustituto = 27;  // GENE of documents whose genre was deleted
inline constexpr int CodigoSustituto = 1;   // FORM, IDIO, PUBL likewise
inline constexpr int SumaCodigoNuevo = 500; // a new entry's code: automatic number + 500

// The sample data set, which the deletion of the sample data removes.
namespace demo {
inline constexpr int PrimerDocumento = 6, UltimoDocumento = 23;
inline constexpr int PrimeraReferencia = 1, UltimaReferencia = 27;
inline constexpr int PrimerSocio = 1, UltimoSocio = 5;

// A sample record as the installation wrote it: its number and the fields
// that tell it from a record a librarian later put on that number (a
// document's title, a reference's text, a member's name and surnames).
struct Muestra {
  int numero;
  QList<QPair<QString, QString>> campos; // field, value
};
QList<Muestra> documentos();
QList<Muestra> referencias();
QList<Muestra> socios();
} // namespace demo

// Ordinal positions of the fields of USUARIOS. The menu rights are read by
// position, so these numbers are part of the file format.
namespace derechos {
inline constexpr int Gestion = 0;  // items 0-8 of mGestión at 0-8
inline constexpr int Listados = 9; // items 0-13 of mListados at 9-22
inline constexpr int Manten = 23;  // items 0-21 of mManten at 23-44
inline constexpr int Estad = 45;   // items 0-8 of mEstad at 45-53
inline constexpr int Corres = 53;  // items 1-7 of mCorres at 54-60 (item n at Corres + n)
inline constexpr int Herr = 61;    // items 0-10 of mHerr at 61-71
inline constexpr int HerrItem11 = 112, HerrItem12 = 113; // items 11 and 12 of mHerr
inline constexpr int Ayud = 72;                          // items 0-5 of mAyud at 72-77
inline constexpr int Cabeceras = 95;                     // the seven menu headers at 95-101
inline constexpr int NumCabeceras = 7;

// Named fields, all outside the rights positions.
inline constexpr int Usuario = 78, Clave = 79, CampoPrestar = 80, Repara = 81;
inline constexpr int MIFT0 = 82; // mIFT0-mIFT6 at 82-88
inline constexpr int MSoc0 = 89; // mSoc0-mSoc3 at 89-92
inline constexpr int MCDU1 = 93; // mCDU1, mCDU2 at 93-94
inline constexpr int MMant19 = 102;

// The fields of version 1; version 11 adds, after them, the row's own number,
// never given to another user (IdUSUA, the rowid).
inline constexpr int NumColumnas = 114;
inline constexpr int IdUsuario = NumColumnas;

// The position of the right of item `item` of the menu with header number
// `cabecera` (0 mGestión ... 6 mAyud), or -1 when that item does not exist.
int posicion(int cabecera, int item);
// True for the positions that hold a menu right (0-77, 95-101, 112, 113).
bool esDerecho(int posicion);
} // namespace derechos

} // namespace datos
