/*
 * Defines two label windows on VentanaEtiquetas. Tejuelos reserves kAltoOrden twips in the base's
 * frame and fills it, at arriba(), with four order buttons; Barcodes reserves nothing. Each calls
 * abrir only after its own controls exist, and sends imprimir to its impresos function.
 */
#include "printing/Tejuelos.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/manejadores.h"
#include "printing/comun.h"

#include <QGroupBox>
#include <QRadioButton>

using ui::control;

namespace {
// Fits the four buttons: the last one ends at 330 + 270 * 3 + 270 = 1410 twips.
constexpr int kAltoOrden = 1500; // twips
}

Tejuelos::Tejuelos(Aplicacion &app, QWidget *padre)
    : VentanaEtiquetas(app, plantillas::Clase::Tejuelos, "Tejuelos", kAltoOrden, padre) {
  Frame3 = control(new QGroupBox(Frame1), "Frame3", 240, arriba(), 5520, kAltoOrden);
  // The author's own shortcut letter: "&Autor" is Alt+A, which "&Aceptar"
  // takes.
  static const int kOpciones[] = {1125, 417, 140, 420};
  for (int i = 0; i < 4; ++i) {
    QRadioButton *o = control(new QRadioButton(Frame3), "", 240, 330 + 270 * i, 3600, 270);
    o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    o->setText(app_.TextoMensaje(kOpciones[i]));
    // Button i stores i, which orden() hands on as Etiquetas::orden.
    ui::conectar(o, &QRadioButton::clicked, this, [this, i] { OrdenElegido = i; });
    Option1[size_t(i)] = o;
  }
  Frame3->setTitle(app_.TextoMensaje(865));
  OrdenElegido = 0;
  Option1[0]->setChecked(true);
  // Called last, so that abrir's bolding of every group box also reaches Frame3.
  abrir(330, 137);
}

impresos::Final Tejuelos::imprimir(const impresos::Etiquetas &e) {
  return impresos::ImprimirTejuelos(app_, e,
                                    decirEn(this, ui::titulo(this, ui::Titulo::Ventana, {})));
}

Barcodes::Barcodes(Aplicacion &app, QWidget *padre)
    : VentanaEtiquetas(app, plantillas::Clase::Codigos, "Barcodes", 0, padre) {
  abrir(839, 839);
}

impresos::Final Barcodes::imprimir(const impresos::Etiquetas &e) {
  return impresos::ImprimirCodigos(app_, e,
                                   decirEn(this, ui::titulo(this, ui::Titulo::Ventana, {})));
}
