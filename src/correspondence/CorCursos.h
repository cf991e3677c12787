#pragma once
// CorCursos: the choice of one class (a course and, for a course divided into
// groups, its group and shift) whose overdue loans the claims window then
// claims. It keeps the key it builds to itself and hands it over only at
// accept, together with the caption that names it. The main window waits
// while it is open.
#include "circulation/curso.h"
#include "platform/ui/retencion.h"

#include <QDialog>

class Aplicacion;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class CorCursos : public QDialog {
  Q_OBJECT
public:
  explicit CorCursos(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *SSFrame3, *SSFrame1, *SSFrame2;
  QComboBox *Combo1[2] = {};
  QRadioButton *Option1[8] = {};
  QRadioButton *Option2[3] = {};
  QPushButton *BtnSalir, *BtnAceptar;

  void Combo1_Click(int indice);
  void Option1_Click(int i);
  void Option2_Click(int i);
  void BtnAceptar_Click();
  // The key the boxes give now.
  QString clave() const;

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  Aplicacion &app_;
  int grupo_ = -1;
  circulacion::Turno turno_ = circulacion::Turno::Dia;
  ui::Retencion retencion_; // what this window holds while it is open
};
