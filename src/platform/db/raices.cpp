// Each file's roots kept beside it. Small (a row a table or index), read at
// every start to tell whether they are still the file's, and written only
// when they are not.
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace db {

QString archivoDeRaices(const QString &archivo) {
  return archivo + QStringLiteral("-raices");
}

QList<Raices> leerRaices(const QString &archivo) {
  QFile f(archivoDeRaices(archivo));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  // Far larger than any file of ours needs: an edited side file is not read
  // into memory whole.
  if (f.size() > (1 << 20))
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
  QList<Raices> r;
  for (const QJsonValue &j : doc.object().value(QStringLiteral("juegos")).toArray()) {
    const QJsonObject o = j.toObject();
    Raices juego;
    juego.esquema = o.value(QStringLiteral("esquema")).toInteger(-1);
    bool valido = juego.esquema >= 0;
    for (const QJsonValue &v : o.value(QStringLiteral("objetos")).toArray()) {
      const QJsonArray a = v.toArray();
      const Raices::Objeto obj{a.at(0).toString(), a.at(1).toString(), a.at(2).toString(),
                               a.at(3).toInteger(0)};
      // A row that says no kind, no name or no page is no root.
      if (a.size() != 4 || obj.tipo.isEmpty() || obj.nombre.isEmpty() || obj.raiz < 0) {
        valido = false;
        break;
      }
      juego.objetos << obj;
    }
    if (valido)
      r << juego;
  }
  return r;
}

bool escribirRaices(const QString &archivo, const QList<Raices> &juegos) {
  QJsonArray lista;
  for (const Raices &juego : juegos) {
    QJsonArray objetos;
    for (const Raices::Objeto &o : juego.objetos)
      objetos.append(QJsonArray{o.tipo, o.nombre, o.tabla, o.raiz});
    lista.append(QJsonObject{{QStringLiteral("esquema"), juego.esquema},
                             {QStringLiteral("objetos"), objetos}});
  }
  try {
    archivo::escribir(archivoDeRaices(archivo),
                      QJsonDocument(QJsonObject{{QStringLiteral("juegos"), lista}}).toJson());
    return true;
  } catch (const archivo::Error &) {
    return false;
  }
}

Raices raicesDe(Conexion &c, const QString &esquema) {
  Raices r;
  r.esquema = c.escalar(QStringLiteral("PRAGMA %1.schema_version").arg(esquema)).toLongLong();
  for (Consulta q = c.consulta(
           QStringLiteral("SELECT type, name, tbl_name, rootpage FROM %1.sqlite_master ORDER BY "
                          "rowid")
               .arg(esquema));
       !q.Eof(); q.MoveNext())
    r.objetos << Raices::Objeto{q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                                q.campo(3).toLongLong()};
  return r;
}

void guardarRaices(Conexion &c, const QString &esquema, const QString &archivo) {
  try {
    const Raices ahora = raicesDe(c, esquema);
    // The whole set is compared, not only the schema number: a file put back
    // from a copy may carry the same number with other roots.
    if (leerRaices(archivo) != QList<Raices>{ahora})
      escribirRaices(archivo, {ahora});
  } catch (const Error &) {
  }
}

} // namespace db
