#pragma once
// The numbered message table: every text the program shows, in Spanish (1),
// Catalan (2) and Galician (3). It is built into the program from
// resources/mensajes.tsv.
#include <QHash>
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
  bool contiene(int n) const { return filas_.contains(n); }
  QList<int> numeros() const;
  // Numbers that lack a text in a language where the Spanish has one.
  QList<int> faltantes(int idioma) const;

private:
  QHash<int, std::array<QString, 3>> filas_;
};

// Part k (from 0) of a message that holds several short texts separated by
// "|"; every language has the same parts.
inline QString parteMensaje(const QString &texto, int k) {
  return texto.section(QLatin1Char('|'), k, k);
}
