// What a repair found, written beside the file before the rebuilt one takes
// its name: a stop between that rename and the report (a power cut, the
// program killed) leaves it for the next start, which finishes the repair's
// steps and says what it lost.
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace db {

using namespace interno;

namespace {

// The copies a repair reads the file from (a new first page, a schema put
// back, a file cut short made whole, whose schema may be put back too) and the
// search's copy, each with the mould of a new first page made beside it and
// the scratch copy its pages are read through.
QStringList trabajoDe(const QString &archivo) {
  QStringList r{archivoNuevo(archivo), copiaDeBusqueda(archivo)};
  for (const QString &copia : {copiaConPrimeraPagina(archivo), copiaConEsquema(archivo),
                               copiaConEsquema(copiaConPrimeraPagina(archivo)),
                               copiaCompleta(archivo), copiaConEsquema(copiaCompleta(archivo))})
    r << copia << moldeDe(copia) << borradorDe(copia);
  return r;
}

QJsonArray lista(const QStringList &l) {
  return QJsonArray::fromStringList(l);
}

QStringList lista(const QJsonValue &v) {
  QStringList r;
  for (const QJsonValue &e : v.toArray())
    r << e.toString();
  return r;
}

QJsonObject cuentas(const QMap<QString, int> &m) {
  QJsonObject o;
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    o.insert(it.key(), it.value());
  return o;
}

QMap<QString, int> cuentas(const QJsonValue &v) {
  QMap<QString, int> m;
  const QJsonObject o = v.toObject();
  for (auto it = o.constBegin(); it != o.constEnd(); ++it)
    m.insert(it.key(), it.value().toInt());
  return m;
}

} // namespace

QString registroDeReparacion(const QString &archivo) {
  return archivo + QStringLiteral("-reparada");
}

void anotarReparacion(const QString &archivo, const Reparacion &r, bool revisada, bool dicha) {
  // Only what the report says: the engine's own lines stay out.
  const QJsonObject o{
      {QStringLiteral("archivoDanado"), r.archivoDanado},
      {QStringLiteral("tablasCopiadas"), r.tablasCopiadas},
      {QStringLiteral("filasPerdidas"), r.filasPerdidas},
      {QStringLiteral("perdidasPorTabla"), cuentas(r.perdidasPorTabla)},
      {QStringLiteral("tablasPerdidas"), lista(r.tablasPerdidas)},
      {QStringLiteral("tablasRestauradas"), lista(r.tablasRestauradas)},
      {QStringLiteral("tablasCompletadas"), lista(r.tablasCompletadas)},
      {QStringLiteral("tablasDanadas"), lista(r.tablasDanadas)},
      {QStringLiteral("administradorNuevo"), r.administradorNuevo},
      {QStringLiteral("tablasRecuperadas"), lista(r.tablasRecuperadas)},
      {QStringLiteral("definicionesRehechas"), lista(r.definicionesRehechas)},
      {QStringLiteral("filasSinDueno"), cuentas(r.filasSinDueno)},
      {QStringLiteral("bytesCortada"), r.bytesCortada},
      {QStringLiteral("revisada"), revisada},
      {QStringLiteral("dicha"), dicha},
  };
  // Written whole beside it and synced before it takes the name: a record
  // is either the old one or the new one, never half of one.
  const QString registro = registroDeReparacion(archivo), escrito = registro + QStringLiteral("~");
  QFile f(escrito);
  const QByteArray texto = QJsonDocument(o).toJson();
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size() ||
      !f.flush()) {
    f.close();
    QFile::remove(escrito);
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::RegistroNoEscrito, {registro},
                             QStringLiteral("No se puede escribir %1").arg(registro));
  }
  f.close();
  sincronizar(escrito);
  if (std::rename(QFile::encodeName(escrito).constData(),
                  QFile::encodeName(registro).constData()) != 0) {
    QFile::remove(escrito);
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::RegistroNoEscrito, {registro},
                             QStringLiteral("No se puede escribir %1").arg(registro));
  }
  sincronizar(QFileInfo(registro).absolutePath());
}

