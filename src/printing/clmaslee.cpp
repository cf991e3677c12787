/*
 * Runs the period reports from one dialog whose mode is copied out of app_.estado (Proposito and
 * Contexto) when it is built; that mode decides which controls show, the caption and the first
 * default date. The date boxes hand left clicks, through eventFilter, to Text1_Click and
 * Text2_Click, which record the box in estado.CajaFecha and open Calendar2 on it. BtnAceptar_Click
 * checks both dates, writes them and the kept mode back into estado and runs the report of that
 * mode. CajaFecha is cleared both when the window opens and when it closes.
 */
#include "printing/clmaslee.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/texto/fechas.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"
#include "printing/comun.h"
#include "printing/periodos.h"
#include "shared/Calendar2.h"
#include "shared/combos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using ui::control;

namespace {

// The three ranking modes need no order list and print through periodos::ImprimirClasificacion.
bool esClasificacion(Proposito p) {
  return p == Proposito::DocumentosMasLeidos || p == Proposito::SociosMasLectores ||
         p == Proposito::CursosMasLectores;
}

} // namespace

clmaslee::clmaslee(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("clmaslee"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(4365), ui::px(5085));

  Frame1 = control(new QGroupBox(this), "Frame1", 120, 120, 4095, 4215);
  Label1 = control(new QLabel(Frame1), "Label1", 480, 480, 3300, 255);
  Text1 = control(new QLineEdit(Frame1), "Text1", 480, 720, 2535, 360);
  Label2 = control(new QLabel(Frame1), "Label2", 480, 1200, 3300, 255);
  Text2 = control(new QLineEdit(Frame1), "Text2", 480, 1440, 2535, 360);
  Label3 = control(new QLabel(Frame1), "Label3", 480, 1920, 3300, 255);
  Combo1 = control(new QComboBox(Frame1), "Combo1", 480, 2160, 3135, 360);
  Frame3 = control(new QGroupBox(Frame1), "Frame3", 480, 2640, 2535, 855);
  for (QGroupBox *g : {Frame1, Frame3})
    ui::tituloEnNegrita(g);
  for (int i = 0; i < 2; ++i) {
    Option2[size_t(i)] = control(new QRadioButton(Frame3), "", 120, 240 + 240 * i, 2350, 240);
    Option2[size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
  }
  Check1 = control(new QCheckBox(Frame1), "Check1", 480, 3720, 3255, 255);
  btnSalir =
      control(ui::boton(this, QStringLiteral("btnSalir"), 102), "btnSalir", 720, 4440, 1692, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 2520, 4440,
                       1692, 565);
  BtnAceptar->setDefault(true);
  // Both boxes take at most 12 characters and pass their events to eventFilter.
  for (QLineEdit *t : {Text1, Text2}) {
    t->setMaxLength(12);
    t->installEventFilter(this);
    // A click opens the date picker; a date can be typed as well.
    Calendar2::admitirTecleo(app_, t);
  }
  // Text can be typed but is never added as an item, so ordenElegido can tell typed text from a
  // picked entry.
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &clmaslee::BtnAceptar_Click);
  ui::conectar(btnSalir, &QPushButton::clicked, this, &clmaslee::BtnSalir_Click);

  // The load.
  Estado &e = app_.estado;
  // No box is waiting for the picker yet.
  e.CajaFecha = 0;
  retencion_.tomar(ventanas::kPrincipal);
  auto m = [&](int n) { return app_.TextoMensaje(n); };
  Frame1->setTitle(m(148));
  Label1->setText(m(149));
  Label2->setText(m(150));
  BtnAceptar->setText(m(18));
  btnSalir->setText(m(19));
  Option2[0]->setText(m(129));
  Option2[1]->setText(m(66));
  Option2[1]->setChecked(true);
  Frame3->setTitle(m(284));
  Label3->setText(m(865));
  // The same words in every language.
  Check1->setText(m(115));
  Check1->hide();
  // The report is the window's own from here on: the caption says which,
  // and its button runs that one whatever another window sets meanwhile.
  proposito_ = e.Proposito;
  contexto_ = e.Contexto;
  const Proposito p = proposito_;
  if (p == Proposito::PrestamosPorFecha) {
    const QString de = m(321);
    Combo1->addItems({m(304), m(284) + de + m(129).toLower(), m(284) + de + m(66).toLower(), m(355),
                      m(241), m(98)});
    // The last entry is added only when EsColegio is "S".
    if (app_.ajustes.EsColegio == QLatin1String("S"))
      Combo1->addItem(m(315));
    Combo1->setCurrentIndex(0);
  } else if (p == Proposito::Incorporaciones) {
    Check1->show();
    LlenarCamposBusqueda(app_, *Combo1);
    Combo1->setCurrentIndex(0);
  } else if (esClasificacion(p)) {
    Combo1->hide();
    Label3->hide();
  }
  Frame3->setVisible(p == Proposito::PrestamosPorFecha);
  // Modes not named here, CursosMasLectores among them, take message 147.
  setWindowTitle(m(p == Proposito::SociosMasLectores     ? 151
                   : p == Proposito::DocumentosMasLeidos ? 152
                   : p == Proposito::PrestamosPorFecha   ? 153
                   : p == Proposito::Incorporaciones     ? 154
                                                         : 147));
  ui::colocar(this);
  const QDate hoy = app_.hoy();
  // Default range: today to today for the loans by date, otherwise the 365 days up to today.
  Text1->setText(texto::fecha(p == Proposito::PrestamosPorFecha ? hoy : hoy.addDays(-365)));
  Text2->setText(texto::fecha(hoy));
  Text1->setFocus();
}

