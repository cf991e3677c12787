#pragma once
// The application object: everything that lives for the whole run. Windows and
// procedures get it by reference; each test builds its own in a temporary
// program folder.
#include "app/ajustes.h"
#include "app/cursores.h"
#include "app/estado.h"
#include "app/instalacion.h"
#include "app/mensajes.h"
#include "platform/db/conexion.h"
#include "platform/db/mantenimiento.h"
#include "platform/ui/espera.h"
#include "platform/ui/registro.h"

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

class Aplicacion {
public:
  explicit Aplicacion(const QString &carpeta);
  ~Aplicacion();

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
  void CerrarBasesDatos();
  bool basesAbiertas() const { return conexion_.abierta() && tablas_ != nullptr; }
  db::Conexion &conexion() { return conexion_; }
  // Throws db::Error when the databases are closed.
  Cursores &tablas();
  // The CDU cursor again, for a new interface language.
  void reabrirCDU();

  // Both close everything and always reopen it; errors reach the caller.
  void CompactarBiblioteca(const db::Observador &obs = {});
  db::Reparacion RepararBiblioteca(const db::Observador &obs = {});

  // The hourglass beyond one piece of code (the main window's close keeps it
  // to the end); QuitarEspera takes the last one away. Within one piece of
  // code, a ui::Espera.
  void MostrarEspera();
  void QuitarEspera();

  // Today, injectable for tests.
  QDate hoy() const { return hoy_ ? hoy_() : QDate::currentDate(); }
  void fijarHoy(std::function<QDate()> f) { hoy_ = std::move(f); }

  ui::RegistroVentanas &ventanas() { return ventanas_; }

private:
  // The 19 cursors on the open connection, the users cursor on the signed-in user.
  void abrirCursores();

  QString carpeta_;
  Mensajes mensajes_;
  db::Conexion conexion_;
  std::unique_ptr<Cursores> tablas_;
  std::function<QDate()> hoy_;
  ui::RegistroVentanas ventanas_;
  std::vector<std::unique_ptr<ui::Espera>> esperas_;
};

namespace archivos {
inline constexpr const char *kPrincipal = "QNT.MDB";
inline constexpr const char *kUsuarios = "usuarios.mdb";
inline constexpr const char *kMarcaDemo = "Demo.rpt";
} // namespace archivos
