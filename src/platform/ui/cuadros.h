#pragma once
// Every message box and simple prompt of the program goes through here, so a
// test can answer them without a modal loop and see what was asked.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class Icono { Ninguno, Critico, Pregunta, Exclamacion, Informacion };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No, Reintentar };

struct Cuadro {
  QString texto, titulo;
  Icono icono = Icono::Ninguno;
  Botones botones = Botones::Aceptar;
  bool pideTexto = false;
  bool oculto = false; // a password box
  QString valorInicial;
  int maximo = 0;
};

struct Contestacion {
  Respuesta respuesta = Respuesta::Aceptar;
  QString texto;
};

// With a contestador set, no box is shown: it receives what would have been
// shown and gives the answer. Tests set one; the program never does.
using Contestador = std::function<Contestacion(const Cuadro &)>;
void fijarContestador(Contestador c);
bool hayContestador();

Respuesta mensaje(QWidget *padre, const QString &texto, const QString &titulo,
                  Icono icono = Icono::Ninguno, Botones botones = Botones::Aceptar);

// A one-line text prompt; returns false when cancelled.
bool pedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &valor,
                bool oculto = false, int maximo = 0);

} // namespace ui
