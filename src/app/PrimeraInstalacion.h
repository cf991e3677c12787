#pragma once
// PrimeraInstalacion: the first start's window, in the new installation's
// language. It asks the language, the centre's name, the administrator's
// password and the access key, each secret twice, and writes nothing itself.
// The language offered first is the one the application was given (the
// system's); choosing another makes it the application's interface language
// at once (the window, Qt's own texts and then the installation, whose lookup
// tables and courses are written in it).
#include "app/instalar.h"

#include <QDialog>

class Aplicacion;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout of the windows of the start (this one and NuevoAdministrador):
// their explanation on top, their boxes in `rejilla`, and Aceptar (the
// default) and Cancelar at the right below.
void montarVentanaInicio(QDialog *d, QLabel *presentacion, QGridLayout *rejilla,
                         QPushButton *&aceptar, QPushButton *&cancelar);

class PrimeraInstalacion : public QDialog {
  Q_OBJECT
public:
  explicit PrimeraInstalacion(Aplicacion &app, QWidget *padre = nullptr);

  // Opens the window modal; false when it was cancelled.
  bool pedir(DatosInstalacion &d);
  // What the boxes hold.
  instalar::Formulario formulario() const;

  QLabel *LblPresentacion, *LblIdioma, *LblExplicacionIdioma, *LblCentro, *LblContrasena,
      *LblContrasena2, *LblClave, *LblClave2, *LblExplicacion;
  QComboBox *CboIdioma;
  QLineEdit *TCentro, *TContrasena, *TContrasena2, *TClave, *TClave2;
  QPushButton *BtnAceptar, *BtnCancelar;

private:
  void BtnAceptar_Click();
  void CboIdioma_Click(int indice);
  // Every caption in the interface language.
  void rotular();

  Aplicacion &app_;
};
