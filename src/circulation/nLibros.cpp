#include "circulation/nLibros.h"

#include "app/aplicacion.h"
#include "circulation/prestamos.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/seleccion.h"
#include "shared/valores.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <optional>

namespace circulacion {

Rango rangoRegistros(Aplicacion &app) {
  db::Tabla &l = app.tablas().LIBROS;
  l.setIndex(QStringLiteral("Registro"));
  if (l.RecordCount() == 0)
    return {};
  Rango r;
  l.MoveFirst();
  r.minimo = l.campo(QStringLiteral("NULI")).toLongLong();
  l.MoveLast();
  r.maximo = l.campo(QStringLiteral("NULI")).toLongLong();
  return r;
}

std::optional<qint64> numeroRegistro(const QString &texto) {
  const double n = numeroInicial(texto.trimmed());
  if (n != std::floor(n) || std::abs(n) > 9e15)
    return std::nullopt;
  return qint64(n);
}

} // namespace circulacion

nLibros::nLibros(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("nLibros"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(5400), ui::px(2520));

  Frame1 = new QGroupBox(app_.TextoMensaje(87), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 60, 5160, 1680));
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(ui::cajaTwips(160, 300, 4840, 720));
  Label1->setWordWrap(true);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(ui::cajaTwips(160, 1140, 2000, 330));
  ui::seleccionarAlEntrar(Text1);

  Command2 = ui::boton(this, QStringLiteral("Command2"), 102);
  Command2->setText(app_.TextoMensaje(19));
  Command2->setGeometry(ui::cajaTwips(2040, 1860, 1500, 480));
  Command1 = ui::boton(this, QStringLiteral("Command1"), 101);
  Command1->setText(app_.TextoMensaje(18));
  Command1->setGeometry(ui::cajaTwips(3660, 1860, 1500, 480));
  Command1->setDefault(true);
  ui::conectar(Command1, &QPushButton::clicked, this, &nLibros::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &nLibros::Command2_Click);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  // The purpose is the prompt's own from here on: a number taken later is
  // taken for what the caption says.
  proposito_ = app_.estado.Proposito;
  modo_ = app_.estado.ModoIntro;
  setWindowTitle(app_.TextoMensaje(proposito_ == Proposito::ModificarDocumento ? 297
                                   : proposito_ == Proposito::Referencias      ? 298
                                                                               : 296));
  leerRango();
  ui::colocar(this);
  Text1->setFocus();
}

void nLibros::leerRango() {
  const circulacion::Rango r = circulacion::rangoRegistros(app_);
  app_.estado.RegistroMinimo = r.minimo;
  app_.estado.RegistroMaximo = r.maximo;
  // Loans can outlive every document of the catalogue; there is no range to
  // offer then, but their numbers are still taken.
  if (app_.tablas().LIBROS.RecordCount() == 0) {
    Label1->setText(app_.TextoMensaje(766));
    return;
  }
  Label1->setText(app_.TextoMensaje(300) + QString::number(r.minimo) + app_.TextoMensaje(301) +
                  QString::number(r.maximo) + QLatin1Char('.'));
}

bool nLibros::prestamos() const {
  return proposito_ == Proposito::Devolucion || proposito_ == Proposito::Renovacion;
}

void nLibros::rehusar(bool vaciar) {
  ui::mensaje(
      this, [this](int n) { return app_.TextoMensaje(n); }, 302, ui::Titulo::Ventana,
      ui::Icono::Exclamacion);
  if (vaciar)
    Text1->clear();
  Text1->setFocus();
}

void nLibros::Command1_Click() {
  const Estado &e = app_.estado;
  const std::optional<qint64> numero = circulacion::numeroRegistro(Text1->text());
  const double leido = numeroInicial(Text1->text().trimmed());
  // A loan is returned or renewed whatever the range: its document may have
  // been deleted from the top of the catalogue, or the catalogue emptied.
  if (prestamos() && numero && *numero > 0 && circulacion::prestamoDe(app_.conexion(), *numero)) {
    abrirDevolucion(*numero);
    return;
  }
  if (leido < double(e.RegistroMinimo) || leido > double(e.RegistroMaximo) ||
      app_.tablas().LIBROS.RecordCount() == 0) {
    rehusar(true);
    return;
  }
  if (prestamos()) {
    ui::mensaje(
        this, [this](int n) { return app_.TextoMensaje(n); }, 303, ui::Titulo::Ventana,
        ui::Icono::Exclamacion);
    Text1->clear();
    Text1->setFocus();
    return;
  }
  const bool ml = proposito_ == Proposito::ModificarDocumento;
  const bool ir = proposito_ == Proposito::Referencias;
  if (!ml && !ir)
    return;
  db::Tabla &l = app_.tablas().LIBROS;
  l.setIndex(QStringLiteral("Registro"));
  bool hallado = false;
  if (numero) {
    l.Seek(QStringLiteral("="), *numero);
    hallado = !l.NoMatch();
  }
  if (ir)
    app_.estado.DocumentoActual = numero.value_or(0);
  if (!hallado) {
    rehusar(ir);
    return;
  }
  if (ml)
    abrirEditor();
  else
    abrirReferencias(*numero);
}

void nLibros::abrirEditor() {
  // The editor reads the row the cursor stands on and holds this prompt.
  app_.estado.Proposito = proposito_;
  app_.estado.ModoIntro = modo_;
  app_.ventanas().mostrar(ventanas::kEditorLibros);
}

void nLibros::abrirDevolucion(qint64 numero) {
  // The return window takes the loan from DocumentoActual and holds this
  // prompt while it is open.
  app_.estado.Proposito = proposito_;
  app_.estado.DocumentoActual = numero;
  app_.ventanas().mostrar(ventanas::kDevolver);
}

void nLibros::abrirReferencias(qint64) {
  app_.estado.Proposito = proposito_;
  app_.estado.TituloFicha = app_.tablas().LIBROS.campo(QStringLiteral("TITU")).toString();
  // A fresh window for each document: the registry closes the one open.
  app_.ventanas().mostrar(ventanas::kReferencias);
}

void nLibros::retomar() {
  if (!app_.basesAbiertas())
    return; // the end of the run
  // Nothing left to process: no loan for a return or a renewal, no document
  // for the editor.
  const bool vacio = prestamos() ? !circulacion::hayPrestamos(app_.conexion())
                                 : app_.tablas().LIBROS.RecordCount() == 0;
  if (vacio) {
    close();
    return;
  }
  leerRango();
  activateWindow();
  Text1->setFocus();
  Text1->setSelection(0, prestamos() ? 10 : 20);
}

void nLibros::Command2_Click() {
  close();
}

void nLibros::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    app_.estado.ModoIntro = Edicion::Ninguna;
    app_.estado.Proposito = Proposito::Ninguno;
    QWidget::closeEvent(e); // QDialog's would reject() and so close again
  });
}

void nLibros::reject() {
  ui::atender([&] { close(); });
}
