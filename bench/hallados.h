#pragma once
// What each side of a search benchmark found, by case: the rows of the
// result in order, every column, and the documents it left marked; and the
// check, run after both sides of a case, that they are the same.
#include "biblioteca.h"
#include "cocientes.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace banco {

struct Hallado {
  std::vector<std::tuple<qint64, QString, QString, QString, bool>> filas;
  std::vector<qint64> marcas;
  // A row as the grid shows it.
  void anadir(qint64 registro, const QString &tipo, const QString &titulo, const QString &autor,
              bool prestado) {
    filas.emplace_back(registro, tipo, titulo, autor, prestado);
  }
};

// 0 the program, 1 the baseline.
inline std::map<std::string, Hallado> &hallados(int lado) {
  static std::map<std::string, Hallado> h[2];
  return h[lado];
}

// A side's record of a case, begun afresh: the documents marked now.
inline Hallado &anotar(int lado, const std::string &caso) {
  Hallado &h = hallados(lado)[caso];
  h.filas.clear();
  h.marcas.clear();
  for (const QVariantList &f :
       biblioteca()
           .app.conexion()
           .consulta("SELECT NULI FROM LIBROS WHERE CONS <> 0 ORDER BY NULI")
           .todas())
    h.marcas.push_back(f.value(0).toLongLong());
  return h;
}

inline void compararHallados(benchmark::State &s, const std::string &caso) {
  for (auto _ : s)
    benchmark::DoNotOptimize(caso);
  const Hallado &a = hallados(0)[caso], &b = hallados(1)[caso];
  if (a.filas != b.filas)
    diferencia(s, caso + ": el programa y la forma directa no dan las mismas filas en el mismo "
                         "orden");
  if (a.marcas != b.marcas)
    diferencia(s, caso + ": el programa y la forma directa no dejan las mismas marcas");
}

} // namespace banco