std::optional<ReparacionSinDecir> reparacionSinDecir(const QString &archivo) {
  const QString registro = registroDeReparacion(archivo);
  QFile f(registro);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
  f.close();
  // The rebuilt file leaves its own name only by taking the file's: still
  // there, the stop came before, and the file is the damaged one it was,
  // which the copy kept for it only repeats. A record that cannot be read
  // claims nothing either.
  if (QFile::exists(archivoNuevo(archivo)) || o.isEmpty()) {
    // Only a name such a repair gives: the record is a file of the folder,
    // and whoever wrote it names no other file to remove.
    const QString copia = o.value(QStringLiteral("archivoDanado")).toString();
    const QString prefijo = archivo + QStringLiteral(".danada-");
    if (copia.startsWith(prefijo) && !copia.mid(prefijo.size()).contains(QLatin1Char('/'))) {
      // The journal the repair moved beside the copy is the file's again;
      // where it cannot be given back, the copy stays its pair.
      try {
        if (!QFileInfo::exists(archivo + QStringLiteral("-journal")))
          moverDiario(copia, archivo);
        QFile::remove(copia);
      } catch (const ErrorMantenimiento &) {
      }
    }
    olvidarReparacion(archivo);
    return std::nullopt;
  }
  ReparacionSinDecir s;
  Reparacion &r = s.reparacion;
  r.reconstruida = true;
  r.archivoDanado = o.value(QStringLiteral("archivoDanado")).toString();
  r.tablasCopiadas = o.value(QStringLiteral("tablasCopiadas")).toInt();
  r.filasPerdidas = o.value(QStringLiteral("filasPerdidas")).toInt();
  r.perdidasPorTabla = cuentas(o.value(QStringLiteral("perdidasPorTabla")));
  r.tablasPerdidas = lista(o.value(QStringLiteral("tablasPerdidas")));
  r.tablasRestauradas = lista(o.value(QStringLiteral("tablasRestauradas")));
  r.tablasCompletadas = lista(o.value(QStringLiteral("tablasCompletadas")));
  r.tablasDanadas = lista(o.value(QStringLiteral("tablasDanadas")));
  r.administradorNuevo = o.value(QStringLiteral("administradorNuevo")).toBool();
  r.tablasRecuperadas = lista(o.value(QStringLiteral("tablasRecuperadas")));
  r.definicionesRehechas = lista(o.value(QStringLiteral("definicionesRehechas")));
  r.filasSinDueno = cuentas(o.value(QStringLiteral("filasSinDueno")));
  r.bytesCortada = o.value(QStringLiteral("bytesCortada")).toInteger(-1);
  s.revisada = o.value(QStringLiteral("revisada")).toBool();
  s.dicha = o.value(QStringLiteral("dicha")).toBool();
  return s;
}

void olvidarReparacion(const QString &archivo) {
  const QString registro = registroDeReparacion(archivo);
  if (QFile::remove(registro))
    sincronizar(QFileInfo(registro).absolutePath());
  QFile::remove(registro + QStringLiteral("~"));
}

bool hayRestosDeReparacion(const QString &archivo) {
  if (QFile::exists(registroDeReparacion(archivo)) ||
      QFile::exists(registroDeReparacion(archivo) + QStringLiteral("~")))
    return true;
  for (const QString &t : trabajoDe(archivo))
    if (QFile::exists(t) || QFile::exists(t + QStringLiteral("-journal")))
      return true;
  return false;
}

void borrarRestosDeReparacion(const QString &archivo) {
  for (const QString &t : trabajoDe(archivo))
    borrarConDiario(t);
  QFile::remove(registroDeReparacion(archivo) + QStringLiteral("~"));
}

} // namespace db
