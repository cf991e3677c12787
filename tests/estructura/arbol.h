#pragma once
// Reading the source tree for the structure checks: the paths it holds, the
// folders its files include, and the rules those must keep.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace estructura {

// Every file of the tree as it stands on disk, relative and with '/': what is
// not yet added to git is checked too. The top's hidden folders (git's own)
// and build folders are left out.
QStringList archivos(const QString &raiz);

// Groups of paths that name one file or folder on a case-blind file system
// (macOS, Windows), each group in order; a checkout there keeps one of each.
QList<QStringList> colisiones(const QStringList &rutas);

// The folders of src/ in layer order, the lowest first.
QStringList capas();

// The layer a path under src/ belongs to: the longest listed folder it is in,
// or an empty string.
QString capaDe(const QStringList &capas, const QString &rutaEnSrc);

// The includes of a source text in either form ("platform/db/conexion.h",
// <main/ventanas.h>), in order.
QStringList inclusiones(const QString &texto);

// For each file (path under src/ → its includes), the includes that
// reach a layer listed after the file's own: "file: include".
QStringList inclusionesHaciaArriba(const QStringList &capas,
                                   const QMap<QString, QStringList> &incluidos);

// The names a source text gives with using or typedef (or takes with
// using std::...; or using namespace std;) to the types the checks below
// look for: a standard exception (std::exception, std::runtime_error), an
// engine error (db::Error...) and std::function, alias of alias included.
// `conocidos`, found in other files, count as those types too.
struct Alias {
  QStringList excepciones, errores, funciones;
};
Alias alias(const QString &texto, const Alias &conocidos = {});

// The places in a source text where Qt would call the program's code without
// the edge of platform/ui/manejadores.h: a connect() of its own, a functor
// handed to singleShot, addAction, invokeMethod or callOnTimeout outside
// ui::protegido (written in the call, or held in a variable first: auto,
// std::function or a name of it, see Alias), and an overridden event
// handler whose body does not begin with ui::atender (an empty one does
// nothing that could fail).
// "line: text" for each.
QStringList manejadoresSinBorde(const QString &texto, const Alias &deFuera = {});

// The values a source text keeps for the whole process: a function-local or
// class static that is not const, and a variable at a namespace's level (the
// left margin, where the layout puts only what a namespace holds).
// "line: text" for each.
QStringList valoresDelProceso(const QString &texto);

// The classes a header declares that derive from a Qt widget class (QWidget,
// QDialog, QMainWindow, QFrame and the other Q...Widget classes) or from one
// of `ventanas`, the window classes already known.
QStringList clasesDeVentana(const QString &cabecera, const QStringList &ventanas = {});

// Of `cabeceras` (each header path → its text), the headers that declare a
// window class, directly or through another window class of the tree.
QStringList cabecerasDeVentana(const QMap<QString, QString> &cabeceras);

// A window file: a header of `deVentana`, its .cpp, or a .cpp named after it
// with a suffix ("catalogue/IntroLibros_referencias.cpp").
bool esDeVentana(const QStringList &deVentana, const QString &ruta);

// The places in a source text where an engine error would reach the user in
// the engine's words, past textos_error::motor: a call of db::textoDe; the
// texto() or what() of a db::Error (or of a class of its family, named
// db::Error..., or Error... where the file takes db's names) and the what()
// of a std::exception or std::runtime_error, caught or taken as a parameter,
// by reference, pointer or value, within the block that follows; under any
// name of theirs (see Alias).
// "line: text" for each.
QStringList textosDelMotor(const QString &texto, const Alias &deFuera = {});

// The places in a source text that show a box or handle a widget:
// ui::mensaje, QMessageBox and QWidget outside comments and texts.
// "line: text" for each.
QStringList usosDeVentanas(const QString &texto);

// The places in a source text where a string literal begins with SQL
// (SELECT, INSERT INTO, UPDATE, DELETE FROM, PRAGMA, in any case), outside
// comments.
// "line: text" for each.
QStringList sqlEnTexto(const QString &texto);

// The places in a source text that reach the database engine: a name of
// its own (sqlite3_..., whether called, taken by a macro or a pointer, or
// declared) outside comments, a text that names one (a function looked up
// by name), and a function looked up at run time (dlopen, dlsym).
// "line: text" for each.
QStringList llamadasAlMotor(const QString &texto);

// The window names a folder's CMakeLists.txt gives norvi_subsistema after
// VENTANAS; nullopt when the folder is not built as rules and windows.
std::optional<QStringList> nombresDeVentana(const QString &cmake);

// Whether the build puts `archivo` (a file name, no folder) among the windows
// of a folder that names `nombres`: X.h, X.cpp and X_<anything>.cpp of each
// listed X (cmake/Norvi.cmake, norvi_subsistema).
bool ventanaParaLaCompilacion(const QStringList &nombres, const QString &archivo);

} // namespace estructura
