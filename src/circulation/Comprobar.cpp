#include "circulation/Comprobar.h"

#include "app/aplicacion.h"
#include "platform/texto/fechas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace circulacion {

QString lineasSocio(const Aplicacion &app, const QString &nombre, const QString &apellidos,
                    qint64 socio, const std::optional<QString> &curso) {
  // A member who is gone has a name text and no surnames: no blank after it.
  QString t = app.TextoMensaje(349) + QStringLiteral(": ") +
              (nombre + QLatin1Char(' ') + apellidos).trimmed() + QLatin1Char('\n') +
              app.TextoMensaje(355) + QStringLiteral(": ") + QString::number(socio);
  if (curso)
    t += QLatin1Char('\n') + app.TextoMensaje(315) + QStringLiteral(": ") + *curso;
  return t;
}

QString lineasFechas(const Aplicacion &app, const QDate &prestado, const QDate &vence) {
  return app.TextoMensaje(429) + texto::fecha(prestado) + QLatin1Char('\n') +
         app.TextoMensaje(428) + texto::fecha(vence);
}

} // namespace circulacion

Comprobar::Comprobar(Aplicacion &app)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Comprobar"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(8640), ui::px(2460));

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 60, 8400, 1560));
  QFont negrita = Frame1->font();
  negrita.setBold(true);
  Frame1->setFont(negrita);
  QFont normal = negrita;
  normal.setBold(false); // the frame's caption alone is bold
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText); // a member's name as stored, never markup
  Label1->setGeometry(ui::cajaTwips(160, 300, 5000, 1180));
  Label1->setWordWrap(true); // a very long name takes the fourth line
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setFont(normal);
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setTextFormat(Qt::PlainText);
  Label2->setGeometry(ui::cajaTwips(5220, 300, 3020, 1180));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Label2->setFont(normal);
  Command1 = ui::boton(this, QStringLiteral("Command1"), 101);
  Command1->setGeometry(ui::cajaTwips(7020, 1740, 1500, 480));
  Command1->setAutoDefault(false);
  ui::conectar(Command1, &QPushButton::clicked, this, &Comprobar::Command1_Click);

  // The load: who opened it is the box's own from here on; the card's box
  // holds the card while it is up.
  desdeReserva_ = app_.estado.Contexto == Contexto::Reserva;
  if (!desdeReserva_)
    retencion_.tomar(ventanas::kFicha);
  setWindowTitle(app_.TextoMensaje(156));
  Frame1->setTitle(app_.TextoMensaje(157));
  Command1->setText(app_.TextoMensaje(18));
  if (QScreen *s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

void Comprobar::mostrarPrestamo(const QString &socio, const QString &fechas) {
  Label1->setText(socio);
  Label2->setText(fechas);
  show();
  raise();
}

void Comprobar::Command1_Click() {
  if (desdeReserva_) {
    close();
    return;
  }
  retencion_.soltar(ventanas::kFicha);
  hide();
}

void Comprobar::reject() {
  ui::atender([&] { Command1_Click(); });
}

void Comprobar::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Not QDialog's: it would reject(), which is the button's own closing.
    e->accept();
  });
}
