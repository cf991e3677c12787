#include "authority/fichero.h"

#include "app/nucleo.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"

namespace autoridad {

namespace {

// A course's name as it is added; an edited name keeps what was typed.
constexpr int kLargoCursoNuevo = 17;

QString L(const char *s) {
  return QString::fromLatin1(s);
}

} // namespace

Fichero::Fichero(Nucleo &app, const DefModo &modo)
    : c_(app.conexion()), m_(modo),
      tabla_(modo.modo == Modo::CDU ? tablaCDU(app.ajustes.IdiomaInterfaz) : L(modo.tabla)) {}

namespace {

// The column that addresses one entry of a mode. CDU rows have no key of
// their own (several subjects may share a class), so the row itself is meant.
QString campoClave(const DefModo &m) {
  switch (m.modo) {
  case Modo::CDU:
    return QStringLiteral("rowid");
  case Modo::Cursos:
    return QStringLiteral("NUCU");
  default:
    return L(m.campoCodigo);
  }
}

// key, name, code: what an Entrada is read from.
QString columnas(const DefModo &m) {
  return QStringLiteral("%1, %2, %3").arg(campoClave(m), L(m.campoNombre), L(m.campoCodigo));
}

Entrada aEntrada(const DefModo &m, const db::Consulta &q) {
  Entrada e{q.campo(0).toLongLong(), q.campo(1).toString(), q.campo(2).toString(), {}};
  if (m.modo == Modo::Cursos)
    e.numero = QString::number(e.clave);
  return e;
}

// The rows of the mode: a GENECINE mode keeps to its group.
QString filtroGrupo(const DefModo &m, const QString &enlace) {
  return m.tipo ? QStringLiteral(" %1 TIPO = %2").arg(enlace).arg(m.tipo) : QString();
}

// The first letters of a name compare as the list is ordered, without case or
// accents ("Gé" starts "ge", "ñ" does not start "n"), so the run of names that
// start with the typed letters is one unbroken stretch of the list.
bool empiezaPor(const QString &nombre, const QString &texto) {
  return db::plegado(nombre.left(texto.size())) == db::plegado(texto);
}

} // namespace

QList<Entrada> Fichero::listaInicial() {
  QList<Entrada> filas;
  if (m_.lista == Lista::PorBusqueda)
    return filas;
  db::Consulta q = c_.consulta(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4, %5")
          .arg(columnas(m_), tabla_, filtroGrupo(m_, "WHERE"), L(m_.campoNombre), campoClave(m_)));
  for (; !q.Eof(); q.MoveNext())
    filas << aEntrada(m_, q);
  return filas;
}

Busqueda Fichero::buscar(const QString &texto) {
  Busqueda b;
  if (m_.lista != Lista::PorBusqueda)
    return b;
  b.tablaVacia =
      c_.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla_)).toLongLong() == 0;
  // The name column's collation orders and compares, as its index does.
  db::Consulta q = c_.consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?1 ORDER BY %3, rowid")
                                   .arg(columnas(m_), tabla_, L(m_.campoNombre)),
                               {texto});
  b.hallada = !q.Eof();
  for (; !q.Eof(); q.MoveNext()) {
    Entrada e = aEntrada(m_, q);
    if (!empiezaPor(e.nombre, texto))
      break;
    b.filas << e;
  }
  return b;
}

bool Fichero::existeNombre(const QString &nombre, const Entrada *excepto) {
  QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1").arg(tabla_, L(m_.campoNombre));
  QVariantList ps{nombre};
  if (excepto) {
    sql += QStringLiteral(" AND %1 <> ?2").arg(campoClave(m_));
    ps << excepto->clave;
    // A renamed genre code renames its rows in every group that has it.
    if (m_.tipo)
      sql += QStringLiteral(" AND TIPO IN (SELECT TIPO FROM GENECINE WHERE NUGE = ?2)");
  } else {
    sql += filtroGrupo(m_, "AND");
  }
  return !c_.escalar(sql + QStringLiteral(" LIMIT 1"), ps).isNull();
}

Entrada Fichero::leer(qint64 clave) {
  db::Consulta q =
      c_.consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1%4 LIMIT 1")
                      .arg(columnas(m_), tabla_, campoClave(m_), filtroGrupo(m_, "AND")),
                  {clave});
  return q.Eof() ? Entrada{} : aEntrada(m_, q);
}

Motivo Fichero::comoSeCargo(const Entrada &e) {
  const Entrada actual = leer(e.clave);
  if (actual == Entrada{})
    return Motivo::NoExiste;
  // Compared exactly: a change of letter case is a change of name.
  return actual == e ? Motivo::Ninguno : Motivo::Cambiada;
}

qint64 Fichero::siguienteReferencia(db::Conexion &c) {
  return c.escalar(QStringLiteral("SELECT max(NURE) FROM REFERENC")).toLongLong() + 1;
}

int Fichero::largoNombre() const {
  return datos::tamanoCampo(tabla_, L(m_.campoNombre));
}

int Fichero::largoNombreNuevo() const {
  return m_.modo == Modo::Cursos ? std::min(kLargoCursoNuevo, largoNombre()) : largoNombre();
}

int Fichero::largoCodigo() const {
  return datos::tamanoCampo(tabla_, L(m_.campoCodigo));
}

bool Fichero::esSustituta(const Entrada &e) const {
  return m_.sustituto != 0 && e.clave == m_.sustituto;
}

