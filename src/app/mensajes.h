#pragma once
// The numbered message table: every text the program shows, in Spanish (1),
// Catalan (2) and Galician (3). It is built into the program from
// resources/mensajes.tsv.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class Mensajes {
public:
  // Loads the table built into the program.
  static Mensajes integrada();
  // Loads a table file of the same format (tab-separated: n, es, ca, gl).
  static Mensajes desdeTexto(const QByteArray &utf8);

  // The text of number n in language 1-3; empty when the table has none.
  QString texto(int idioma, int n) const;
  // Part i (from 0) of a row that holds several short texts separated by "|";
  // empty when the row has fewer parts.
  QString parte(int idioma, int n, int i) const;
  bool contiene(int n) const { return buscar(n) != nullptr; }
  QList<int> numeros() const;
  // Numbers that lack a text in a language where the Spanish has one.
  QList<int> faltantes(int idioma) const;

private:
  // Where a text lies in the table's bytes: a byte offset and a byte length;
  // a length of -1 for a row that lacks the field.
  struct Trozo {
    qint32 desde = 0;
    qint32 largo = 0;
  };
  struct Fila {
    int n = 0;
    std::array<Trozo, 3> textos;
  };

  static Mensajes leer(QByteArray utf8);
  const Fila *buscar(int n) const;
  static qint32 largo(const Fila &f, int idioma);

  // The table is read at every start and only a few of its texts are shown
  // before the login: the rows point into its UTF-8 as it stands (for the
  // built-in table, the program's own image, never copied) and a text is
  // decoded when asked for.
  QByteArray utf8_;
  QList<Fila> filas_; // by number, one row each
};

// Part k (from 0) of a message that holds several short texts separated by
// "|"; every language has the same parts.
inline QString parteMensaje(const QString &texto, int k) {
  return texto.section(QLatin1Char('|'), k, k);
}
