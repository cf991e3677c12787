#pragma once
// CContraseña: the password change of the user who is signing in, opened from
// the login after it checked the current password; the login is hidden
// meanwhile and shown again when this window closes.
#include <QWidget>

class Aplicacion;
class Acceso;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class CContrasena : public QWidget {
  Q_OBJECT
public:
  explicit CContrasena(Aplicacion &app, QWidget *padre = nullptr);

  // Form_Load: captions, the user's name, the boxes empty; shows the window.
  void abrir();

  QFrame *Frame1;
  QLineEdit *Text1, *Text4, *Text2, *Text3;
  QLabel *Label1, *Label2, *Label3;
  QPushButton *btnSalir, *BtnAceptar;

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

private:
  void BtnAceptar_Click();
  Acceso *acceso() const;

  Aplicacion &app_;
};

namespace acceso {
// Registers the windows of access control by their names: "Acceso",
// "CContraseña" and "Clave".
void registrarVentanas(Aplicacion &app);
} // namespace acceso
