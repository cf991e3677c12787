#pragma once
// The references panel the catalogue editor's tab and AppeRefe both show:
// a text box and its search button, the references found (List1, numbers in
// List2), the document's own (List3, numbers in List4) and the button that
// unlinks one of them. The window keeps its controls; what they do and how
// they are connected is here, once.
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
    QAbstractButton *desenlazar;
  };
  // What differs between the two windows.
  struct Ventana {
    // The document as the window loaded it: a write for one gone since is
    // refused (1110).
    std::function<Documento()> documento;
    // The question before creating a reference, given its text in capitals.
    std::function<QString(const QString &)> preguntaCrear;
    std::function<QString()> titulo, autor;
    // Offers the unlinking button once a row of the document's list is
    // chosen, and withdraws it once that row is unlinked.
    std::function<void(bool)> ofrecerDesenlazar;
    // Called before a found reference is linked, when set.
    std::function<void()> antesDeEnlazar;
  };

  // Connects the controls through the window: typing in the box, the search
  // button, a click on a found reference, a choice in the document's list and
  // the unlinking button.
  PanelReferencias(Aplicacion &app, QWidget *ventana, Controles c, OrdenEnlaces orden, Ventana v);

  // The document's own references, from the table.
  void listarEnlaces();
  // Offers to create a text not on file, else lists the references from it.
  void buscar();
  // Links the reference of row `fila` of the found list.
  void elegir(int fila);

private:
  void vaciarBusqueda();
  // Blanks alone are no reference: nothing to look up or create.
  void textoCambiado();
  // Unlinks the chosen row of the document's list after asking.
  void desenlazarElegida();
  // The document the window loaded is gone: nothing was written.
  void documentoPerdido();
  QString msg(int n) const;

  Aplicacion &app_;
  QWidget *ventana_;
  Controles c_;
  OrdenEnlaces orden_;
  Ventana v_;
};

} // namespace catalogo
