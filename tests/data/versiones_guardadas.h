#pragma once
// The stored files of the released schema versions, datos/versiones/versionN/
// (QNT.MDB and usuarios.mdb, both under kClave): each made once by
// generar_versiones with the program of that version and never remade, so that
// versiones_test.cpp catches a change to a step that users' files already went
// through. The key and the rows below are part of those files: add to them,
// never change them.
#include "platform/db/conexion.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace prueba::versiones {

inline const QByteArray kClave =
    QByteArrayLiteral("3c5e1a0f9b7d2468ace013579bdf02468ace13579bdf0246e1c3a5b7d9f01234");

inline QString carpeta(int version) {
  return QStringLiteral("versiones/version%1").arg(version);
}

// A few rows in the tables the steps touch: names and titles that need the
// folded indexes and the place of ñ, and, while links could repeat (before
// version 2), a repeated link.
inline void escribirFilas(db::Conexion &c, int version) {
  db::Transaccion t(c);
  auto filas = [&](const char *sql, std::initializer_list<QVariantList> valores) {
    for (const QVariantList &v : valores)
      c.Execute(QString::fromUtf8(sql), v);
  };
  filas("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, ?, ?, ?, ?)",
        {{1, 1, "Árbol de la ciencia", "Baroja, Pío", "82"},
         {2, 1, "Peña Ubiña", "Muñoz, Ana", "91"},
         {3, 1, "Pena negra", "MUNOZ, ANA", "91"},
         {4, 2, "Niebla", "Unamuno, Miguel de", "82"}});
  filas("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)", {{1, "Novela"}});
  filas("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)",
        {{1, "Ñandúes"}, {2, "Nandos"}, {3, "Montañas"}});
  filas("INSERT INTO CL_REFE (NULI, NURE) VALUES (?, ?)", {{1, 1}, {1, 2}, {2, 3}, {3, 3}});
  if (version < 2)
    filas("INSERT INTO CL_REFE (NULI, NURE) VALUES (?, ?)", {{1, 1}, {2, 3}, {1, 1}});
  filas("INSERT INTO SOCIOS (NUSO, NOMB, APEL, ALTA) VALUES (?, ?, ?, ?)",
        {{1, "Íñigo", "Núñez", "2026-09-01"},
         {2, "Ana", "Nuñez Pérez", "2026-09-01"},
         {3, "Luis", "Nunez", "2026-09-02"}});
  filas("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, ?, ?, ?)",
        {{1, 1, "1º ESO A", "2026-09-01", "2026-09-15"}});
  filas("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, ?)",
        {{2, 4, "2026-12-01", "2026-12-15", "2º ESO B"}});
  filas("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, ?, ?)",
        {{3, 4, "2026-12-10", "1º ESO A"}});
  filas("INSERT INTO usuarios.USUARIOS (Usuario) VALUES (?)", {{"Bibliotecaria"}, {"Ñoño"}});
  t.confirmar();
}

} // namespace prueba::versiones
