#pragma once
// Deleting a document and giving it another registration number: the rows
// of every table that stores the number change in one transaction, and the
// cover pictures follow after the commit. Both leave the shared LIBROS cursor
// (index Registro) on the document the editor shows next. Nothing here
// touches a widget.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Nucleo;
namespace db {
class Conexion;
class Tabla;
} // namespace db

namespace catalogo {

// The LIBROS row as an editor loaded it. Another desk may delete the
// document, give it another number, give its number to a new document or
// change it while the editor shows it: a deletion or a save of the editor
// compares the row as it is now with this one, and never acts on another.
struct FilaCargada {
  qint64 rowid = 0;
  QStringList campos;
  QVariantList valores;
  bool vacia() const { return campos.isEmpty(); }
  QVariant valor(const QString &campo) const { return valores.value(campos.indexOf(campo)); }
  qint64 numero() const { return valor(QStringLiteral("NULI")).toLongLong(); }
};
// The row on which the cursor stands; empty when it stands on none.
FilaCargada filaCargada(db::Tabla &libros);

// What became of a loaded row: still as it was, changed since, or gone (no
// document under its number, or another one: a new document given the number).
enum class Situacion { Igual, Cambiada, Falta };
// `ahora`, when given, receives the row as it is now.
Situacion situacion(db::Conexion &c, const FilaCargada &f, FilaCargada *ahora = nullptr);

// Why a document cannot be deleted now: 685 it is on loan, 686 it is
// reserved, 0 nothing. A loan or reservation left behind would point at
// nothing and follow a later document given the freed number. The editor
// asks before its question; the deletion asks again in its own transaction,
// where another desk's loan can no longer come between.
int impedimentoBorrado(Nucleo &app, qint64 nuli);

struct Borrado {
  enum Estado {
    Hecho,
    // `mensaje` 685 or 686, 1200 (the document loaded is gone) or 1201 (it
    // changed since it was loaded: the cursor stands on it as it is now):
    // nothing changed
    Rechazado,
    Error, // the engine's `texto`: rolled back, nothing changed
  } estado = Hecho;
  int mensaje = 0;
  QString texto;
  QStringList portadas; // cover files left in place (their names)
  bool quedan = true;   // documents are left; the cursor stands on the next
};

// Removes the document with its reference links, contents and adaptation;
// its loan history stays, as the statistics count it. The covers go after
// the commit, so a failure never leaves a document without them.
// Only the document as `cargada` holds it is deleted.
Borrado borrarDocumento(Nucleo &app, const FilaCargada &cargada);

struct Renumeracion {
  enum Estado {
    Hecho,
    Rechazado, // `mensaje` 688, 1110, 895 or 687: nothing changed
    Error,     // the engine's `texto`: rolled back, nothing changed
  } estado = Hecho;
  int mensaje = 0;
  QString texto;
  qint64 nuevo = 0;
  QStringList portadas; // cover files that kept the old number (their names)
};

// The number a new-number box holds: digits only, 1 to 2147483647; 0 for
// anything else.
qint64 numeroNuevo(const QString &texto);

// Gives document `actual` the number typed in `nuevo` in every table that
// stores it, then renames its covers. A number in use, or one that still has
// loan history of a deleted document, is refused, and so is a document no
// longer under `actual`; all three are decided inside the change's own
// transaction.
Renumeracion renumerar(Nucleo &app, qint64 actual, const QString &nuevo);

// Tests see the removal of a cover file instead of it happening; {} restores
// the real one. The function returns whether the file went.
void fijarQuitarArchivo(std::function<bool(const QString &ruta)> f);

} // namespace catalogo
