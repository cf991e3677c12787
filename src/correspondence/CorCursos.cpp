/*
 * Picks a course and opens the model list for letters to that course. Only a school (EsColegio
 * "S") lists courses. Their OCUP names fill the visible combo and their SIN values fill a hidden
 * one in the same order, read by index alone. A course whose SIN is "S" also needs a group from A
 * to H and a shift. BtnAceptar is enabled only once the choice is complete. Its click builds the
 * key with claveCurso, checks that loans exist for it, and stores it in app.estado before the
 * model list is shown.
 */
#include "correspondence/CorCursos.h"
#include "app/aplicacion.h"
#include "correspondence/cartas.h"
#include "correspondence/comun.h"
#include "platform/db/tabla.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/marcos.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using ui::control;

CorCursos::CorCursos(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("CorCursos"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(7080), ui::px(3930));

  const QString normal = QStringLiteral("font-weight: normal;");
  SSFrame3 = control(new QGroupBox(this), "SSFrame3", 120, 60, 6852, 3015);
  ui::tituloEnNegrita(SSFrame3);
  Combo1[0] = control(new QComboBox(SSFrame3), "Combo1(0)", 240, 600, 2415, 360);
  // The hidden combo is only a parallel list; Combo1_Click keeps its index equal to the visible
  // one.
  Combo1[1] = control(new QComboBox(SSFrame3), "Combo1(1)", 240, 1680, 1575, 360);
  Combo1[1]->hide();
  Combo1[0]->setStyleSheet(normal);
  SSFrame1 = control(new QGroupBox(SSFrame3), "SSFrame1", 2880, 480, 2292, 1452);
  ui::tituloEnNegrita(SSFrame1);
  const int xs[] = {120, 600, 1080, 1560};
  for (int i = 0; i < 8; ++i) {
    // Eight options in two rows of four: i = 5 lands at x 600 in the second row (y 840) and reads
    // 'F'.
    Option1[i] = control(new QRadioButton(SSFrame1), "", xs[i % 4], i < 4 ? 480 : 840, 480, 300);
    Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    Option1[i]->setText(QString(QChar('A' + i)));
    Option1[i]->setStyleSheet(normal);
    ui::conectar(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  SSFrame2 = control(new QGroupBox(SSFrame3), "SSFrame2", 5280, 480, 1452, 1452);
  ui::tituloEnNegrita(SSFrame2);
  for (int i = 0; i < 3; ++i) {
    Option2[i] = control(new QRadioButton(SSFrame2), "", 120, 420 + 300 * i, 1300, 300);
    Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
    Option2[i]->setText(app_.TextoMensaje(360 + i));
    Option2[i]->setStyleSheet(normal);
    ui::conectar(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
  }
  BtnSalir =
      control(ui::boton(this, QStringLiteral("BtnSalir"), 102), "BtnSalir", 3480, 3180, 1692, 600);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101), "BtnAceptar", 5280, 3180,
                       1692, 600);
  BtnAceptar->setDefault(true);
  ui::conectar(Combo1[0], &QComboBox::activated, this, &CorCursos::Combo1_Click);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &CorCursos::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &QDialog::close);
  Combo1[0]->installEventFilter(this);

  // The load.
  setWindowTitle(app_.TextoMensaje(373));
  SSFrame3->setTitle(app_.TextoMensaje(374));
  SSFrame1->setTitle(app_.TextoMensaje(316));
  SSFrame2->setTitle(app_.TextoMensaje(317));
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnAceptar->setText(app_.TextoMensaje(18));
  retencion_.tomar(ventanas::kPrincipal);
  if (app_.ajustes.EsColegio == QLatin1String("S")) {
    db::Tabla &t = app_.tablas().CURSOS;
    t.setIndex(QStringLiteral("CursCurs"));
    if (t.RecordCount() > 0)
      for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        Combo1[0]->addItem(t.campo(QStringLiteral("OCUP")).toString());
        Combo1[1]->addItem(t.campo(QStringLiteral("SIN")).toString());
      }
  }
  // Both frames stay hidden, and BtnAceptar disabled, until a course is chosen.
  SSFrame1->hide();
  SSFrame2->hide();
  BtnAceptar->setEnabled(false);
  ui::colocar(this);
  // Focus is deferred until the event loop runs; its arrival opens the course list through
  // eventFilter.
  QTimer::singleShot(0, this, ui::protegido([this] { Combo1[0]->setFocus(); }));
}

void CorCursos::Combo1_Click(int i) {
  // An index of -1, or one beyond the hidden list, changes nothing.
  if (i < 0 || i >= Combo1[1]->count())
    return;
  Combo1[1]->setCurrentIndex(i);
  const QString sin = Combo1[1]->currentText();
  // A divided course waits for a group and a shift before BtnAceptar is enabled again.
  if (sin == QLatin1String("S")) {
    BtnAceptar->setEnabled(false);
    SSFrame1->show();
  } else if (sin == QLatin1String("N")) {
    SSFrame1->hide();
    SSFrame2->hide();
    BtnAceptar->setEnabled(true);
    // A course not divided has no group (-1) and the day shift.
    grupo_ = -1;
    turno_ = circulacion::Turno::Dia;
  }
}

void CorCursos::Option1_Click(int i) {
  grupo_ = i;
  SSFrame2->show();
}

void CorCursos::Option2_Click(int i) {
  // Option 0, like any other index, is the day shift.
  turno_ = i == 1   ? circulacion::Turno::Tarde
           : i == 2 ? circulacion::Turno::Noche
                    : circulacion::Turno::Dia;
  BtnAceptar->setEnabled(true);
}

QString CorCursos::clave() const {
  // A course whose groups were left behind by a course not divided gives
  // its bare name: its SIN leaves out the group and the shift.
  return circulacion::claveCurso(true, Combo1[0]->currentText(), Combo1[1]->currentText(), grupo_,
                                 turno_);
}

void CorCursos::BtnAceptar_Click() {
  // A click while disabled is ignored.
  if (!BtnAceptar->isEnabled())
    return;
  const QString k = clave();
  // Without loans for the key, the key and message 375 are shown. Focus goes back to the course
  // box, which reopens its list.
  if (!cartas::hayPrestamosCurso(app_, k)) {
    ui::mensaje(this, k + QStringLiteral("\r\n") + app_.TextoMensaje(375), windowTitle(),
                ui::Icono::Exclamacion);
    BtnAceptar->setEnabled(false);
    Combo1[0]->setFocus();
    return;
  }
  Estado &e = app_.estado;
  // Both are set before the list window is shown.
  e.Proposito = Proposito::CartasCurso;
  e.CursoActual = k;
  app_.ventanas().mostrar(ventanas::kModelosCarta);
}

bool CorCursos::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // The list's own focus coming back as it closes is not the focus
        // arriving: the list would open again as soon as it was put away.
        if (o == Combo1[0] && e->type() == QEvent::FocusIn && Combo1[0]->count() > 0 &&
            static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
          QTimer::singleShot(0, Combo1[0], ui::protegido([c = Combo1[0]] {
                               // Checked again when the timer fires: the focus or the window may
                               // have gone meanwhile.
                               if (c->hasFocus() && c->isVisible())
                                 c->showPopup();
                             }));
        return QDialog::eventFilter(o, e);
      },
      true);
}

void CorCursos::reject() {
  // Escape goes through close, like the exit button.
  ui::atender([&] { close(); });
}

// QDialog's would reject() and so close again.
void CorCursos::closeEvent(QCloseEvent *e) {
  ui::atender([&] { QWidget::closeEvent(e); });
}
