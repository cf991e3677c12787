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
  bool eligeImpresora = false; // the printer choice: texto holds the printers, one a line
  // A file to open: filtro is "caption|pattern", carpeta the folder it starts in;
  // the answer's texto is the path chosen.
  bool pideArchivo = false;
  QString filtro, carpeta;
  // A file to save: filtro as above, valorInicial the path offered; the
  // answer's texto is the path chosen.
  bool guardaArchivo = false;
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
// Hands a box of another kind (the printer choice) to the contestador; only
// while there is one.
Contestacion contestar(const Cuadro &c);

Respuesta mensaje(QWidget *padre, const QString &texto, const QString &titulo,
                  Icono icono = Icono::Ninguno, Botones botones = Botones::Aceptar);

// A one-line text prompt; returns false when cancelled.
bool pedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &valor,
                bool oculto = false, int maximo = 0);

// An existing file to open, picked in the file dialog. `filtro` is
// "caption|pattern" (the form the message table keeps). Returns false when
// cancelled or when no file was picked.
bool pedirArchivo(QWidget *padre, const QString &titulo, const QString &filtro,
                  const QString &carpeta, QString &archivo);

// A file to save, picked in the file dialog, which starts on `propuesta` (its
// folder and name). `filtro` as in pedirArchivo. Returns false when cancelled
// or when no name was given; the dialog itself asks before replacing a file.
bool pedirArchivoNuevo(QWidget *padre, const QString &titulo, const QString &filtro,
                       const QString &propuesta, QString &archivo);

// Message boxes by number. The text of message n in the interface language
// comes from the caller (the message table belongs to the application).
using Textos = std::function<QString(int)>;

// The program's title: the title of every box that has none of its own.
inline constexpr const char *kTituloPrograma = "Norvi32";
inline constexpr int kMensajeAtencion = 112;

enum class Titulo {
  Ventana,  // the caption of the window the box belongs to
  Atencion, // message 112 "Atención"
  Programa, // "Norvi32"
};
// The title a box gets by those rules; a window without a caption (or no
// window) gives the program's title.
QString titulo(QWidget *padre, Titulo t, const Textos &textos);

Respuesta mensaje(QWidget *padre, const Textos &textos, int numero, Titulo t,
                  Icono icono = Icono::Ninguno, Botones botones = Botones::Aceptar);

} // namespace ui
