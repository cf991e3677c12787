#pragma once
// The rules of one authority table, as the authority window applies them:
// what it lists, the search by first letters, and adding, renaming and deleting
// an entry with its checks and what it carries into the documents. Every write
// is one transaction; uniqueness is tested against the table at the moment of
// writing, on the text as it will be stored.
#include "authority/modos.h"

#include <QList>
#include <QString>

class Nucleo;

namespace db {
class Conexion;
}

namespace autoridad {

// One entry as the list shows it. `clave` addresses it in the table: the
// reference number, the CDU row, the course number, or the code.
struct Entrada {
  qint64 clave = 0;
  QString nombre; // column 0
  QString codigo; // column 1: the code as text, the CDU class, a course's letter
  QString numero; // column 2: the course number (courses only)
  friend bool operator==(const Entrada &, const Entrada &) = default;
};

enum class Motivo {
  Ninguno,
  Duplicado,     // the name is already in the table (the mode's message)
  SinTexto,      // a reference that is empty or only blanks (509)
  SinClase,      // a CDU subject without a class (510)
  LetraNoValida, // a course's letter other than S or N
  NoExiste,      // the entry is no longer in the table
  Cambiada,      // its key holds other values: renamed, or given to a new entry
  Protegida,     // a fallback entry, which documents fall back to
  EnUso,         // a CDU class that documents have (511, 512)
  MismaEntrada,  // a replacement of an entry by itself
};

struct Resultado {
  Motivo motivo = Motivo::Ninguno;
  int mensaje = 0; // the message that explains a refusal; 0 for none
  Entrada entrada; // the entry as stored
  bool ok() const { return motivo == Motivo::Ninguno; }
};

struct Busqueda {
  bool tablaVacia = false;
  bool hallada = false; // some entry sorts at or after the text
  QList<Entrada> filas;
};

// What deleting an entry would involve.
struct Uso {
  bool protegida = false;
  qint64 documentos = 0; // documents that have it (a reference: its links)
};

class Fichero {
public:
  // The CDU table is the one of the interface language of `app`.
  Fichero(Nucleo &app, const DefModo &modo);

  const DefModo &modo() const { return m_; }
  QString tabla() const { return tabla_; }

  // The list shown at opening: every course, or the entries of the name
  // lists in name order; nothing for references and CDU classes.
  QList<Entrada> listaInicial();
  // References and CDU classes: from the first entry at or after `texto` in
  // name order, the run of entries whose first letters are `texto` (without
  // regard to case); it ends at the first entry that does not match. Other
  // modes find nothing.
  Busqueda buscar(const QString &texto);

  // Whether the entry is on file as the list showed it, its key with the
  // same name and code: NoExiste when the key is gone, Cambiada when it now
  // holds other values. Another desk may have renamed it, or deleted it and
  // given its key to a new entry: a reference takes the highest number + 1
  // and a CDU subject the last row's, so a deleted last one's key comes back.
  Motivo comoSeCargo(const Entrada &e);

  // `codigo` is the class of a CDU subject or the letter of a course.
  Resultado anadir(const QString &nombre, const QString &codigo = {});
  // Renames `e` only while it is as the list showed it (comoSeCargo).
  Resultado modificar(const Entrada &e, const QString &nombre, const QString &codigo = {});
  Uso uso(const Entrada &e);
  // Deletes the entry with what refers to it: a reference's links go with it,
  // documents with a deleted code get the fallback code. Only while it is as
  // the list showed it (comoSeCargo).
  Resultado borrar(const Entrada &e);

  bool esSustituta(const Entrada &e) const;

  // The most characters each box of the window may take: what the table
  // stores of a name as it is added (a new course keeps its first 17) and as
  // it is edited, and of the second value (a class number, a course's letter).
  int largoNombreNuevo() const;
  int largoNombre() const;
  int largoCodigo() const;

  // The highest reference number + 1; 1 for an empty table.
  static qint64 siguienteReferencia(db::Conexion &c);

private:
  Resultado rechazo(Motivo m, int mensaje = 0) const { return {m, mensaje, {}}; }
  bool existeNombre(const QString &nombre, const Entrada *excepto);
  Entrada leer(qint64 clave);

  db::Conexion &c_;
  const DefModo &m_;
  QString tabla_;
};

} // namespace autoridad
