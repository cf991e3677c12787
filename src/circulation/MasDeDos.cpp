#include "circulation/MasDeDos.h"
#include "app/frontera.h"

#include "app/aplicacion.h"
#include "circulation/avisos.h"
#include "members/socios.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/pitido.h"
#include "shared/informes_comunes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kAncho = 6000; // twips
} // namespace

MasDeDos::MasDeDos(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("MasDeDos"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setTextFormat(Qt::PlainText);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont f = Label2->font();
  f.setBold(true);
  Label2->setFont(f);
  VerPrestamos = ui::boton(this, QStringLiteral("VerPrestamos"), 103);
  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 101);
  BtnSalir = ui::boton(this, QStringLiteral("BtnSalir"), 102);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &MasDeDos::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &MasDeDos::BtnSalir_Click);
  ui::conectar(VerPrestamos, &QPushButton::clicked, this, &MasDeDos::VerPrestamos_Click);

  // The load.
  setWindowTitle(app_.TextoMensaje(112));
  retencion_.tomar(ventanas::kFicha);
  // The member, the document and the operation the question is about are
  // the window's own: its buttons act on them, whatever is chosen elsewhere
  // meanwhile.
  nuso_ = app_.estado.SocioActual;
  nuli_ = app_.estado.DocumentoActual;
  operacion_ = app_.estado.TipoOperacion;
  BtnAceptar->setText(app_.TextoMensaje(750));
  BtnSalir->setText(app_.TextoMensaje(751));
  VerPrestamos->setText(app_.TextoMensaje(217));
  Label2->clear();
  const Estado &e = app_.estado;
  // A member gone since the finder chose it has no name: the question alone.
  socios::Socio s;
  s.nombNulo = s.apelNulo = true;
  if (const auto leido = socios::leer(app_.conexion(), nuso_))
    s = *leido;
  const circulacion::TextoAviso t =
      circulacion::textoAviso(app_, e.AvisoPrestamo, s, e.PrestamosSocio);
  Label2->setText(t.texto);
  VerPrestamos->setVisible(t.verPrestamos);

  const int ancho = ui::px(kAncho);
  const int margen = ui::px(180);
  const int alto = std::max(Label2->heightForWidth(ancho - 2 * margen), ui::px(600));
  Label2->setGeometry(margen, margen, ancho - 2 * margen, alto);
  const int y = margen + alto + ui::px(240);
  const int anchoBoton = ui::px(1500), altoBoton = ui::px(480), hueco = ui::px(120);
  BtnSalir->setGeometry(ancho - margen - anchoBoton, y, anchoBoton, altoBoton);
  BtnAceptar->setGeometry(BtnSalir->x() - hueco - anchoBoton, y, anchoBoton, altoBoton);
  VerPrestamos->setGeometry(margen, y, anchoBoton, altoBoton);
  setFixedSize(ancho, y + altoBoton + margen);
  BtnAceptar->setDefault(true);
  ui::colocar(this);
  if (t.pitido)
    ui::pitido();
}

void MasDeDos::BtnAceptar_Click() {
  // The lend window reads the member where the cursor stands.
  db::Tabla &t = app_.tablas().SOCIOS;
  t.setIndex(QStringLiteral("SociNuso"));
  t.Seek(QStringLiteral("="), nuso_);
  Estado &e = app_.estado;
  e.SocioActual = nuso_;
  e.DocumentoActual = nuli_;
  e.TipoOperacion = operacion_;
  // The lend window holds the card from its opening; this window lets go
  // when it closes.
  app_.ventanas().mostrar(QStringLiteral("Prestar"));
  close();
}

void MasDeDos::BtnSalir_Click() {
  close();
}

void MasDeDos::VerPrestamos_Click() {
  mostrar(this, ImprimirPrestamosSocio(app_, nuso_), windowTitle());
}

void MasDeDos::reject() {
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void MasDeDos::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
