#pragma once
// Informacion: how many records the library's tables hold, and how many
// documents are marked for printing. Read-only; the main window is disabled
// while it is open.
#include <QDialog>
#include <QList>
#include <QPair>

class Aplicacion;
class QPushButton;
class QTableWidget;

namespace principal {

// Documents marked for printing (LIBROS.FICH yes).
qint64 contarMarcados(Aplicacion &app);
// The rows of the window: caption message and count, in the window's order.
QList<QPair<int, qint64>> recuentos(Aplicacion &app);

} // namespace principal

class Informacion : public QDialog {
  Q_OBJECT
public:
  explicit Informacion(Aplicacion &app, QWidget *parent = nullptr);

public slots:
  void BtnAceptar_Click();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

private:
  Aplicacion &app_;
  QTableWidget *Flex;
  QPushButton *BtnAceptar;
};
