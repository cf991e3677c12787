#pragma once
// The formula language of the report runs and of the templates: selection
// formulas ({SOCIOS.NUSO} = 12, {LIBROS.SOLI} in Date (2004, 3, 5) to
// Date (2005, 3, 5), Length({Fichados.AUT1}) > 0 ...), formula assignments
// (centro='IES d''Alba') and sort fields (+{LIBROS.TITU}).
//
// A formula is parsed into a tree and never run as text: the tree becomes SQL
// with every value bound as a parameter (compilador.h). A value written into a
// formula goes through literal(), the one escaping function, so an apostrophe
// in a centre name or a caption is a character and never ends the text.
#include "platform/informes/motivo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace informes {

// A formula that cannot be parsed; `posicion` is the 0-based character where
// the parser stopped.
class ErrorFormula : public std::runtime_error {
public:
  ErrorFormula(int posicion, Motivo motivo)
      : std::runtime_error(espanol({motivo}).toStdString()), posicion_(posicion),
        motivo_(std::move(motivo)) {}
  int posicion() const { return posicion_; }
  const Motivo &motivo() const { return motivo_; }
  // In the engine's Spanish; the application says motivo() in the interface language.
  QString texto() const { return espanol({motivo_}); }

private:
  int posicion_;
  Motivo motivo_;
};

// How deep a formula may nest: parentheses, operators, functions, and the
// template formulas it uses. A formula a person writes stays far below it; a
// deeper one would exhaust the stack of the parser or the compiler.
inline constexpr int kProfundidadMaxima = 200;

struct Nodo {
  enum class Tipo {
    Numero,  // valor: qint64 or double
    Texto,   // valor: QString
    Logico,  // valor: bool (true, false)
    Campo,   // tabla, campo
    Formula, // nombre ({@nombre})
    Funcion, // nombre (Date, Today, Year, ...), hijos: arguments
    Unario,  // op "not" or "-", hijos[0]
    Binario, // op: and or = <> < <= > >= startswith like + - * / &
    EnLista, // hijos[0] in [hijos[1..]]
    EnRango, // hijos[0] in hijos[1] to hijos[2]
  };
  Tipo tipo = Tipo::Numero;
  QVariant valor;
  QString tabla, campo, nombre, op;
  QList<std::shared_ptr<Nodo>> hijos;
  int posicion = 0;
  int altura = 1; // 1 for a leaf, one more than its highest child otherwise

  Nodo() = default;
  Nodo(const Nodo &) = default;
  Nodo &operator=(const Nodo &) = default;
  // Frees the nodes below one by one, whatever the depth of the tree.
  ~Nodo();

  // A comparison, a logical operator, true/false: a condition by itself.
  bool esCondicion() const;
};
using PNodo = std::shared_ptr<Nodo>;

// The whole text is one expression; anything left over is an error.
PNodo analizar(const QString &formula);

// "nombre='texto'" or "nombre=número" (blanks allowed around "=").
struct Asignacion {
  QString nombre;
  QVariant valor; // QString, qint64 or double
};
Asignacion analizarAsignacion(const QString &texto);

// "+{TABLA.CAMPO}" or "-{TABLA.CAMPO}".
struct CampoOrden {
  QString tabla, campo;
  bool descendente = false;
};
CampoOrden analizarOrden(const QString &texto);

// The one escaping function: a text as a formula literal, between apostrophes
// with each apostrophe inside doubled.
QString literal(const QString &valor);
// name='value' and name=number, as a run passes them.
QString formulaTexto(const QString &nombre, const QString &valor);
QString formulaNumero(const QString &nombre, qint64 valor);

} // namespace informes
