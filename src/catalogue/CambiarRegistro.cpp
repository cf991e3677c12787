/*
 * A modeless window that gives the document in the catalogue editor a new registration number. On
 * construction it copies the editor's box 0 into a read-only box and disables the editor. The new
 * number is typed in Text2, whose filter admits only digits and editing keys and whose changes
 * show or hide the accept button. Accepting calls catalogo::renumerar with the shown and the typed
 * numbers, then reports a refusal or an error, or on success reports the change, tells the editor
 * the new number and closes. Closing re-enables and activates the editor, once only.
 */
#include "catalogue/CambiarRegistro.h"
#include "catalogue/IntroLibros.h"
#include "catalogue/documentos.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/pitido.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CambiarRegistro::CambiarRegistro(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app) {
  setObjectName(QStringLiteral("CambiarRegistro"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(5160), ui::px(2640));

  // Message 842 followed by message 98 in lower case; it serves as frame title, first caption and
  // window title.
  const QString titulo = msg(842) + QLatin1Char(' ') + msg(98).toLower();
  Frame1 = new QGroupBox(titulo, this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(120, 60, 4920, 1860));
  auto etiqueta = [this](const char *nombre, const QString &texto, int y) {
    auto *l = new QLabel(texto, Frame1);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(ui::cajaTwips(240, y, 4440, 255));
    return l;
  };
  auto caja = [this](const char *nombre, int y) {
    auto *t = new QLineEdit(Frame1);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(ui::cajaTwips(240, y, 2200, 315));
    t->setMaxLength(10);
    return t;
  };
  Label1 = etiqueta("Label1", titulo, 300);
  Text1 = caja("Text1", 555);
  // The current number is shown, not edited: read-only and never focused.
  Text1->setReadOnly(true);
  Text1->setFocusPolicy(Qt::NoFocus);
  Label2 = etiqueta("Label2", msg(894), 1020);
  Text2 = caja("Text2", 1275);
  Text2->installEventFilter(this);

  Command2 = ui::boton(this, QStringLiteral("Command2"), 102);
  Command2->setText(msg(19));
  Command2->setGeometry(ui::cajaTwips(1920, 2040, 1500, 480));
  Command1 = ui::boton(this, QStringLiteral("Command1"), 101);
  Command1->setText(msg(18));
  Command1->setGeometry(ui::cajaTwips(3540, 2040, 1500, 480));
  // Hidden until Text2 holds text (Text2_Change).
  Command1->hide();
  setWindowTitle(titulo);
  ui::conectar(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
  ui::conectar(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  ui::conectar(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  // The load: the editor's number, the focus in the new box, the editor
  // waiting behind.
  if (IntroLibros *e = editor()) {
    Text1->setText(e->texto(0));
    e->setEnabled(false);
  }
  ui::colocar(this);
  Text2->setFocus();
}

QString CambiarRegistro::msg(int n) const {
  return app_.TextoMensaje(n);
}

// The open catalogue editor, or nullptr when none is open or it is not an IntroLibros; looked up
// at each use, not kept.
IntroLibros *CambiarRegistro::editor() const {
  return qobject_cast<IntroLibros *>(app_.ventanas().abierta(ventanas::kEditorLibros));
}

// Accept is visible and the default only while Text2 holds text. Clearing the box hides it, and
// Enter then moves the focus on.
void CambiarRegistro::Text2_Change() {
  const bool hay = !Text2->text().isEmpty();
  Command1->setVisible(hay);
  Command1->setDefault(hay);
}

bool CambiarRegistro::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (o != Text2 || e->type() != QEvent::KeyPress)
          return QDialog::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter accepts when accepting is possible and otherwise moves to the next control; either
        // way the key is consumed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          if (Command1->isVisible())
            Command1_Click();
          else
            focusNextChild();
          return true;
        }
        // Digits and the editing keys pass; any other character is refused. A
        // paste is a control key here: what it brings is checked on accepting.
        const QString t = k->text();
        // "a" or "-" beeps and is dropped, while "7" passes. Backspace and arrows bring empty or
        // non-printable text and pass.
        if (!t.isEmpty() && t.at(0).isPrint() &&
            !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
          ui::pitido();
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void CambiarRegistro::Command1_Click() {
  // Trimmed then parsed; an empty or non-numeric box gives 0.
  const qint64 actual = Text1->text().trimmed().toLongLong();
  const catalogo::Renumeracion r = catalogo::renumerar(app_, actual, Text2->text());
  switch (r.estado) {
  // The message number comes from renumerar; the focus returns with the text selected for
  // retyping.
  case catalogo::Renumeracion::Rechazado:
    ui::mensaje(this, msg(r.mensaje), msg(ui::kMensajeAtencion), ui::Icono::Critico);
    Text2->setFocus();
    Text2->selectAll();
    return;
  // Message 700 plus renumerar's text; the window stays open.
  case catalogo::Renumeracion::Error:
    ui::mensaje(this, msg(700) + QLatin1Char('\n') + r.texto, windowTitle(), ui::Icono::Critico);
    return;
  case catalogo::Renumeracion::Hecho:
    break;
  }
  // The report reads message 896, the old number, message 897, the new number.
  ui::mensaje(this, msg(896) + QString::number(actual) + msg(897) + QString::number(r.nuevo),
              msg(160), ui::Icono::Informacion);
  // The editor learns the new number before this window closes and re-enables it.
  if (IntroLibros *e = editor())
    e->numeroCambiado(r.nuevo);
  // Any names renumerar returns in portadas are listed after message 690, separated by commas.
  if (!r.portadas.isEmpty())
    ui::mensaje(this, msg(690) + r.portadas.join(QStringLiteral(", ")), windowTitle(),
                ui::Icono::Exclamacion);
  Command2_Click();
}

void CambiarRegistro::Command2_Click() {
  close();
}

void CambiarRegistro::reject() {
  ui::atender([&] { close(); });
}

void CambiarRegistro::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // cerrada_ makes the editor's restore run once even if closeEvent comes again.
    if (!cerrada_) {
      cerrada_ = true;
      if (IntroLibros *ed = editor()) {
        ed->setEnabled(true);
        ed->activateWindow();
      }
    }
    QWidget::closeEvent(e); // QDialog's would reject() and so close again
  });
}
