#pragma once
// The help of the program: its own pages (HTML in the folder "ayuda" of the
// program folder, one subfolder per interface language), shown in a window of
// the program. Web addresses in the pages open in the browser.
#include <QWidget>

class Aplicacion;
class QTextBrowser;
class QToolButton;

class VentanaAyuda : public QWidget {
  Q_OBJECT
public:
  explicit VentanaAyuda(Aplicacion &app, QWidget *padre = nullptr);

  // The folder of the pages of the interface language; empty when missing.
  QString carpetaPaginas() const;
  // Shows the contents page.
  void contenido();

  QTextBrowser *Pagina;
  QToolButton *BtnAtras, *BtnContenido;

private:
  void seguir(const QUrl &u);
  Aplicacion &app_;
};
