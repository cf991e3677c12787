#pragma once
// Usuario: the profile editor. With ModoUsuario Alta it makes a new user
// (the administrator's password is asked before it is saved); otherwise it
// changes or deletes the user on the current row of the USUARIOS cursor. The
// menu rights show as seven check lists, each under its header's line. The
// mode is read once, when it opens: shown again for another mode or user, it
// is made anew, and a profile typed and not saved is not dropped without a
// question.
#include "access/perfiles.h"
#include "platform/ui/cambios.h"

#include <QDialog>
#include <array>
#include <optional>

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
  // Something typed or ticked since it was loaded.
  bool hayCambios() const { return tocado_ || cambios_.hay(); }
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
  // Closes at the window's own word (its buttons, Esc, a save or a delete).
  void cerrar();

  Aplicacion &app_;
  bool nuevo_ = false;
  bool rellenando_ = false;
  bool propio_ = false; // the close under way is the window's own
  bool tocado_ = false; // a line of a check list changed by the user
  ui::Cambios cambios_;
  // The profile as it was read, when the window changes one: a save writes
  // only what changed since, and only over that user.
  std::optional<perfiles::Perfil> cargado_;
  // List1-List7 (items) and List12-List18 (headers), by list number 0-6.
  std::array<QListWidget *, perfiles::kListas> listas_{}, cabeceras_{};
  QLineEdit *Text1, *Text2;
  QCheckBox *Check2;
  QLabel *Label1, *Label2;
  QPushButton *BtnAceptar, *btnSalir, *BtnEliminar;
};
