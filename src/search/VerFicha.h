#pragma once
// The record card: the call-number band above three tabs, the card itself on
// the first. VerDatos lays out the document on which the LIBROS cursor
// stands; the wording of every line comes from textos_ficha.
#include <QWidget>

class Aplicacion;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class VerFicha : public QWidget {
  Q_OBJECT
public:
  explicit VerFicha(Aplicacion &app, QWidget *padre = nullptr);

  void VerDatos();

  QWidget *Frame2, *Frame1_0, *Frame1_1, *Frame1_2;
  QTabWidget *TabStrip1;
  QLabel *LSiglas, *LRegistro, *Label1, *Label2, *Label5, *Label7;
  QLabel *LTitulo, *LSubtitulo, *LTOriginal, *LAutores, *LCuerpo, *LColeccion;
  QLabel *LObservaciones, *LUbicacion, *LNotas;
  QLabel *Picture2, *Image1, *Picture3;
  QListWidget *List1;
  QPushButton *Command1, *BtnComprobar;

  // The width of the card's lines, in twips.
  static constexpr int kAnchoLineas = 6600;
  // The fixed box a JPG cover is stretched to, in twips.
  static constexpr int kAnchoPortada = 1500, kAltoPortada = 2100;

private:
  void FondoDeSignatura();
  // Shows `texto` at the running position and moves it below the line; an
  // empty text hides the line and leaves the position.
  void apilar(QLabel *l, const QString &texto, int &posicion);
  void ponerPortada();
  void ponerReferencias();

  Aplicacion &app_;
};
