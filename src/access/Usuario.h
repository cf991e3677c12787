#pragma once
// Usuario: the profile editor. With ModoUsuario Alta it makes a new user
// (the administrator's password is asked before it is saved); otherwise it
// changes or deletes the user on the current row of the USUARIOS cursor. The
// menu rights show as seven check lists, each under its header's line.
#include "access/perfiles.h"

#include <QDialog>
#include <array>

class Aplicacion;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class Usuario : public QDialog {
  Q_OBJECT
public:
  explicit Usuario(Aplicacion &app, QWidget *parent = nullptr);

  bool esNuevo() const { return nuevo_; }
  perfiles::Perfil perfil() const;

public slots:
  void BtnAceptar_Click();
  void BtnEliminar_Click();
  void btnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void construir();
  void mostrar(const perfiles::Perfil &p);
  void itemTocado(int lista);
  void cabeceraTocada(int lista, QListWidgetItem *linea);
  void aviso(const QString &texto, bool critico = true);

  Aplicacion &app_;
  bool nuevo_ = false;
  bool rellenando_ = false;
  // List1-List7 (items) and List12-List18 (headers), by list number 0-6.
  std::array<QListWidget *, perfiles::kListas> listas_{}, cabeceras_{};
  QLineEdit *Text1, *Text2;
  QCheckBox *Check2;
  QLabel *Label1, *Label2;
  QPushButton *BtnAceptar, *btnSalir, *BtnEliminar;
};
