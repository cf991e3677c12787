#pragma once
// Shared by the authority tests: an installation without the sample data, so
// each test places exactly the documents and links it needs.
#include "app/aplicacion.h"
#include "authority/fichero.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"
#include "support/contextos.h"

#include <QStringList>

namespace prueba {

inline qint64 contar(Aplicacion &app, const QString &sql, const QVariantList &ps = {}) {
  return app.conexion().escalar(sql, ps).toLongLong();
}

inline QStringList textos(Aplicacion &app, const QString &sql, const QVariantList &ps = {}) {
  QStringList r;
  for (db::Consulta q = app.conexion().consulta(sql, ps); !q.Eof(); q.MoveNext())
    r << q.campo(0).toString();
  return r;
}

// A document with one field set ("GENE", 503).
inline void documento(Aplicacion &app, int nuli, const char *campo, const QVariant &valor) {
  app.conexion().Execute(
      QStringLiteral("INSERT INTO LIBROS (NULI, %1) VALUES (?1, ?2)").arg(QLatin1String(campo)),
      {nuli, valor});
}

inline void enlace(Aplicacion &app, int nuli, int nure) {
  app.conexion().Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"),
                         {nuli, nure});
}

inline void referencia(Aplicacion &app, int nure, const QString &refe) {
  app.conexion().Execute(QStringLiteral("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)"),
                         {nure, refe});
}

// Replaces the CDU table of a language by these (class, subject) rows.
inline void clasesCDU(Aplicacion &app, const QString &tabla,
                      const QList<QPair<QString, QString>> &filas) {
  app.conexion().Execute(QStringLiteral("DELETE FROM %1").arg(tabla));
  for (const auto &f : filas)
    app.conexion().Execute(QStringLiteral("INSERT INTO %1 (NUCO, MATE) VALUES (?1, ?2)").arg(tabla),
                           {f.first, f.second});
}

inline AppTemporal sinDemo(int idioma = 1) {
  OpcionesApp o;
  o.idioma = idioma;
  o.demo = false;
  return AppTemporal(o);
}

} // namespace prueba
