/*
 * Fills the application's window registry and then starts the interactive run. `registrarVentanas`
 * stores a factory for each window name, sets how some windows behave when shown again while open,
 * and adds named commands that run reports or demo-data tasks with their messages shown over the
 * main window. The factories capture `app` by reference and build nothing until the registry asks
 * for a window. `mostrarPrincipal` registers first, so each factory exists before the main window
 * loads and before the login is fetched by name.
 */
#include "main/ventanas.h"
#include "access/Acceso.h"
#include "access/CContrasena.h"
#include "access/Usuario.h"
#include "access/VerUsuarios.h"
#include "access/sesion.h"
#include "app/NuevoAdministrador.h"
#include "app/PrimeraInstalacion.h"
#include "app/VentanaMantenimiento.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "authority/CambiarReferencias.h"
#include "authority/CineGene.h"
#include "catalogue/AppeRefe.h"
#include "catalogue/CambiarRegistro.h"
#include "catalogue/IntroLibros.h"
#include "catalogue/frmAdaptacion.h"
#include "circulation/Comprobar.h"
#include "circulation/Devolver.h"
#include "circulation/MasDeDos.h"
#include "circulation/Prestar.h"
#include "circulation/Rapido.h"
#include "circulation/Reservas.h"
#include "circulation/nLibros.h"
#include "correspondence/AppeCartas.h"
#include "correspondence/CorCursos.h"
#include "correspondence/Emilios.h"
#include "correspondence/modelo1.h"
#include "main/InfoMarc.h"
#include "main/Informacion.h"
#include "main/Principal.h"
#include "main/VentanaAyuda.h"
#include "main/bloqueo.h"
#include "main/demo.h"
#include "main/frmAbout.h"
#include "main/informes_principal.h"
#include "members/BSocios.h"
#include "members/ImprimirCarnets.h"
#include "members/ListadoSocios.h"
#include "members/Ordenar.h"
#include "members/TipoDeListado.h"
#include "members/modisoci.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "printing/Impres1.h"
#include "printing/LAutor.h"
#include "printing/MLAutor.h"
#include "printing/ModFicha.h"
#include "printing/Tejuelos.h"
#include "printing/clmaslee.h"
#include "search/BuscaLenta.h"
#include "search/Consultas.h"
#include "search/VerFicha.h"
#include "settings/Parametros.h"
#include "shared/informes_comunes.h"
#include "statistics/Datos.h"

using ui::Reapertura;

namespace {

// The main window's own commands say what they have to say in boxes over the
// main window, titled as the window (the sample data's, "Atención").
Decir enPrincipal(Aplicacion &app, ui::Titulo t = ui::Titulo::Ventana) {
  // The main window is looked up each time a command runs, so the box goes over whatever window is
  // recorded under `kPrincipal` at that moment, not at registration time.
  QWidget *p = app.ventanas().abierta(ventanas::kPrincipal);
  return decirEn(p, ui::titulo(p, t, acceso::textos(app)));
}

} // namespace

