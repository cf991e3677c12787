#pragma once
// The references panel the catalogue editor's tab and AppeRefe both show:
// a text box and its search button, the references found (List1, numbers in
// List2) and the document's own (List3, numbers in List4). The window keeps
// its controls and its click handlers; what they do is here, once.
#include "catalogue/referencias.h"

#include <QString>
#include <functional>

class Aplicacion;
class QAbstractButton;
class QLineEdit;
class QListWidget;
class QWidget;

namespace catalogo {

class PanelReferencias {
public:
  struct Controles {
    QLineEdit *texto;
    QAbstractButton *buscar;
    QListWidget *halladas, *numerosHallados, *enlazadas, *numerosEnlazados;
  };
  // What differs between the two windows.
  struct Ventana {
    std::function<qint64()> documento;
    // The question before creating a reference, given its text in capitals.
    std::function<QString(const QString &)> preguntaCrear;
    std::function<QString()> titulo, autor;
  };

  PanelReferencias(Aplicacion &app, QWidget *ventana, Controles c, OrdenEnlaces orden, Ventana v);

  void listarEnlaces();
  void vaciarBusqueda();
  // Blanks alone are no reference: nothing to look up or create.
  void textoCambiado();
  // Offers to create a text not on file, else lists the references from it.
  void buscar();
  // Links the reference of row `fila` of the found list.
  void elegir(int fila);
  // Unlinks the chosen row of the document's list after asking; true when done.
  bool desenlazarElegida();

private:
  QString msg(int n) const;

  Aplicacion &app_;
  QWidget *ventana_;
  Controles c_;
  OrdenEnlaces orden_;
  Ventana v_;
};

} // namespace catalogo
