/*
 * Routes the main window's menu items and toolbar buttons to the windows and commands they start.
 * A menu item comes in through ejecutar, whose entry checks the user's right for that array and
 * index. An inner handler then checks the item's conditions with cumple, writes the shared fields
 * of app_.estado and opens a window or runs a command by name through app_.ventanas(). Toolbar
 * buttons check a button right instead and call the same inner handlers.
 */
#include "main/despacho.h"
#include "access/Clave.h"
#include "access/derechos.h"
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "app/textos_error.h"
#include "main/mantenimiento.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include "platform/ui/impresoras.h"
#include "platform/ui/web.h"

namespace principal {

// Resets only edit mode, purpose and context, so the next window does not inherit them from an
// earlier command; ModoEstadistica, ModoUsuario and AltaDesdePrestamo are left untouched.
void Despacho::vaciar() {
  app_.estado.ModoIntro = Edicion::Ninguna;
  app_.estado.Proposito = Proposito::Ninguno;
  app_.estado.Contexto = Contexto::Ninguno;
}

// The right is looked up by menu array name and item index; a refusal shows message 392 in a
// critical box and returns false, so the entry skips the item.
bool Despacho::permitido(const QString &arreglo, int indice) {
  if (acceso::puede(app_, arreglo, indice))
    return true;
  ui::mensaje(v_.ventana(), acceso::textos(app_), 392, ui::Titulo::Ventana, ui::Icono::Critico);
  return false;
}

// mensajeSiFalta always passes Impresora, so the printers are counted here. No printer gives
// message 844 under the Atencion title, while every other unmet condition shows its own message
// under the window title.
bool Despacho::cumple(Condicion c) {
  const bool impresora = c == Condicion::Impresora;
  const int mensaje = impresora ? (ui::numeroImpresoras() > 0 ? 0 : 844) : mensajeSiFalta(app_, c);
  if (mensaje == 0)
    return true;
  ui::mensaje(v_.ventana(), acceso::textos(app_), mensaje,
              impresora ? ui::Titulo::Atencion : ui::Titulo::Ventana, ui::Icono::Critico);
  return false;
}

// Stops at the first unmet condition, so at most one message is shown: with no members, {Socios,
// Prestamos} shows only the Socios message and never counts loans. An empty list is met.
bool Despacho::cumple(std::initializer_list<Condicion> cs) {
  for (Condicion c : cs)
    if (!cumple(c))
      return false;
  return true;
}

// The password is asked only when ClaveRenovacion is exactly "S"; any other value lets the return
// and renewal items through.
bool Despacho::claveSiRenovacion() {
  if (app_.ajustes.ClaveRenovacion != QLatin1String("S"))
    return true;
  return acceso::pedirClave(app_);
}

bool Despacho::abrir(const QString &nombre) {
  return app_.ventanas().mostrar(nombre) != nullptr;
}

void Despacho::ejecutar(const QString &arreglo, int indice) {
  if (arreglo == QStringLiteral("mGestión"))
    mGestion_Click(indice);
  else if (arreglo == QLatin1String("mListados"))
    mListados_Click(indice);
  else if (arreglo == QLatin1String("MnuCDUCDU"))
    MnuCDUCDU_Click(indice);
  else if (arreglo == QLatin1String("mSocios"))
    mSocios_Click(indice);
  else if (arreglo == QLatin1String("mManten"))
    mManten_Click(indice);
  else if (arreglo == QLatin1String("mImpr"))
    mImpr_Click(indice);
  else if (arreglo == QLatin1String("mEstad"))
    mEstad_Click(indice);
  else if (arreglo == QLatin1String("mCorres"))
    mCorres_Click(indice);
  else if (arreglo == QLatin1String("mHerr"))
    mHerr_Click(indice);
  else if (arreglo == QLatin1String("mAyud"))
    mAyud_Click(indice);
}

// Each generated entry checks the right for its own array name before the inner handler runs; the
// toolbar calls the inner handlers directly.
#define ENTRADA(metodo, arreglo, interno)                                                          \
  void Despacho::metodo(int indice) {                                                              \
    if (permitido(QStringLiteral(arreglo), indice))                                                \
      interno(indice);                                                                             \
  }
ENTRADA(mGestion_Click, "mGestión", gestion)
ENTRADA(mListados_Click, "mListados", listados)
ENTRADA(MnuCDUCDU_Click, "MnuCDUCDU", cducdu)
ENTRADA(mSocios_Click, "mSocios", socios)
ENTRADA(mManten_Click, "mManten", manten)
ENTRADA(mImpr_Click, "mImpr", impr)
ENTRADA(mEstad_Click, "mEstad", estad)
ENTRADA(mCorres_Click, "mCorres", corres)
ENTRADA(mHerr_Click, "mHerr", herr)
ENTRADA(mAyud_Click, "mAyud", ayud)
#undef ENTRADA

void Despacho::gestion(int i) {
  // Items 0 and 1 open the two document searches, 3 and 4 open nLibros for returns and for
  // renewals, 6 opens the quick window, and 8 runs the exit maintenance before
  // cerrarTrasMantenimiento; other indexes do nothing.
  Estado &e = app_.estado;
  switch (i) {
  case 0:
  case 1:
    vaciar();
    if (cumple(Condicion::Documentos))
      abrir(i == 0 ? QStringLiteral("Consultas") : QStringLiteral("BuscaLenta"));
    break;
  case 3:
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::Ninguno;
    // Unlike item 4, this clears edit mode and context before the checks, so a refused item still
    // leaves them cleared; Proposito changes only once both checks pass.
    if (!cumple(Condicion::Prestamos) || !claveSiRenovacion())
      return;
    e.Proposito = Proposito::Devolucion;
    abrir(QStringLiteral("nLibros"));
    break;
  case 4:
    if (!cumple(Condicion::Prestamos) || !claveSiRenovacion())
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::Ninguno;
    e.Proposito = Proposito::Renovacion;
    abrir(QStringLiteral("nLibros"));
    break;
  // Only the password rule applies: no loan count is checked, and edit mode and context stay as an
  // earlier command left them.
  case 6:
    if (!claveSiRenovacion())
      return;
    e.Proposito = Proposito::Devolucion;
    abrir(QStringLiteral("Rapido"));
    break;
  case 8:
    // The exit maintenance runs before the question, so a No keeps it done.
    mostrarMantenimiento(app_, v_.ventana(), mantenimientoSalida(app_, v_.bloqueo()), true);
    // When the databases are not open after the maintenance they are opened again; a failure is
    // swallowed so the window still closes.
    try {
      if (!app_.basesAbiertas())
        app_.AbrirBasesDatos();
    } catch (const std::exception &) {
      // The close that follows needs no database.
    }
    v_.cerrarTrasMantenimiento();
    break;
  }
}

void Despacho::listados(int i) {
  // Both list checks run before the switch, documents first: item 3 with no documents shows only
  // that message. Items 2 and 4 are in neither list and match no case, so they do nothing.
  static const QList<int> conDocumentos{3, 5, 7, 9}, conImpresora{0, 1, 3, 5, 6, 7, 8, 9};
  if (conDocumentos.contains(i) && !cumple(Condicion::Documentos))
    return;
  if (conImpresora.contains(i) && !cumple(Condicion::Impresora))
    return;
  Estado &e = app_.estado;
  switch (i) {
  case 0:
    if (!cumple({Condicion::Colegio, Condicion::Prestamos}))
      return;
    vaciar();
    app_.ventanas().ejecutar(QStringLiteral("ListadoPrestamosAula"));
    break;
  case 1:
    if (!cumple(Condicion::Prestamos))
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::PrestamosPorFecha;
    e.Proposito = Proposito::PrestamosPorFecha;
    abrir(QStringLiteral("clmaslee"));
    break;
  case 3:
    abrir(QStringLiteral("Impres1"));
    break;
  case 5:
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::Ninguno;
    abrir(QStringLiteral("LAutor"));
    break;
  case 6:
    if (!cumple(Condicion::Prestamos))
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::PrestamosSocio;
    abrir(QStringLiteral("BSocios"));
    break;
  case 7:
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::Ninguno;
    e.Proposito = Proposito::Incorporaciones;
    abrir(QStringLiteral("clmaslee"));
    break;
  case 8:
    if (!cumple(Condicion::Reservas))
      return;
    vaciar();
    app_.ventanas().ejecutar(QStringLiteral("ListadoReservas"));
    break;
  case 9:
    vaciar();
    app_.ventanas().ejecutar(QStringLiteral("ListadoDesiderata"));
    break;
  }
}

// Only items 1 and 2 run, each needing a printer; the item index is passed on to the ListadoCDU
// command.
void Despacho::cducdu(int i) {
  if ((i != 1 && i != 2) || !cumple(Condicion::Impresora))
    return;
  app_.estado.ModoIntro = Edicion::Ninguna;
  app_.ventanas().ejecutar(QStringLiteral("ListadoCDU"), i);
}

// Item 3 needs no condition and sets only ModoEstadistica before opening Datos, the window that
// estad's items 4 and 5 open with Anual and Mensual.
void Despacho::socios(int i) {
  Estado &e = app_.estado;
  switch (i) {
  case 0:
    if (!cumple({Condicion::Socios, Condicion::Impresora}))
      return;
    vaciar();
    abrir(QStringLiteral("ListadoSocios"));
    break;
  case 1:
    if (cumple({Condicion::Socios, Condicion::Prestamos, Condicion::Impresora}))
      abrir(QStringLiteral("TipoDeListado"));
    break;
  case 2:
    if (!cumple(Condicion::Socios))
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::Ninguno;
    e.Contexto = Contexto::SociosARenovar;
    abrir(QStringLiteral("Ordenar"));
    break;
  case 3:
    e.ModoEstadistica = ModoEstadistica::Cumpleanos;
    abrir(QStringLiteral("Datos"));
    break;
  }
}

// Items 1 and 3 need documents, checked first, so item 3, an authority table, can show the
// documents message before it reaches the table list.
void Despacho::manten(int i) {
  if ((i == 1 || i == 3) && !cumple(Condicion::Documentos))
    return;
  Estado &e = app_.estado;
  // The authority tables: one window, its table chosen by Contexto.
  static const QList<QPair<int, Contexto>> tablas{
      {3, Contexto::Referencias},      {5, Contexto::Cursos},
      {7, Contexto::GenerosCine},      {8, Contexto::GenerosLiterarios},
      {9, Contexto::GenerosMusicales}, {11, Contexto::Formatos},
      {12, Contexto::Idiomas},         {13, Contexto::Periodicidades},
      {14, Contexto::Calificaciones},  {19, Contexto::CDU}};
  // A match opens CineGene and returns, so the switch below never sees a table index; item 5 first
  // needs a school. Indexes in neither place, such as 2, do nothing.
  for (const auto &[indice, contexto] : tablas) {
    if (indice != i)
      continue;
    if (i == 5 && !cumple(Condicion::Colegio))
      return;
    e.ModoIntro = Edicion::Ninguna;
    if (i != 11 && i != 12) // formats and languages leave Proposito as it was
      e.Proposito = Proposito::Ninguno;
    e.Contexto = contexto;
    abrir(QStringLiteral("CineGene"));
    return;
  }
  // Items 0 and 16 open new records in Alta mode with no condition; 1 and 17 open a search in
  // Cambio mode, 17 after checking members.
  switch (i) {
  case 0:
    e.Contexto = Contexto::Ninguno;
    e.Proposito = Proposito::Ninguno;
    e.ModoIntro = Edicion::Alta;
    abrir(QStringLiteral("IntroLibros"));
    break;
  case 1:
    e.Contexto = Contexto::Ninguno;
    e.ModoIntro = Edicion::Cambio;
    e.Proposito = Proposito::ModificarDocumento;
    abrir(QStringLiteral("nLibros"));
    break;
  case 16:
    e.Proposito = Proposito::Ninguno;
    e.Contexto = Contexto::Ninguno;
    e.ModoIntro = Edicion::Alta;
    e.AltaDesdePrestamo = false; // a member of the menu's own, for no road
    abrir(QStringLiteral("modisoci"));
    break;
  case 17:
    if (!cumple(Condicion::Socios))
      return;
    e.Contexto = Contexto::Ninguno;
    e.ModoIntro = Edicion::Cambio;
    e.Proposito = Proposito::ModificarSocio;
    abrir(QStringLiteral("BSocios"));
    break;
  }
}

// Items 0 and 5 need no condition, 2 and 4 only a printer; 6 checks the printer and then runs a
// command rather than opening a window.
void Despacho::impr(int i) {
  switch (i) {
  case 0:
    abrir(QStringLiteral("MLAutor"));
    break;
  case 1:
    if (cumple({Condicion::Documentos, Condicion::Impresora}))
      abrir(QStringLiteral("ModFicha"));
    break;
  case 2:
    if (cumple(Condicion::Impresora))
      abrir(QStringLiteral("Tejuelos"));
    break;
  case 3:
    if (cumple({Condicion::Socios, Condicion::Impresora}))
      abrir(QStringLiteral("ImprimirCarnets"));
    break;
  case 4:
    if (cumple(Condicion::Impresora))
      abrir(QStringLiteral("Barcodes"));
    break;
  case 5:
    vaciar();
    abrir(QStringLiteral("InfoMarc"));
    break;
  case 6:
    if (!cumple(Condicion::Impresora))
      return;
    vaciar();
    app_.ventanas().ejecutar(QStringLiteral("ImprimirMarcados"));
    break;
  }
}

// Checks run in order: listed item, printer, members for item 1 only, then loans or history. Item
// 1 with a printer and members but no loans and no history shows message 870; items 3 and 6 do
// nothing.
void Despacho::estad(int i) {
  static const QList<int> items{0, 1, 2, 4, 5, 7, 8};
  if (!items.contains(i) || !cumple(Condicion::Impresora))
    return;
  if (i == 1 && !cumple(Condicion::Socios))
    return;
  if (!cumple(Condicion::PrestamosOHistorico))
    return;
  Estado &e = app_.estado;
  switch (i) {
  case 0:
  case 1:
  case 2:
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::Ninguno;
    e.Proposito = i == 0   ? Proposito::DocumentosMasLeidos
                  : i == 1 ? Proposito::SociosMasLectores
                           : Proposito::CursosMasLectores;
    abrir(QStringLiteral("clmaslee"));
    break;
  case 4:
  case 5:
    e.ModoEstadistica = i == 4 ? ModoEstadistica::Anual : ModoEstadistica::Mensual;
    abrir(QStringLiteral("Datos"));
    break;
  case 7:
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::HistorialSocio;
    abrir(QStringLiteral("BSocios"));
    break;
  case 8:
    e.ModoIntro = Edicion::Ninguna;
    e.Contexto = Contexto::Ninguno;
    e.Proposito = Proposito::HistorialDocumento;
    abrir(QStringLiteral("Consultas"));
    break;
  }
}

// Contexto is cleared before any check, so even a refused item leaves it Ninguno. Items 2 and up
// need letter models, 4 and up members and loans too, 6 and 7 a school as well; item 3 matches no
// case.
void Despacho::corres(int i) {
  if (i < 1 || i > 7)
    return;
  Estado &e = app_.estado;
  e.Contexto = Contexto::Ninguno;
  if (i >= 2 && !cumple(Condicion::Modelos))
    return;
  if (i >= 4 && !cumple({Condicion::Socios, Condicion::Prestamos}))
    return;
  switch (i) {
  case 1:
    e.Proposito = Proposito::Ninguno;
    e.ModoIntro = Edicion::Alta;
    abrir(QStringLiteral("AppeCartas"));
    break;
  case 2:
    e.ModoIntro = Edicion::Cambio;
    e.Proposito = Proposito::EditarModelos;
    abrir(QStringLiteral("modelo1"));
    break;
  case 4:
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::CartaSocio;
    abrir(QStringLiteral("BSocios"));
    break;
  case 5:
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::CartasTodos;
    abrir(QStringLiteral("modelo1"));
    break;
  case 6:
    if (!cumple(Condicion::Colegio))
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::Ninguno;
    abrir(QStringLiteral("CorCursos"));
    break;
  case 7:
    if (!cumple(Condicion::Colegio))
      return;
    e.ModoIntro = Edicion::Ninguna;
    e.Proposito = Proposito::CartasTodosCursos;
    abrir(QStringLiteral("modelo1"));
    break;
  }
}

// Items 4 and 5 clear estado and then compact or repair; 7 and 12 ask for the password first, 12
// opening Emilios only when both the SMTP server and the librarian's address are set. Items 9 and
// 10 set ModoUsuario without clearing the rest.
void Despacho::herr(int i) {
  switch (i) {
  case 0:
    vaciar();
    v_.alternarBarra();
    break;
  case 2: {
    vaciar();
    // In Qt widget texts '&' marks a shortcut letter; every one is removed before the text is
    // passed on as the title.
    QString titulo = app_.TextoMensaje(983);
    ui::elegirImpresora(v_.ventana(), titulo.remove(QLatin1Char('&')), app_.TextoMensaje(18));
    break;
  }
  case 4:
    vaciar();
    compactar();
    break;
  case 5:
    vaciar();
    reparar();
    break;
  case 7:
    vaciar();
    if (!acceso::pedirClave(app_))
      return;
    // The settings window fills its boxes from the settings itself.
    abrir(QStringLiteral("Parámetros"));
    break;
  case 9:
  case 10:
    app_.estado.ModoUsuario = i == 9 ? Edicion::Alta : Edicion::Cambio;
    abrir(i == 9 ? QStringLiteral("Usuario") : QStringLiteral("VerUsuarios"));
    break;
  case 12:
    if (!acceso::pedirClave(app_))
      return;
    if (!app_.ajustes.ServidorSmtp.isEmpty() && !app_.ajustes.EmailBibliotecario.isEmpty())
      abrir(QStringLiteral("Emilios"));
    break;
  }
}

// Runs the maintenance with the main window's lock and shows its result. Only db::Error is caught,
// showing message 1084 for a repair or 1083 otherwise, followed by the engine's text; any other
// exception leaves this method.
void Despacho::mantenimiento(Mantenimiento m) {
  try {
    mostrarMantenimiento(app_, v_.ventana(), mantener(app_, v_.bloqueo(), m));
  } catch (const db::Error &e) {
    const int que = m == Mantenimiento::Repara1 ? 1084 : 1083;
    ui::mensaje(
        v_.ventana(), app_.TextoMensaje(que) + QLatin1Char('\n') + textos_error::motor(app_, e),
        ui::titulo(v_.ventana(), ui::Titulo::Ventana, acceso::textos(app_)), ui::Icono::Critico);
  }
}

void Despacho::compactar() {
  mantenimiento(Mantenimiento::Compacta);
}
void Despacho::reparar() {
  mantenimiento(Mantenimiento::Repara1);
}

void Despacho::ayuda() {
  abrir(QStringLiteral("VentanaAyuda"));
}

// Item 3 runs frmAbout modally only when ventanas() gives back a QDialog; anything else does
// nothing.
void Despacho::ayud(int i) {
  switch (i) {
  case 0:
    ayuda();
    break;
  case 1:
    ui::abrirWeb(app_.instalacion.webSoporte);
    break;
  case 3:
    vaciar();
    if (auto *d = qobject_cast<QDialog *>(app_.ventanas().ventana(QStringLiteral("frmAbout"))))
      d->exec();
    break;
  case 5:
    abrir(QStringLiteral("Informacion"));
    break;
  }
}

void Despacho::mnuDEMO_Click() {
  // Nothing is asked when the deletion is not part of the program.
  if (app_.estado.UsuarioActual.isEmpty() ||
      !app_.ventanas().conoceOrden(QStringLiteral("SuprimirDatosDemo")))
    return;
  // Anything but Yes to message 704 leaves the sample data as it is; after the SuprimirDatosDemo
  // command runs, the window's EtiquetasMenu is called.
  if (ui::mensaje(v_.ventana(), acceso::textos(app_), 704, ui::Titulo::Ventana, ui::Icono::Pregunta,
                  ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  app_.ventanas().ejecutar(QStringLiteral("SuprimirDatosDemo"));
  v_.EtiquetasMenu();
}

// Keys outside acceso::botones() are ignored without a message. The button's right is checked, not
// the menu array's, and vaciar runs before any handler, so a handler that then refuses still
// leaves estado cleared; "Renovar" still needs loans and the renewal password in gestion(4).
void Despacho::Toolbar1_ButtonClick(const QString &clave) {
  if (!acceso::botones().contains(clave))
    return;
  if (!acceso::puedeBoton(app_, clave)) {
    ui::mensaje(v_.ventana(), acceso::textos(app_), 392, ui::Titulo::Ventana, ui::Icono::Critico);
    return;
  }
  vaciar();
  // Consulta opens Consultas directly, without the documents check that menu item 0 of gestion
  // makes.
  if (clave == QLatin1String("Consulta"))
    abrir(QStringLiteral("Consultas"));
  else if (clave == QLatin1String("Renovar"))
    gestion(4);
  else if (clave == QLatin1String("Prestar"))
    gestion(3);
  else if (clave == QLatin1String("AltasL"))
    manten(0);
  else if (clave == QLatin1String("ModificarL"))
    manten(1);
  else if (clave == QLatin1String("AltasS"))
    manten(16);
  else if (clave == QLatin1String("ModificarS"))
    manten(17);
  else if (clave == QLatin1String("LibrosS"))
    listados(6);
  else if (clave == QLatin1String("Fichas"))
    impr(1);
  else if (clave == QLatin1String("Impresora"))
    herr(2);
  else if (clave == QLatin1String("Ayuda"))
    ayuda();
}

// At exit a failed result takes the program's name as its title; any other result keeps its own,
// and the window's title is passed to mostrar as well.
void mostrarMantenimiento(Nucleo &app, QWidget *ventana, Resultado r, bool salida) {
  if (salida && r.fallo())
    r.titulo = QString::fromLatin1(ui::kTituloPrograma);
  mostrar(ventana, r, ui::titulo(ventana, ui::Titulo::Ventana, acceso::textos(app)));
}

} // namespace principal
