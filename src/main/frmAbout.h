#pragma once
// frmAbout: the program's title and version, where its main database is, the
// two web pages of the installation and the system information, shown inside
// the program.
#include <QDialog>

class Aplicacion;
class QLabel;
class QPushButton;
class QFrame;

class frmAbout : public QDialog {
  Q_OBJECT
public:
  explicit frmAbout(Aplicacion &app, QWidget *padre = nullptr);

  QLabel *Image1, *lblTitle, *lblVersion, *lblDescription, *Label2, *Label3, *Label12;
  QFrame *Line1;
  QPushButton *cmdSysInfo, *cmdOK;

  // The lines of the system information (cmdSysInfo).
  QString informacionSistema() const;

private:
  Aplicacion &app_;
};
