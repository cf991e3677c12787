#pragma once
// Principal: the main window. Seven menus, the toolbar and the status bar,
// behind which every other window opens. Its load runs the scheduled
// maintenance; closing it asks message 84 and runs the exit maintenance.
#include "main/bloqueo.h"
#include "main/despacho.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class Aplicacion;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

class Principal : public QMainWindow, public principal::VentanaPrincipal {
  Q_OBJECT
public:
  // Without a lock of its own the window takes one on the program folder.
  explicit Principal(Aplicacion &app, std::unique_ptr<BloqueoBase> bloqueo = {},
                     QWidget *padre = nullptr);
  ~Principal() override;

  // Form_Load: the maintenance when due, captions, pictures, the no-printer
  // warning, the centre name; then the window is shown (maximized).
  void cargar();

  // Every menu caption and toolbar tooltip in the interface language, and
  // mnuDEMO by HayDatosDemo. The registry connects it to each save of the
  // settings window.
  void EtiquetasMenu() override;

  principal::Despacho &despacho() { return despacho_; }
  QMenu *cabecera(const QString &nombre) const;
  QAction *item(const QString &arreglo, int indice) const;
  QAction *boton(const QString &clave) const;
  QAction *mnuDEMO = nullptr;
  QToolBar *Toolbar1 = nullptr;
  QLabel *panel(int n) const { return Panels[n - 1]; } // StatusBar1, panels 1-6

  // VentanaPrincipal
  QWidget *ventana() override { return this; }
  void alternarBarra() override;
  void cerrar() override;
  void cerrarTrasMantenimiento() override;
  QString centro() const override;
  BloqueoBase *bloqueo() override { return bloqueo_.get(); }

protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;
  // The toolbar is shown and hidden by mHerr(0) only, not by a context menu.
  QMenu *createPopupMenu() override { return nullptr; }

private:
  void construirMenus();
  void construirBarra();
  void construirEstado();
  void actualizarEstado();
  void descargar();

  Aplicacion &app_;
  std::unique_ptr<BloqueoBase> bloqueo_;
  principal::Despacho despacho_;
  QLabel *Panels[6] = {};
  // Every menu item by its name: the login looks up a hundred of them.
  QHash<QString, QAction *> items_;
  QTimer *reloj_ = nullptr;
  bool barra_ = true;
  bool insercion_ = true;
  bool descargado_ = false;
  bool mantenido_ = false; // the exit item ran the exit maintenance just now
};
