#pragma once
// PrimeraInstalacion: the first start's window, in the new installation's
// language. It asks the centre's name, the administrator's password and the
// access key, each secret twice, and writes nothing itself.
#include "app/instalar.h"

#include <QDialog>

class Aplicacion;
class QLabel;
class QLineEdit;
class QPushButton;

class PrimeraInstalacion : public QDialog {
  Q_OBJECT
public:
  explicit PrimeraInstalacion(Aplicacion &app, QWidget *padre = nullptr);

  // Opens the window modal; false when it was cancelled.
  bool pedir(DatosInstalacion &d);
  // What the boxes hold.
  instalar::Formulario formulario() const;

  QLabel *LblPresentacion, *LblCentro, *LblContrasena, *LblContrasena2, *LblClave, *LblClave2,
      *LblExplicacion;
  QLineEdit *TCentro, *TContrasena, *TContrasena2, *TClave, *TClave2;
  QPushButton *BtnAceptar, *BtnCancelar;

private:
  void BtnAceptar_Click();

  Aplicacion &app_;
};