// Each call below only stores a factory, a reopening rule or a command under its name. Because the
// lambdas capture `app` by reference, the application must outlive the registry's use of them.
void registrarVentanas(Aplicacion &app) {
  auto &r = app.ventanas();
  // The access module registers its own windows in the same registry, ahead of the rest.
  acceso::registrarVentanas(app); // Acceso, CContraseña, Clave
  // The parent is looked up when the About box is built, not here, so it finds the main window
  // that `mostrarPrincipal` records after this function returns.
  r.registrar(QStringLiteral("frmAbout"),
              [&app] { return new frmAbout(app, app.ventanas().abierta(ventanas::kPrincipal)); });
  // The start opens it itself, before any window is registered; here it is
  // known by name like every other window.
  r.registrar(QStringLiteral("PrimeraInstalacion"), [&app] { return new PrimeraInstalacion(app); });
  // Opened by the start's repair of a users file that lost every user.
  r.registrar(QStringLiteral("NuevoAdministrador"), [&app] { return new NuevoAdministrador(app); });
  // Shown by the maintenance itself while it works.
  r.registrar(QStringLiteral("VentanaMantenimiento"),
              [&app] { return new VentanaMantenimiento(app); });
  r.registrar(QStringLiteral("VentanaAyuda"), [&app] { return new VentanaAyuda(app); });
  // The factory builds the window and then wires its `guardado` signal to the menu relabelling.
  // That wiring happens only if a `Principal` is recorded when the window is built; without one,
  // saving does not relabel the menus.
  r.registrar(QStringLiteral("Parámetros"), [&app] {
    auto *w = new Parametros(app);
    // A saved language shows at once in the main window's menus.
    if (auto *p = qobject_cast<Principal *>(app.ventanas().abierta(ventanas::kPrincipal)))
      ui::conectar(w, &Parametros::guardado, p, &Principal::EtiquetasMenu);
    return w;
  });
  // Each string is the name that `mostrar` and `ventana<>` later look up. A window shown under a
  // name not registered here cannot be built by the registry.
  r.registrar(QStringLiteral("CineGene"), [&app] { return new CineGene(app); });
  r.registrar(QStringLiteral("CambiarReferencias"), [&app] { return new CambiarReferencias(app); });
  r.registrar(QStringLiteral("IntroLibros"), [&app] { return new IntroLibros(app); });
  r.registrar(QStringLiteral("frmAdaptacion"), [&app] { return new frmAdaptacion(app); });
  r.registrar(QStringLiteral("nLibros"), [&app] { return new nLibros(app); });
  r.registrar(QStringLiteral("Comprobar"), [&app] { return new Comprobar(app); });
  r.registrar(QStringLiteral("Devolver"), [&app] { return new Devolver(app); });
  r.registrar(QStringLiteral("Reservas"), [&app] { return new Reservas(app); });
  r.registrar(QStringLiteral("Rapido"), [&app] { return new Rapido(app); });
  r.registrar(QStringLiteral("CambiarRegistro"), [&app] { return new CambiarRegistro(app); });
  r.registrar(QStringLiteral("AppeRefe"), [&app] { return new AppeRefe(app); });
  r.registrar(QStringLiteral("Usuario"), [&app] { return new Usuario(app); });
  r.registrar(QStringLiteral("VerUsuarios"), [&app] { return new VerUsuarios(app); });
  r.registrar(QStringLiteral("Informacion"), [&app] { return new Informacion(app); });
  r.registrar(QStringLiteral("InfoMarc"), [&app] { return new InfoMarc(app); });
  r.registrar(QStringLiteral("Impres1"), [&app] { return new Impres1(app); });
  r.registrar(QStringLiteral("LAutor"), [&app] { return new LAutor(app); });
  r.registrar(QStringLiteral("clmaslee"), [&app] { return new clmaslee(app); });
  r.registrar(QStringLiteral("MLAutor"), [&app] { return new MLAutor(app); });
  r.registrar(QStringLiteral("ModFicha"), [&app] { return new ModFicha(app); });
  r.registrar(QStringLiteral("Tejuelos"), [&app] { return new Tejuelos(app); });
  r.registrar(QStringLiteral("Barcodes"), [&app] { return new Barcodes(app); });
  r.registrar(QStringLiteral("BuscaLenta"), [&app] { return new BuscaLenta(app); });
  // This window is built through its own `crear` function instead of a plain `new`.
  r.registrar(QStringLiteral("VerFicha"), [&app] { return VerFicha::crear(app); });
  r.registrar(QStringLiteral("Consultas"), [&app] { return new Consultas(app); });
  r.registrar(QStringLiteral("Datos"), [&app] { return new Datos(app); });
  r.registrar(QStringLiteral("AppeCartas"), [&app] { return new AppeCartas(app); });
  r.registrar(QStringLiteral("modelo1"), [&app] { return new modelo1(app); });
  r.registrar(QStringLiteral("CorCursos"), [&app] { return new CorCursos(app); });
  r.registrar(QStringLiteral("Emilios"), [&app] { return new Emilios(app); });
  r.registrar(QStringLiteral("modisoci"), [&app] { return new modisoci(app); });
  r.registrar(QStringLiteral("ImprimirCarnets"), [&app] { return new ImprimirCarnets(app); });
  r.registrar(QStringLiteral("ListadoSocios"), [&app] { return new ListadoSocios(app); });
  r.registrar(QStringLiteral("Ordenar"), [&app] { return new Ordenar(app); });
  r.registrar(QStringLiteral("TipoDeListado"), [&app] { return new TipoDeListado(app); });
  r.registrar(QStringLiteral("BSocios"), [&app] { return new BSocios(app); });
  r.registrar(QStringLiteral("MasDeDos"), [&app] { return new MasDeDos(app); });
  r.registrar(QStringLiteral("Prestar"), [&app] { return new Prestar(app); });
  // A window that reads a shared value when it opens is, when shown again
  // while open, the window of the new values: created anew, or loaded again
  // by its own cargar(). The others are shown as they stand.
  for (const char *n : {"CineGene", "CambiarReferencias", "IntroLibros", "nLibros", "Devolver",
                        "AppeRefe", "clmaslee", "VerFicha", "Consultas", "Datos", "AppeCartas",
                        "modisoci", "MasDeDos", "Prestar", "Comprobar", "Usuario"})
    r.fijarReapertura(QString::fromUtf8(n), Reapertura::Nueva);
  // The adaptation window is loaded hidden with the editor, which watches its
  // boxes: shown again, it loads the editor's document in place.
  for (const char *n : {"modelo1", "BSocios", "Reservas", "frmAdaptacion"})
    r.fijarReapertura(QString::fromUtf8(n), Reapertura::Recargar);
  // Commands receive an int argument. Only `ListadoCDU` uses it; the others ignore it.
  r.registrarOrden(QStringLiteral("ActualizarPrestamosDemo"), [&app](int) {
    principal::ActualizarPrestamosDemo(app, enPrincipal(app, ui::Titulo::Atencion));
  });
  // The main window is looked up at run time and cast to `VentanaPrincipal` so its lock can be
  // passed on.
  r.registrarOrden(QStringLiteral("SuprimirDatosDemo"), [&app](int) {
    // The compaction after the deletion runs under the main window's lock.
    auto *v =
        dynamic_cast<principal::VentanaPrincipal *>(app.ventanas().abierta(ventanas::kPrincipal));
    // When the recorded main window is not a `VentanaPrincipal`, the deletion gets `nullptr`
    // instead of a lock.
    principal::SuprimirDatosDemo(app, v ? v->bloqueo() : nullptr,
                                 enPrincipal(app, ui::Titulo::Atencion));
  });
  r.registrarOrden(QStringLiteral("ListadoPrestamosAula"),
                   [&app](int) { principal::ListadoPrestamosAula(app, enPrincipal(app)); });
  r.registrarOrden(QStringLiteral("ListadoReservas"),
                   [&app](int) { principal::ListadoReservas(app, enPrincipal(app)); });
  r.registrarOrden(QStringLiteral("ListadoDesiderata"),
                   [&app](int) { principal::ListadoDesiderata(app, enPrincipal(app)); });
  // The command's int is passed through as the index of the listing.
  r.registrarOrden(QStringLiteral("ListadoCDU"),
                   [&app](int indice) { principal::ListadoCDU(app, indice, enPrincipal(app)); });
  // The marked-records report runs first, and its result is handed to the box over the main
  // window.
  r.registrarOrden(QStringLiteral("ImprimirMarcados"),
                   [&app](int) { enPrincipal(app)(ImprimirMarcados(app)); });
}

// The order matters. The registry is filled before anything asks for a window, and the main window
// is recorded under `kPrincipal` before its `cargar`. That way factories and commands that look it
// up during the load find it.
Principal *mostrarPrincipal(Aplicacion &app, std::unique_ptr<BloqueoBase> bloqueo) {
  registrarVentanas(app);
  auto *p = new Principal(app, std::move(bloqueo));
  app.ventanas().anotar(ventanas::kPrincipal, p);
  // The main window stays disabled while the login is shown over it.
  p->setEnabled(false);
  // The load includes the scheduled maintenance. An engine error thrown here leaves this function
  // with the main window already recorded and the login not opened.
  p->cargar();
  // The login is fetched by name from the registry. When no `Acceso` is obtained, nothing here
  // opens it.
  if (auto *a = app.ventanas().ventana<Acceso>(QStringLiteral("Acceso")))
    a->abrir();
  return p;
}
