#pragma once
// BuscaLenta: the search of the catalogue by one condition or two joined by
// "o" or "y". The window only gathers the choices; busqueda::Buscar marks and
// lists the documents. A row click opens the record card, which moves through
// the rows of Flex (row r of the list is the grid's row r - 1: the heading is
// the grid's own header).
#include <QDialog>

#include "platform/ui/retencion.h"
#include "search/busqueda.h"
#include "search/lista_resultados.h"

class Aplicacion;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class BuscaLenta : public QDialog, public busqueda::ListaResultados {
  Q_OBJECT
public:
  explicit BuscaLenta(Aplicacion &app, QWidget *padre = nullptr);

  QComboBox *Combo3, *Combo5; // field lists
  QComboBox *Combo4;          // connector
  QComboBox *Combo1[4];       // names and codes of the two lookup pairs
  QComboBox *Combo6, *Combo7; // support and sub-type, first condition
  QComboBox *Combo8, *Combo9; // the same, second condition
  QLineEdit *Text1, *Text2;
  QTableWidget *Flex;
  QPushButton *BtnAceptar, *BtnNuevaBusca, *BtnSalir, *BtnImprimir;

  void BtnAceptar_Click();
  void BtnNuevaBusca_Click();
  void BtnImprimir_Click();

public slots:
  // Opens the record card for the grid's current row; the card calls it too
  // after moving the current row.
  void Flex_Click() override;
  QTableWidget *rejillaResultados() const override { return Flex; }

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  // The controls of one condition: 0 the first, 1 the second.
  struct Lado {
    QComboBox *campos, *nombres, *codigos, *soporte, *subtipo;
    QLineEdit *texto;
    int campo = -1;
  };
  void LlenarCamposBuscaLenta(QComboBox *c);
  void elegirCampo(int lado, int indice);
  void elegirNombre(int lado, int indice);
  void elegirSoporte(int lado, int indice);
  void elegirSubtipo(int lado, int indice);
  void elegirConector(int indice);
  void Text1_Change();
  void prepararRejilla();
  void llenarSoporte(QComboBox *c);
  busqueda::Eleccion eleccion() const;

  Aplicacion &app_;
  Lado lados_[2];
  busqueda::Conector conector_ = busqueda::Conector::Ninguno;
  bool segundaElegida_ = false;
  ui::Retencion retencion_; // what this window holds while it is open
};
