#pragma once
// The program's core: everything that lives for the whole run and needs no
// window. Rules get it by reference and so build, and run in tests, without
// Qt Widgets; the window shell (`Aplicacion`, app/aplicacion.h) derives from it
// and adds the window registry, the hourglass and the boxes.
#include "app/ajustes.h"
#include "app/cursores.h"
#include "app/estado.h"
#include "app/instalacion.h"
#include "app/mensajes.h"
#include "app/trabajo_informe.h"
#include "platform/db/conexion.h"
#include "platform/db/mantenimiento.h"

#include <QDate>
#include <functional>
#include <memory>

class Nucleo {
public:
  explicit Nucleo(const QString &carpeta);
  virtual ~Nucleo();
  Nucleo(const Nucleo &) = delete;
  Nucleo &operator=(const Nucleo &) = delete;

  QString carpeta() const { return carpeta_; }
  // A file of the program folder.
  QString ruta(const QString &archivo) const;

  Ajustes ajustes;
  Estado estado;
  Instalacion instalacion;

  const Mensajes &mensajes() const { return mensajes_; }
  void fijarMensajes(Mensajes m) { mensajes_ = std::move(m); }
  // Message n in the interface language.
  QString TextoMensaje(int n) const { return mensajes_.texto(ajustes.IdiomaInterfaz, n); }
  // Part i of message n (see Mensajes::parte).
  QString TextoParte(int n, int i) const { return mensajes_.parte(ajustes.IdiomaInterfaz, n, i); }

  // Opens both databases and every shared cursor (closing what was open), and
  // puts the users cursor back on the signed-in user.
  void AbrirBasesDatos();
  // Every shared cursor on the connection as it stands open, the users cursor
  // on the signed-in user: the start, which has just opened both files to
  // bring them up to date, reads them through that connection.
  void AbrirCursores() { abrirCursores(); }
  void CerrarBasesDatos();
  bool basesAbiertas() const { return pendientes_ || (conexion_.abierta() && tablas_ != nullptr); }
  db::Conexion &conexion() { return conexion_; }
  // Throws db::Error when the databases are closed, or when cursors that are
  // still to be opened (after a maintenance) cannot be.
  Cursores &tablas();
  // The CDU cursor again, for a new interface language.
  void reabrirCDU();

  // Both close everything and always reopen it; errors reach the caller.
  // What cannot be opened again at once, as when the user stopped waiting
  // for another desk, opens at its first use (tablas()).
  void CompactarBiblioteca(const db::Observador &obs = {});
  // The repair leaves its record beside the main file (db::anotarReparacion)
  // for the caller to remove once its report is shown.
  db::Reparacion RepararBiblioteca(const db::Observador &obs = {});
  // The start's repair of the main file, not open: a file whose first page
  // does not read too (db::repararArchivo). The connection is left open on
  // the file, the cursors closed; the record as RepararBiblioteca's.
  db::Reparacion RepararAlEmpezar(const db::Observador &obs = {});

  // Today, injectable for tests.
  QDate hoy() const { return hoy_ ? hoy_() : QDate::currentDate(); }
  void fijarHoy(std::function<QDate()> f) { hoy_ = std::move(f); }

  // Something the program holds while a piece of work lasts and undoes when
  // it goes, however the work ends.
  struct Tramo {
    virtual ~Tramo() = default;
  };
  using Guarda = std::unique_ptr<Tramo>;
  // The hourglass over a long piece of work of the rules: the shell shows it;
  // without windows there is none.
  [[nodiscard]] virtual Guarda esperar() { return nullptr; }

  // The interface language changed: the shell turns Qt's own texts (the
  // standard buttons, the file dialogs) too.
  virtual void idiomaCambiado() {}

protected:
  // While the library's files are replaced: the shell lets no input reach a
  // window, and shows the hourglass.
  [[nodiscard]] virtual Guarda detener() { return esperar(); }

private:
  // A fresh report element for one run: the shell's lays the report out and
  // shows it in a preview window, prints it or files it as a PDF. Without
  // windows there is nowhere to show it: none, and nothing runs. Only the one
  // report run takes it (EjecutarInforme, shared/ejecutar_informe.h), which
  // gives it its job and clears it afterwards.
  virtual ElementoInforme *nuevoInforme() { return nullptr; }
  friend CorridaInforme EjecutarInforme(Nucleo &nucleo, const TrabajoInforme &t);

  void abrirConexion();
  // The 19 cursors on the open connection, the users cursor on the signed-in user.
  void abrirCursores();
  // Runs rehacer with the cursors closed and opens them again whatever it did.
  template <class F> auto sinCursores(F &&rehacer);

  QString carpeta_;
  Mensajes mensajes_;
  db::Conexion conexion_;
  std::unique_ptr<Cursores> tablas_;
  bool pendientes_ = false; // the connection and tablas_ open at their first use
  std::function<QDate()> hoy_;
};

namespace archivos {
inline constexpr const char *kPrincipal = "QNT.MDB";
inline constexpr const char *kUsuarios = "usuarios.mdb";
inline constexpr const char *kMarcaDemo = "Demo.rpt";
} // namespace archivos
