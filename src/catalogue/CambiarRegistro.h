#pragma once
// CambiarRegistro: gives the document shown in the catalogue editor another
// registration number (catalogo::renumerar). It reads the editor's number box
// when it opens and disables the editor until it closes.
#include <QDialog>

class Aplicacion;
class IntroLibros;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CambiarRegistro : public QDialog {
  Q_OBJECT
public:
  explicit CambiarRegistro(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *Label1, *Label2;
  QLineEdit *Text1, *Text2;
  QPushButton *Command1, *Command2;

  void Text2_Change();
  void Command1_Click();
  void Command2_Click();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  IntroLibros *editor() const;
  QString msg(int n) const;

  Aplicacion &app_;
  bool cerrada_ = false;
};