// Example: with entry 2 picked and then one letter typed, the text no longer equals itemText(2),
// so the result is -1; with no entries, as in the ranking modes, the index is -1 already.
int clmaslee::ordenElegido() const {
  const int i = Combo1->currentIndex();
  return i >= 0 && Combo1->currentText() == Combo1->itemText(i) ? i : -1;
}

void clmaslee::Text1_Click() {
  app_.estado.CajaFecha = 1;
  MostrarCalendario();
}

void clmaslee::Text2_Click() {
  app_.estado.CajaFecha = 2;
  MostrarCalendario();
}

// estado.Proposito is set back to this window's mode, since another window may have changed it;
// with CajaFecha at 0 no picker opens.
void clmaslee::MostrarCalendario() {
  app_.estado.Proposito = proposito_;
  const int caja = app_.estado.CajaFecha;
  if (caja == 1)
    Calendar2::Elegir(app_, Text1);
  else if (caja == 2)
    Calendar2::Elegir(app_, Text2);
}

// Returns quietly on a valid date or while Calendar2::avisando reports this box; otherwise message
// 155 is shown with the text and the focus goes back.
void clmaslee::Text2_GotFocus() {
  // A typed date that is none was told as the box gave the focus back.
  if (texto::leerFecha(Text2->text()).isValid() || Calendar2::avisando(Text2))
    return;
  ui::mensaje(this, app_.TextoMensaje(155) + Text2->text(), windowTitle());
  Text2->setFocus();
}

// Calendar2 may already have warned about this box; then only the reset and the focus remain.
void clmaslee::fechaIncorrecta(QLineEdit *caja) {
  if (!Calendar2::avisada(caja))
    ui::mensaje(this, app_.TextoMensaje(155) + caja->text(), windowTitle(), ui::Icono::Exclamacion);
  caja->setText(texto::fecha(app_.hoy()));
  caja->setFocus();
}

// The first bad date stops the click, with the from box checked first; nothing is written to
// estado until both dates read.
void clmaslee::BtnAceptar_Click() {
  const QDate desde = texto::leerFecha(Text1->text());
  if (!desde.isValid()) {
    fechaIncorrecta(Text1);
    return;
  }
  const QDate hasta = texto::leerFecha(Text2->text());
  if (!hasta.isValid()) {
    fechaIncorrecta(Text2);
    return;
  }
  Estado &e = app_.estado;
  e.FechaDesde = desde;
  e.FechaHasta = hasta;
  ui::Espera espera;
  const Proposito proposito = proposito_;
  const Contexto contexto = contexto_;
  e.Proposito = proposito;
  e.Contexto = contexto;
  // The three reports are tested one by one, the loans by date on Contexto rather than on
  // Proposito.
  if (proposito == Proposito::Incorporaciones)
    periodos::ImprimirIncorporaciones(app_, ordenElegido(), Check1->isChecked(),
                                      decirEn(this, app_.TextoMensaje(112)));
  if (contexto == Contexto::PrestamosPorFecha)
    mostrar(this,
            periodos::ImprimirPrestamosPorFecha(app_, ordenElegido(), Option2[1]->isChecked()),
            windowTitle());
  if (esClasificacion(proposito))
    periodos::ImprimirClasificacion(app_, proposito, desde, hasta,
                                    decirEn(this, app_.TextoMensaje(112)));
}

void clmaslee::BtnSalir_Click() {
  close();
}

void clmaslee::reject() {
  ui::atender([&] { close(); });
}

// Runs inside ui::atender, with true as its second argument. A left release on a date box opens
// the picker and is consumed, so the line edit never sees it; every other event goes on to
// QDialog::eventFilter.
bool clmaslee::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (o == Text1 || o == Text2) {
          if (e->type() == QEvent::MouseButtonRelease &&
              static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            o == Text1 ? Text1_Click() : Text2_Click();
            return true;
          }
          // The check runs when the focus comes from another control; the focus
          // that comes back when its own message box (or the picker) closes is
          // not a new arrival, or the box would open again without end.
          if (o == Text2 && e->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
              Text2_GotFocus();
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

// CajaFecha is cleared so that no box stays recorded for the picker once the window is gone.
void clmaslee::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    app_.estado.CajaFecha = 0;
    QWidget::closeEvent(e);
  });
}
