#pragma once
// Consultas: the catalogue consultation by one of nine kinds of criterion.
// The window gathers the criterion and shows the hits; consulta::buscar finds
// and marks them. A row click opens the record card, which moves through the
// rows of Flex (row r of the list is the grid's row r - 1: the heading is the
// grid's own header); in loan-history mode (HistorialDocumento) it prints the document's
// loan history instead.
#include <QDialog>

#include "platform/ui/retencion.h"
#include "search/consulta_busqueda.h"
#include "search/lista_resultados.h"

class Aplicacion;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

class Consultas : public QDialog, public busqueda::ListaResultados {
  Q_OBJECT
public:
  explicit Consultas(Aplicacion &app, QWidget *padre = nullptr);

  QTabBar *TabStrip1;
  QFrame *Frame1;
  QLabel *LOpcion, *Label1;
  QLineEdit *Text1;
  QComboBox *Combo1[2]; // names and, hidden, their codes
  QComboBox *Combo6, *Combo7, *Combo2;
  QTableWidget *Flex;
  QPushButton *BtnImprimir, *BtnCancelar, *BtnAceptar, *BtnNuevaBusca;

  // The selected tab, 1 to 9.
  consulta::Pestana pestana() const;

  void BtnAceptar_Click();
  void BtnNuevaBusca_Click();
  void BtnImprimir_Click();

public slots:
  // Opens the record card for the grid's current row (or prints its loan
  // history); the card calls it too after moving the current row.
  void Flex_Click() override;
  QTableWidget *rejillaResultados() const override { return Flex; }

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void TabStrip1_Click(int indice);
  void Combo1_Click(int indice);
  void Combo6_Click(int indice);
  void Combo7_Click(int indice);
  void prepararRejilla();
  void llenarLista(const QString &tabla, const QString &indice, const QString &nombre,
                   const QString &codigo);
  void bloquear(bool b);
  bool historia() const;

  Aplicacion &app_;
  // A tab passed over with the arrow keys is shown, not chosen: the focus
  // stays on the tabs and the adaptations tab does not search until it is
  // clicked or Enter is pressed on it.
  bool clicada_ = false;
  QWidget *focoPestana_ = nullptr; // the criterion box of the tab shown
  ui::Retencion retencion_;        // what this window holds while it is open
};
