#pragma once
// Clave: the access-key prompt, shown modal before a guarded command. Its only
// result is ClaveAceptada. The window lives for the whole run, so its count of
// wrong keys does too: from the third wrong key of the run on, each wrong key
// closes it at once.
#include <QDialog>

class Aplicacion;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Clave : public QDialog {
  Q_OBJECT
public:
  explicit Clave(Aplicacion &app, QWidget *padre = nullptr);

  // Opens the prompt modal and waits; true when the key was right.
  bool pedir();
  int intentos() const { return Intentos; }

  QFrame *Frame1;
  QLabel *Label2;
  QLineEdit *Text2;
  QPushButton *Command1, *Command2;

protected:
  void showEvent(QShowEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

private:
  void Form_Load();
  void Command1_Click();
  void Command2_Click();

  Aplicacion &app_;
  int Intentos = 0;
};

namespace acceso {
// Shows the run's Clave window modal; true when ClaveAceptada is set after it.
bool pedirClave(Aplicacion &app);
} // namespace acceso
