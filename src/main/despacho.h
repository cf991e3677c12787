#pragma once
// The commands of the main window's menus and toolbar: each checks the
// signed-in user's right for it, then its preconditions in order (the first
// that fails shows its message and ends it), sets the shared values that the
// window it opens reads, and opens that window, runs the tool or hands over to
// the command that produces a report.
//
// Windows and commands of other parts of the program are reached by name
// through the application's registry, exactly as they are named:
//   windows: Consultas, BuscaLenta, nLibros, Rapido, clmaslee, Impres1, LAutor,
//     BSocios, ListadoSocios, TipoDeListado, Ordenar, Datos, IntroLibros,
//     CineGene, modisoci, MLAutor, ModFicha, Tejuelos, ImprimirCarnets,
//     Barcodes, InfoMarc, AppeCartas, modelo1, CorCursos, Parámetros, Usuario,
//     VerUsuarios, Emilios, Informacion;
//   commands (registrarOrden): ListadoPrestamosAula (mListados(0)),
//     ListadoReservas (mListados(8)), ListadoDesiderata (mListados(9)),
//     ListadoCDU (MnuCDUCDU, argument 1 or 2), ImprimirMarcados (mImpr(6)),
//     SuprimirDatosDemo (mnuDEMO, after its question), ActualizarPrestamosDemo
//     (the login).
// A name with nothing registered under it does nothing once its checks passed.
#include <QString>

#include "app/resultado.h"
#include "main/condiciones.h"

class Aplicacion;
class Nucleo;
class BloqueoBase;
class QWidget;

namespace principal {

enum class Mantenimiento;

// What the commands need of the main window itself.
class VentanaPrincipal {
public:
  virtual ~VentanaPrincipal() = default;
  virtual QWidget *ventana() = 0;   // owner and caption of the message boxes
  virtual void alternarBarra() = 0; // mHerr(0): the toolbar and its check mark
  virtual void cerrar() = 0;        // the close path, with its question
  // The same, after the exit item has run the exit maintenance itself: the
  // unload does not run it (nor say why it could not) a second time.
  virtual void cerrarTrasMantenimiento() { cerrar(); }
  virtual void EtiquetasMenu() = 0;
  virtual QString centro() const = 0; // status panel 6
  virtual BloqueoBase *bloqueo() = 0;
};

class Despacho {
public:
  Despacho(Aplicacion &app, VentanaPrincipal &v) : app_(app), v_(v) {}

  // The menu's entry points: the item's index as the menu numbers it. Each
  // runs only when the header and the item (for a submenu, its parent item)
  // are granted to the signed-in user; otherwise message 392.
  void mGestion_Click(int indice);
  void mListados_Click(int indice);
  void MnuCDUCDU_Click(int indice);
  void mSocios_Click(int indice);
  void mManten_Click(int indice);
  void mImpr_Click(int indice);
  void mEstad_Click(int indice);
  void mCorres_Click(int indice);
  void mHerr_Click(int indice);
  void mAyud_Click(int indice);
  void mnuDEMO_Click();
  // The toolbar: the button's own right, then its command.
  void Toolbar1_ButtonClick(const QString &clave);
  // Runs a menu item by its array's name ("mGestión") and index.
  void ejecutar(const QString &arreglo, int indice);

  // The Herramientas maintenance items without the rights check, for the
  // scheduled maintenance of the window's load.
  void compactar();
  void reparar();

private:
  // Items, once their right has been checked.
  void gestion(int i);
  void listados(int i);
  void cducdu(int i);
  void socios(int i);
  void manten(int i);
  void impr(int i);
  void estad(int i);
  void corres(int i);
  void herr(int i);
  void ayud(int i);

  bool cumple(Condicion c);
  bool cumple(std::initializer_list<Condicion> cs);
  bool permitido(const QString &arreglo, int indice);
  bool claveSiRenovacion(); // the access-key gate of ClaveRenovacion
  void vaciar();            // ModoIntro, Proposito and Contexto empty
  bool abrir(const QString &ventana);
  void ayuda();
  void mantenimiento(Mantenimiento m);

  Aplicacion &app_;
  VentanaPrincipal &v_;
};

// What the database maintenance says, as the main window shows it: in a box
// titled as the window; a failure of the exit's run, when the program is
// ending, titled as the program.
void mostrarMantenimiento(Nucleo &app, QWidget *ventana, Resultado r, bool salida = false);

} // namespace principal
