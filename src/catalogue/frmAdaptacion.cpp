/*
 * Shows and edits, in a tool window, the title and author of the work that the catalogue editor's
 * current document adapts. Each time cargar runs, it takes the mode from the application state and
 * fills the boxes from the adaptation row of the number in the editor's first box. Both buttons
 * hand control back through volver, which tells the editor and hides the window. Command2 also
 * empties the boxes and reports the adaptation as removed, and only in change mode. Closing the
 * window enables the editor again.
 */
#include "catalogue/frmAdaptacion.h"
#include "catalogue/IntroLibros.h"
#include "catalogue/ficha.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/valores.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAdaptacion::frmAdaptacion(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("frmAdaptacion"));
  // Closing destroys the window. Accept and delete only hide it, so the editor can still read the
  // boxes afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(ui::px(6300), ui::px(2700));

  auto etiqueta = [this](const char *nombre, int y, int n) {
    auto *l = new QLabel(app_.TextoMensaje(n), this);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(ui::cajaTwips(240, y, 5800, 255));
    return l;
  };
  auto caja = [this](const char *nombre, int y, int maximo) {
    auto *t = new QLineEdit(this);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(ui::cajaTwips(240, y, 5800, 315));
    t->setMaxLength(maximo);
    return t;
  };
  Label17 = etiqueta("Label17", 120, 88);
  Text1 = caja("Text1", 375, 100);
  Label15 = etiqueta("Label15", 840, 90);
  Text2 = caja("Text2", 1095, 50);
  Command2 = ui::boton(this, QStringLiteral("Command2"), 111);
  Command2->setText(app_.TextoMensaje(119));
  Command2->setGeometry(ui::cajaTwips(2800, 1800, 1560, 500));
  Command1 = ui::boton(this, QStringLiteral("Command1"), 101);
  Command1->setText(app_.TextoMensaje(18));
  Command1->setGeometry(ui::cajaTwips(4480, 1800, 1560, 500));
  setWindowTitle(app_.TextoMensaje(529));
  ui::conectar(Command1, &QPushButton::clicked, this, &frmAdaptacion::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &frmAdaptacion::Command2_Click);

  cargar();
  ui::colocar(this);
}

void frmAdaptacion::cargar() {
  // The boxes start from the row of the number the editor shows (none yet
  // while a changed document is being loaded); the mode is the window's own.
  modo_ = app_.estado.ModoIntro;
  // The delete button exists only in change mode. Command2_Click checks the mode again, because
  // the button is not the only way to call it.
  Command2->setVisible(modo_ == Edicion::Cambio);
  qint64 nuli = 0;
  // With no editor open, nuli stays 0 and that number is still looked up.
  if (IntroLibros *e = editor())
    nuli = enteroInicial(e->texto(0));
  ponerObra(catalogo::adaptacionDe(app_.conexion(), nuli));
}

void frmAdaptacion::ponerObra(const std::optional<catalogo::Adaptacion> &obra) {
  Text1->setText(obra ? obra->titulo : QString());
  Text2->setText(obra ? obra->autor : QString());
}

catalogo::Adaptacion frmAdaptacion::obra() const {
  return {Text1->text(), Text2->text()};
}

QList<QWidget *> frmAdaptacion::cajas() const {
  return {Text1, Text2};
}

IntroLibros *frmAdaptacion::editor() const {
  return qobject_cast<IntroLibros *>(app_.ventanas().abierta(ventanas::kEditorLibros));
}

void frmAdaptacion::volver(bool quitada) {
  if (IntroLibros *e = editor())
    e->volverDeAdaptacion(quitada);
  hide();
}

void frmAdaptacion::Command1_Click() {
  volver(false);
}

void frmAdaptacion::Command2_Click() {
  // In any mode but change mode, nothing is cleared and the editor is not told of a deletion.
  if (modo_ != Edicion::Cambio)
    return;
  Text1->clear();
  Text2->clear();
  volver(true);
}

void frmAdaptacion::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // The editor is enabled again even when the window closes without either button.
    if (QWidget *ed = editor())
      ed->setEnabled(true);
    QWidget::closeEvent(e); // QDialog's would reject(), which does nothing here
  });
}
