#pragma once
// The authority tables by the short codes of their menu items, which the
// tests use as labels (and picture names).
#include "app/codigos_estado.h"

#include <QHash>
#include <QString>
#include <gtest/gtest.h>

namespace prueba {

// The Contexto of a table's code; an unknown code fails the test.
inline Contexto contextoDe(const QString &codigo) {
  static const QHash<QString, Contexto> k{{"MRe", Contexto::Referencias},
                                          {"CDU", Contexto::CDU},
                                          {"MCu", Contexto::Cursos},
                                          {"GCi", Contexto::GenerosCine},
                                          {"GLi", Contexto::GenerosLiterarios},
                                          {"GMu", Contexto::GenerosMusicales},
                                          {"FVi", Contexto::Formatos},
                                          {"FId", Contexto::Idiomas},
                                          {"PPe", Contexto::Periodicidades},
                                          {"FCa", Contexto::Calificaciones}};
  EXPECT_TRUE(k.contains(codigo)) << codigo.toStdString();
  return k.value(codigo, Contexto::Ninguno);
}

} // namespace prueba
