#pragma once
// What the settings window decides and writes, without widgets: the numbers
// its boxes hold, the checks before a save, the settings a save gives, and the
// save itself (datos.rpt first, then the members' end date).
#include "app/ajustes.h"
#include "app/resultado.h"
#include "shared/valores.h"

#include <QDate>
#include <QLocale>
#include <functional>
#include <optional>

class Nucleo;

namespace parametros {

// What the controls of Parámetros hold.
struct Formulario {
  QString centro;                        // TCentro (read-only)
  QString clave;                         // TClave
  QString prestamo, renovacion, colegio; // TPrestamo, TRenovacion, TColegio
  QString diasPrestamo, multa, moneda;   // TDiasPrestamo, TMulta, TMoneda
  bool multaEnDinero = false;            // Pesetas(0) selected
  QString smtp, bibliotecario, email;    // TSmtp, TUser, TEmail
  int idioma = 0;                        // the selected language option (1-4), 0 none
  QString tejuelo;                       // TTejuelo
  bool chNC = false, chCDU = false, chSigl = false, chTit = false, chReg = false;
  QString diasSocio, librosPrestan, adulto; // TDiasSocio, TLibrosPrestan, TAdulto
};

// The controls as the main window fills them when it opens the window; the
// access key box stays empty.
Formulario desdeAjustes(const Ajustes &a, const QLocale &l);

// A whole-number setting from its box: the leading number (numeroInicial)
// rounded to the nearest whole number, a half to the even one.
double redondeado(const QString &s);

// The limits of the numbers; the whole numbers are 16-bit in datos.rpt.
inline constexpr int kMaximo = 32767;

// A check that failed: the box that gets the focus and the message to show
// (empty for the "S"/"N" boxes, which only take the focus).
struct Fallo {
  QString control; // objectName of the box
  QString mensaje;
};
std::optional<Fallo> validar(const Formulario &f, const Nucleo &app, const QLocale &l);

// The settings a save of `f` gives (after validar passed). A new access key is
// kept as its hash; texts lose what datos.rpt cannot hold.
Ajustes nuevosAjustes(const Ajustes &antes, const Formulario &f, const QLocale &l);

struct Resultado {
  bool ok = false;
  QString error; // the file system's or the engine's text
  bool idiomaCambiado = false;
};

// The settings `base` becomes with the items whose boxes differ between
// `cargado` (the window as it was filled) and `f`, set as nuevosAjustes sets
// them; every other item keeps what `base` holds. An access key box left
// blank changes nothing.
Ajustes cambiados(const Ajustes &base, const Formulario &cargado, const Formulario &f,
                  const QLocale &l);

// Writes datos.rpt under its lock: the file as it is now (another desk may
// have saved since this one read it) with what `cambiar` sets, then, with
// `baja`, sets BAJA of every member to that date in one transaction. The
// date goes into the file with the settings as still to set, and is cleared
// once the members have it: a program stopped in between leaves it to the
// next start (terminarBaja). A failure of either leaves the file, SOCIOS
// and app.ajustes as they were. On success app.ajustes holds what was
// written and the CDU cursor follows a changed language.
Resultado guardar(Nucleo &app, const std::function<void(Ajustes &)> &cambiar,
                  std::optional<QDate> baja);
// The window's save: only the items it changed (cambiados).
Resultado guardar(Nucleo &app, const Formulario &cargado, const Formulario &f, const QLocale &l,
                  std::optional<QDate> baja);

// At the start: the members' end date a stopped save left in datos.rpt is
// set, and the mark cleared. A failure is said and keeps the mark for the
// next start.
::Resultado terminarBaja(Nucleo &app);

} // namespace parametros
