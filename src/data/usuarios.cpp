// The users database: one table, USUARIOS, whose menu rights are read by
// ordinal position. The layout is fixed by the positions in datos.h; the named
// fields fill the positions that hold no right, and the remaining free
// positions are yes/no fields that nothing reads.
#include "data/datos.h"
#include "data/esquema.h"
#include "platform/db/conexion.h"

namespace datos {

namespace {

// Menu arrays by header number, with the position of their item 0 and their
// number of items (mCorres starts at item 1).
struct Menu {
  const char *nombre;
  int base;
  int primero, ultimo;
};
constexpr Menu kMenus[derechos::NumCabeceras] = {
    {"mGestion", derechos::Gestion, 0, 8}, {"mListados", derechos::Listados, 0, 13},
    {"mManten", derechos::Manten, 0, 21},  {"mEstad", derechos::Estad, 0, 8},
    {"mCorres", derechos::Corres, 1, 7},   {"mHerr", derechos::Herr, 0, 10},
    {"mAyud", derechos::Ayud, 0, 5},
};
constexpr const char *kCabeceras[derechos::NumCabeceras] = {
    "mnuGestion",         "mnuListados",     "mnuMantenimiento", "mnuEstadistica",
    "mnuCorrespondencia", "mnuHerramientas", "mnuAyuda"};

// Column name at position p; the field kinds are decided in usuariosV1.
QString nombreColumna(int p) {
  using namespace derechos;
  for (const Menu &m : kMenus)
    if (p >= m.base + m.primero && p <= m.base + m.ultimo)
      return QString::fromLatin1(m.nombre) + QString::number(p - m.base);
  if (p >= Cabeceras && p < Cabeceras + NumCabeceras)
    return QString::fromLatin1(kCabeceras[p - Cabeceras]);
  switch (p) {
  case Usuario:
    return QStringLiteral("Usuario");
  case Clave:
    return QStringLiteral("Clave");
  case CampoPrestar:
    return QStringLiteral("CampoPrestar");
  case Repara:
    return QStringLiteral("REPARA");
  case MCDU1:
  case MCDU1 + 1:
    return QStringLiteral("mCDU%1").arg(p - MCDU1 + 1);
  case MMant19:
    // Not a right: the "Fichas" button follows what the file holds here.
    return QStringLiteral("mMant19");
  case HerrItem11:
    return QStringLiteral("mHerr11");
  case HerrItem12:
    return QStringLiteral("mHerr12");
  }
  if (p >= MIFT0 && p < MIFT0 + 7)
    return QStringLiteral("mIFT%1").arg(p - MIFT0);
  if (p >= MSoc0 && p < MSoc0 + 4)
    return QStringLiteral("mSoc%1").arg(p - MSoc0);
  return QStringLiteral("Libre%1").arg(p);
}

} // namespace

namespace derechos {

int posicion(int cabecera, int item) {
  if (cabecera < 0 || cabecera >= NumCabeceras)
    return -1;
  const Menu &m = kMenus[cabecera];
  if (item >= m.primero && item <= m.ultimo)
    return m.base + item;
  if (cabecera == 5 && item == 11)
    return HerrItem11;
  if (cabecera == 5 && item == 12)
    return HerrItem12;
  return -1;
}

bool esDerecho(int p) {
  return (p >= 0 && p <= Ayud + 5) || (p >= Cabeceras && p < Cabeceras + NumCabeceras) ||
         p == HerrItem11 || p == HerrItem12;
}

} // namespace derechos

namespace esquema {

QStringList columnasUsuariosV1() {
  QStringList cols;
  for (int p = 0; p < derechos::NumColumnas; ++p)
    cols << nombreColumna(p);
  return cols;
}

QStringList usuariosV1() {
  QStringList defs;
  for (int p = 0; p < derechos::NumColumnas; ++p) {
    QString tipo;
    switch (p) {
    case derechos::Usuario:
      tipo = QStringLiteral("TEXT(20) DEFAULT '' COLLATE IDIOMA");
      break;
    case derechos::Clave:
      // A password hash; its length is the hash function's, so no size.
      tipo = QStringLiteral("TEXT DEFAULT ''");
      break;
    case derechos::Repara:
      tipo = QStringLiteral("TEXT");
      break;
    default:
      tipo = QStringLiteral("INTEGER DEFAULT 0");
    }
    defs << nombreColumna(p) + ' ' + tipo;
  }
  return {
      QStringLiteral("CREATE TABLE usuarios.USUARIOS (\n  %1)").arg(defs.join(",\n  ")),
      // Two names that differ only in letter case are the same user.
      QStringLiteral("CREATE UNIQUE INDEX usuarios.Usuario ON USUARIOS (Usuario)"),
  };
}

} // namespace esquema

void crearAdministrador(db::Conexion &c, const QString &hash, QDate repara) {
  if (!hash.startsWith(QLatin1String("$argon2id$")))
    throw db::Error(ClaveEnClaro,
                    QStringLiteral("La clave del administrador debe guardarse cifrada"));
  const QStringList cols = esquema::columnasUsuariosV1();
  QStringList nombres, marcas;
  QVariantList valores;
  auto poner = [&](int p, const QVariant &v) {
    nombres << cols[p];
    marcas << QStringLiteral("?");
    valores << v;
  };
  poner(derechos::Usuario, QStringLiteral("Administrador"));
  poner(derechos::Clave, hash);
  poner(derechos::Repara, repara.isValid() ? QVariant(repara) : QVariant());
  for (int p = 0; p < derechos::NumColumnas; ++p) {
    bool sino = derechos::esDerecho(p) || p == derechos::CampoPrestar || p == derechos::MMant19 ||
                (p >= derechos::MIFT0 && p <= derechos::MCDU1 + 1);
    if (sino)
      poner(p, -1);
  }
  db::Transaccion t(c);
  c.Execute(QStringLiteral("INSERT INTO usuarios.USUARIOS (%1) VALUES (%2)")
                .arg(nombres.join(", "), marcas.join(", ")),
            valores);
  t.confirmar();
}

} // namespace datos
