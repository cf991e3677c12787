#pragma once
// NuevoAdministrador: asked by the repair of a users file of which no user
// could be recovered, before the rebuilt file takes the old one's name. It
// asks the settings' access key, checked against the one kept, and a new
// password for "Administrador", twice; it writes nothing itself.
#include <QDialog>
#include <iterator>
#include <optional>

class Aplicacion;
class QLabel;
class QLineEdit;
class QPushButton;

class NuevoAdministrador : public QDialog {
  Q_OBJECT
public:
  explicit NuevoAdministrador(Aplicacion &app, QWidget *padre = nullptr);

  // Opens the window modal for the users file `archivo`; the password typed
  // when the access key was right, nothing when the window was cancelled.
  std::optional<QString> pedir(const QString &archivo);

  QLabel *LblPresentacion, *LblClave, *LblContrasena, *LblContrasena2;
  QLineEdit *TClave, *TContrasena, *TContrasena2;
  QPushButton *BtnAceptar, *BtnCancelar;

private:
  void BtnAceptar_Click();

  Aplicacion &app_;
};
