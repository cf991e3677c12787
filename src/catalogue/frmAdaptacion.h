#pragma once
// frmAdaptacion: the title and author of the work a film adapts. It belongs to
// the catalogue editor, which loads it hidden when it opens and closes it when
// it closes; it keeps the two texts for the editor's save and writes nothing
// itself. The editor hands it the work to show and reads the work back
// through the functions below, never through its boxes.
#include "app/codigos_estado.h"
#include "catalogue/ficha.h"
#include "platform/ui/registro.h"

#include <QDialog>
#include <QList>
#include <optional>

class Aplicacion;
class QLabel;
class QLineEdit;
class QPushButton;

class IntroLibros;

class frmAdaptacion : public QDialog, public ui::Recargable {
  Q_OBJECT
public:
  explicit frmAdaptacion(Aplicacion &app, QWidget *padre = nullptr);

  QLabel *Label17, *Label15;
  QLineEdit *Text1, *Text2;
  QPushButton *Command1, *Command2;

  void Command1_Click();
  void Command2_Click();
  // The editor's mode and the adapted work of the number it shows; run again
  // each time the editor shows the window.
  void cargar() override;

  // Shows the adapted work in the boxes; empty boxes for none.
  void ponerObra(const std::optional<catalogo::Adaptacion> &obra);
  // The adapted work the boxes hold, for the editor's save.
  catalogo::Adaptacion obra() const;
  // The boxes whose editing changes the editor's document.
  QList<QWidget *> cajas() const;

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override {} // no close box, no Esc: accept or delete hides it

private:
  // Back to the editor: enabled, focus on the box after the adaptation box;
  // `quitada` when the adaptation was deleted.
  void volver(bool quitada);
  IntroLibros *editor() const;

  Aplicacion &app_;
  Edicion modo_ = Edicion::Ninguna;
};
