/*
 * Keeps each kind's template name in the settings as a bare file name that matches the kind's
 * wildcard. nombreValido is the single check. elegida applies it to the stored name, and elegir
 * applies it to a picked file before storing it and again before returning. Both show message 772
 * for a bad name. nombre hands out a reference into Ajustes, so elegir writes the setting through
 * it.
 */
#include "shared/plantillas.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/ui/cuadros.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace plantillas {

namespace {

// Codigos and any value outside the enum fall through to the code after the switch.
QString &nombre(Ajustes &a, Clase c) {
  switch (c) {
  case Clase::Tejuelos:
    return a.InformeTejuelos;
  case Clase::Carnets:
    return a.InformeCarnets;
  case Clase::Codigos:
    break;
  }
  return a.InformeCodigos;
}

int filtro(Clase c) {
  switch (c) {
  case Clase::Tejuelos:
    return 5;
  case Clase::Carnets:
    return 3;
  case Clase::Codigos:
    break;
  }
  return 2;
}

constexpr int kNombreMalo = 772;
// "Elija la plantilla de tejuelos|...de carnets|...de códigos de barras".
constexpr int kTituloElegir = 730;

int parte(Clase c) {
  switch (c) {
  case Clase::Tejuelos:
    return 0;
  case Clase::Carnets:
    return 1;
  case Clase::Codigos:
    break;
  }
  return 2;
}

void avisarNombreMalo(Aplicacion &app, const QString &ruta, Clase c, QWidget *padre) {
  ui::mensaje(padre, app.TextoMensaje(kNombreMalo).arg(ruta, patron(c)),
              ui::titulo(padre, ui::Titulo::Ventana, {}), ui::Icono::Exclamacion);
}

} // namespace

QString patron(Clase c) {
  switch (c) {
  case Clase::Tejuelos:
    return QStringLiteral("Tj*.rpt");
  case Clase::Carnets:
    return QStringLiteral("Cnt*.rpt");
  case Clase::Codigos:
    break;
  }
  return QStringLiteral("Brc*.rpt");
}

QString nombreValido(const QString &ruta, Clase c) {
  // Names written on another system may carry its separator.
  QString n = ruta;
  // Backslashes become slashes so QFileInfo drops a Windows-style folder on any platform. For
  // example, C:\T\tj01.RPT gives tj01.RPT, which "Tj*.rpt" matches since case is ignored.
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  n = QFileInfo(n).fileName();
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(patron(c)),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(n).hasMatch() ? n : QString();
}

QString elegida(Aplicacion &app, Clase c, QWidget *padre) {
  const QString n = nombre(app.ajustes, c);
  if (n.isEmpty())
    return {};
  // Only the file name counts: a folder in front of a good name is another
  // file than the one that would open.
  const QString bueno = nombreValido(n, c);
  // For example, a stored "sub/Tj1.rpt" yields "Tj1.rpt", which is unequal to it, so it is
  // refused.
  if (bueno.isEmpty() || bueno != n) {
    avisarNombreMalo(app, n, c, padre);
    return {};
  }
  return bueno;
}

QString rotulo(const Aplicacion &app, Clase c) {
  // A copy is made because app is const and nombre hands out a non-const reference.
  Ajustes copia = app.ajustes;
  return QDir::toNativeSeparators(app.carpeta() + QLatin1Char('/') + nombre(copia, c));
}

QString elegir(Aplicacion &app, Clase c, QWidget *padre) {
  QString ruta;
  if (ui::pedirArchivo(padre, app.TextoParte(kTituloElegir, parte(c)), app.TextoMensaje(filtro(c)),
                       app.carpeta(), ruta)) {
    const QString bueno = nombreValido(ruta, c);
    if (bueno.isEmpty())
      avisarNombreMalo(app, QFileInfo(ruta).fileName(), c, padre);
    else
      nombre(app.ajustes, c) = bueno;
  }
  try {
    archivos::escribirImprimir(app.ruta(archivos::kImprimir), app.ajustes);
  } catch (const archivos::ErrorEscritura &e) {
    ui::mensaje(padre, textos_error::escritura(app, e.ruta, e.causa, e.codigo),
                ui::titulo(padre, ui::Titulo::Ventana, {}), ui::Icono::Critico);
  }
  const QString n = nombre(app.ajustes, c);
  // The held name is checked again. A bad name that was already in the settings returns empty
  // here, with no message.
  return nombreValido(n, c) == n ? n : QString();
}

} // namespace plantillas
