#pragma once
// Parámetros: the librarian edits the settings of datos.rpt. Opened modeless
// from the main window once the access key was accepted; it fills itself from
// the settings, and the main window is disabled while it is open.
#include "platform/ui/retencion.h"
#include "settings/guardado.h"

#include <QDialog>
#include <QLocale>

class Aplicacion;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class Parametros : public QDialog {
  Q_OBJECT
public:
  explicit Parametros(Aplicacion &app, QWidget *parent = nullptr);
  ~Parametros() override;

  // Puts the settings into the controls (the filling done on opening).
  void rellenar(const parametros::Formulario &f);
  parametros::Formulario formulario() const;
  // The locale of the fine box; the system's unless a test sets another.
  void fijarLocale(const QLocale &l);

signals:
  // The settings were written: whoever shows their texts (the main window's
  // menus, in the interface language) shows them again.
  void guardado();

public slots:
  void BtnGuardar_Click();
  void BtnSalir_Click();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void construir();
  void rotular();
  void TMulta_LostFocus();

  Aplicacion &app_;
  QLocale locale_;
  // The boxes as they were filled: a save writes only the items changed since,
  // over the file as another desk may have saved it meanwhile.
  parametros::Formulario cargado_;
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8, *Frame9;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
      *Label11, *Label12, *Label13, *Label14;
  QLineEdit *TCentro, *TClave, *TPrestamo, *TRenovacion, *TColegio, *TDiasPrestamo, *TMulta,
      *TMoneda, *TSmtp, *TUser, *TEmail, *TTejuelo, *TDiasSocio, *TLibrosPrestan, *TAdulto;
  QRadioButton *Pesetas0, *Pesetas1;
  QRadioButton *OpCastellano, *OpCatalan, *OpGallego, *OpVasco;
  QButtonGroup *grupoIdioma, *grupoMulta;
  QCheckBox *ChNC, *ChCDU, *ChSigl, *ChTit, *ChReg;
  QToolButton *BtnSalir, *BtnGuardar;
  ui::Retencion retencion_; // what this window holds while it is open
};
