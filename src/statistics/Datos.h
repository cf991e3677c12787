#pragma once
// Datos: the choice of the period of the loan statistics (Anual: a year;
// Mensual: a month, then a year) or of the month of the birthdays list
// (Cumpleanos), by ModoEstadistica, which the main window sets before it opens it.
// BtnAceptar rebuilds the statistics (or runs the birthdays list); the two
// report buttons show only after a rebuild of the period now chosen.
#include "app/codigos_estado.h"
#include "platform/ui/retencion.h"
#include "statistics/estadistica.h"

#include <QWidget>

class Aplicacion;
class QGroupBox;
class QListWidget;
class QPushButton;

class Datos : public QWidget {
  Q_OBJECT
public:
  explicit Datos(Aplicacion &app);

  QGroupBox *Frame1;
  QListWidget *List1; // months
  QListWidget *List2; // years
  QPushButton *BtnDocumentos, *BtnSocios, *BtnSalir, *BtnAceptar;

  // The chosen period, empty at each opening.
  QString MesElegido, NombreMes, AnoElegido;
  estadistica::Totales totales; // of the last rebuild

  void BtnAceptar_Click();
  void BtnDocumentos_Click();
  void BtnSocios_Click();
  void BtnSalir_Click();
  bool trabajando() const { return trabajando_; }

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void pasoMes();
  void pasoAno();
  bool hayMesElegido() const;
  void informe(bool documentos);

  Aplicacion &app_;
  ModoEstadistica modo_ = ModoEstadistica::Ninguno;
  bool trabajando_ = false;
  bool cerrarAlAcabar_ = false;
  QDate finPeriodo_;        // of the last monthly rebuild
  ui::Retencion retencion_; // what this window holds while it is open
};