Resultado Fichero::anadir(const QString &nombre, const QString &codigo) {
  auto cortar = [&](const char *campo, const QString &v) {
    return datos::recortar(tabla_, L(campo), v);
  };
  if (m_.modo == Modo::Referencias && nombre.trimmed().isEmpty())
    return rechazo(Motivo::SinTexto, 509);
  if (m_.modo == Modo::CDU && codigo.isEmpty())
    return rechazo(Motivo::SinClase, 510);

  const QString valor =
      cortar(m_.campoNombre, m_.modo == Modo::Cursos ? nombre.left(kLargoCursoNuevo) : nombre);
  db::Transaccion t(c_);
  if (existeNombre(valor, nullptr))
    return rechazo(Motivo::Duplicado, m_.msgDuplicado);

  qint64 clave = 0;
  switch (m_.modo) {
  case Modo::Referencias:
    clave = siguienteReferencia(c_);
    c_.Execute(QStringLiteral("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)"), {clave, valor});
    break;
  case Modo::CDU:
    c_.Execute(QStringLiteral("INSERT INTO %1 (MATE, NUCO) VALUES (?1, ?2)").arg(tabla_),
               {valor, cortar("NUCO", codigo)});
    clave = c_.ultimoRowid();
    break;
  case Modo::Cursos:
    c_.Execute(QStringLiteral("INSERT INTO CURSOS (OCUP, SIN) VALUES (?1, ?2)"),
               {valor, cortar("SIN", codigo.toUpper())});
    clave = c_.ultimoRowid();
    break;
  default: {
    // The code is the new row's automatic number + 500.
    if (m_.tipo)
      c_.Execute(QStringLiteral("INSERT INTO GENECINE (TIPO, NOMB) VALUES (?1, ?2)"),
                 {m_.tipo, valor});
    else
      c_.Execute(QStringLiteral("INSERT INTO %1 (NOMB) VALUES (?1)").arg(tabla_), {valor});
    const qint64 id = c_.ultimoRowid();
    clave = id + datos::SumaCodigoNuevo;
    c_.Execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2")
                   .arg(tabla_, L(m_.campoCodigo), L(m_.campoAuto)),
               {clave, id});
  }
  }
  Entrada e = leer(clave);
  t.confirmar();
  return {Motivo::Ninguno, 0, e};
}

Resultado Fichero::modificar(const Entrada &e, const QString &nombre, const QString &codigo) {
  QString segundo;
  if (m_.modo == Modo::Cursos) {
    segundo = codigo.toUpper();
    if (segundo != QLatin1String("S") && segundo != QLatin1String("N"))
      return rechazo(Motivo::LetraNoValida);
  } else if (m_.modo == Modo::CDU) {
    segundo = datos::recortar(tabla_, QStringLiteral("NUCO"), codigo);
  }
  const QString valor = datos::recortar(tabla_, L(m_.campoNombre), nombre);

  db::Transaccion t(c_);
  if (const Motivo m = comoSeCargo(e); m != Motivo::Ninguno)
    return rechazo(m);
  if (existeNombre(valor, &e))
    return rechazo(Motivo::Duplicado, m_.msgDuplicado);
  QString sql = QStringLiteral("UPDATE %1 SET %2 = ?1").arg(tabla_, L(m_.campoNombre));
  QVariantList ps{valor, e.clave};
  if (m_.modo == Modo::Cursos || m_.modo == Modo::CDU) {
    sql += QStringLiteral(", %1 = ?3").arg(L(m_.campoCodigo));
    ps << segundo;
  }
  // A genre code names one entry in the whole table: every row of it is renamed.
  c_.Execute(sql + QStringLiteral(" WHERE %1 = ?2").arg(campoClave(m_)), ps);
  Entrada nueva = leer(e.clave);
  t.confirmar();
  return {Motivo::Ninguno, 0, nueva};
}

Uso Fichero::uso(const Entrada &e) {
  Uso u;
  u.protegida = esSustituta(e);
  switch (m_.modo) {
  case Modo::Referencias:
    u.documentos =
        c_.escalar(QStringLiteral("SELECT count(*) FROM CL_REFE WHERE NURE = ?1"), {e.clave})
            .toLongLong();
    break;
  case Modo::CDU: {
    const Entrada actual = leer(e.clave);
    if (actual.clave)
      u.documentos =
          c_.escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE NUCO = ?1"), {actual.codigo})
              .toLongLong();
    break;
  }
  case Modo::Cursos:
    break;
  default:
    u.documentos =
        c_.escalar(
              QStringLiteral("SELECT count(*) FROM LIBROS WHERE %1 = ?1").arg(L(m_.campoLibros)),
              {e.clave})
            .toLongLong();
  }
  return u;
}

Resultado Fichero::borrar(const Entrada &e) {
  if (esSustituta(e))
    return rechazo(Motivo::Protegida);
  db::Transaccion t(c_);
  if (const Motivo m = comoSeCargo(e); m != Motivo::Ninguno)
    return rechazo(m);
  switch (m_.modo) {
  case Modo::Referencias:
    c_.Execute(QStringLiteral("DELETE FROM CL_REFE WHERE NURE = ?1"), {e.clave});
    break;
  case Modo::CDU:
    if (!c_.escalar(QStringLiteral("SELECT 1 FROM LIBROS WHERE NUCO = ?1 LIMIT 1"), {e.codigo})
             .isNull())
      return rechazo(Motivo::EnUso, 511);
    break;
  case Modo::Cursos:
    // Loans keep their course as text: nothing refers to the row.
    break;
  default:
    c_.Execute(QStringLiteral("UPDATE LIBROS SET %1 = ?1 WHERE %1 = ?2").arg(L(m_.campoLibros)),
               {m_.sustituto, e.clave});
  }
  c_.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(tabla_, campoClave(m_)), {e.clave});
  t.confirmar();
  return {Motivo::Ninguno, 0, e};
}

} // namespace autoridad
