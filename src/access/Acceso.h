#pragma once
// Acceso: the login. It finds the typed user, checks the password, counts
// failed tries over its two buttons for the whole run (the third ends the
// program), and on success shows the main window's menus by the user's rights
// and enables it.
#include <QWidget>

class Aplicacion;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Acceso : public QWidget {
  Q_OBJECT
public:
  explicit Acceso(Aplicacion &app, QWidget *padre = nullptr);

  // Form_Load: disables the main window, shows the login and waits for input.
  void abrir();
  int intentos() const { return Intentos; }

  QFrame *Frame1;
  QLabel *Label1, *Label2;
  QLineEdit *Text1, *Text2;
  QPushButton *BtnCContrasena, *Command2, *BtnAcep2;

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

private:
  void BtnAcep2_Click();
  void BtnCContrasena_Click();
  void Command2_Click();
  void intentoFallido();
  QWidget *principal() const;

  Aplicacion &app_;
  int Intentos = 0;
  bool cerrando_ = false;
};
