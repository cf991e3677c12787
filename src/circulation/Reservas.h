#pragma once
// Reservas: the reservers of a document just returned (DocumentoActual). The
// document goes to one of them, shown afterwards in the who-has-it box, or
// one reservation is deleted; the rest wait for the next return. The saves
// are the engine's; a refused or failed one shows its text and changes
// nothing here. Shown again for another returned document, it shows that
// document's reservers.
#include "circulation/etiquetas_documento.h"
#include "circulation/prestamos.h"
#include "platform/ui/registro.h"

#include <QDialog>
#include <optional>
#include <vector>

class Aplicacion;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class Reservas : public QDialog, public ui::Recargable {
  Q_OBJECT
public:
  explicit Reservas(Aplicacion &app, QWidget *padre = nullptr);

  QGroupBox *Frame1;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LRegistro;
  QTableWidget *Flex;
  QPushButton *BtnPrestarlo, *BtnEliminar, *BtnSalir;

  // The document of DocumentoActual and its reservers, none chosen.
  void cargar() override;
  void Flex_Click(int fila);
  void BtnPrestarlo_Click();
  void BtnEliminar_Click();
  void BtnSalir_Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  void elegir(bool si);
  void avisar(const QString &texto);

  Aplicacion &app_;
  std::optional<circulacion::EtiquetasDocumento> bloque_;
  qint64 nuli_ = 0;
  std::vector<circulacion::Reserva> filas_;
  int elegida_ = -1;
};
