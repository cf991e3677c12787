/*
 * Checks the layout and contents of usuarios.USUARIOS: which column sits at each position, and
 * which positions datos::derechos counts as rights. It also checks how datos::derechos::posicion
 * maps a menu header and item to a position, and what datos::crearAdministrador writes and
 * refuses. Rights are read by position, so these tests pin both the migrated table's column order
 * and the numbering the rights code uses.
 */
#include "base_datos.h"
#include "platform/db/tabla.h"

#include <gtest/gtest.h>

using prueba::BaseMigrada;
using prueba::contar;

namespace {

// A syntactically complete Argon2id string; nothing here verifies it.
const QString kHash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$"
                                     "J9u3l0Z0m1V0a7c4T0k2uA6yY8q3n5x7b9d1f3h5j7k");

// Columns of USUARIOS in the usuarios schema, in table order; each entry carries the nombre,
// ordinal and tipo read below.
QList<prueba::Columna> columnasUsuarios(db::Conexion &c) {
  return prueba::columnas(c, "usuarios", "USUARIOS");
}

} // namespace

TEST(Usuarios, CadaDerechoYCadaCampoConNombreEnSuPosicion) {
  BaseMigrada b;
  const QList<prueba::Columna> cols = columnasUsuarios(b.c);
  // The rights' positions, then the row's own number.
  ASSERT_EQ(cols.size(), datos::derechos::NumColumnas + 1);
  // 114 positions plus the row number give 115 columns, so IdUSUA sits at position 114.
  ASSERT_EQ(datos::derechos::NumColumnas, 114);

  struct Caso {
    int posicion;
    const char *campo;
  };
  // Rights fill positions 0 to 77 menu by menu, then 95 to 101 for the headers, then 112 and 113.
  // The named fields lie between these ranges.
  const Caso casos[] = {
      // First and last item of each menu, the headers, the two late items.
      {0, "mGestion0"},
      {8, "mGestion8"},
      {9, "mListados0"},
      {20, "mListados11"},
      {22, "mListados13"},
      {23, "mManten0"},
      {44, "mManten21"},
      {45, "mEstad0"},
      {53, "mEstad8"},
      {54, "mCorres1"},
      {60, "mCorres7"},
      {61, "mHerr0"},
      {63, "mHerr2"},
      {71, "mHerr10"},
      {72, "mAyud0"},
      {77, "mAyud5"},
      {95, "mnuGestion"},
      {96, "mnuListados"},
      {97, "mnuMantenimiento"},
      {98, "mnuEstadistica"},
      {99, "mnuCorrespondencia"},
      {100, "mnuHerramientas"},
      {101, "mnuAyuda"},
      {112, "mHerr11"},
      {113, "mHerr12"},
      // Named fields, outside every rights position.
      {78, "Usuario"},
      {79, "Clave"},
      {80, "CampoPrestar"},
      {81, "REPARA"},
      {82, "mIFT0"},
      {88, "mIFT6"},
      {89, "mSoc0"},
      {92, "mSoc3"},
      {93, "mCDU1"},
      {94, "mCDU2"},
      {102, "mMant19"},
      {114, "IdUSUA"},
  };
  for (const Caso &k : casos) {
    EXPECT_EQ(cols[k.posicion].nombre, k.campo) << "posición " << k.posicion;
    EXPECT_EQ(cols[k.posicion].ordinal, k.posicion);
  }

  // Every rights position is a yes/no field, and no named field is a right.
  for (int p = 0; p < cols.size(); ++p) {
    // The same ranges are written out by hand, so esDerecho is checked against an independent
    // list; for example, 78 (Usuario) is not a right and 100 (mnuHerramientas) is.
    const bool derecho = (p <= 77) || (p >= 95 && p <= 101) || p == 112 || p == 113;
    EXPECT_EQ(datos::derechos::esDerecho(p), derecho) << p;
    if (derecho) {
      EXPECT_EQ(cols[p].tipo, "INTEGER") << p;
    }
  }
  for (const char *nombre : {"Usuario", "Clave", "CampoPrestar", "REPARA", "mMant19", "mCDU1",
                             "mCDU2", "mSoc0", "mSoc3", "mIFT0", "mIFT6"}) {
    int p = prueba::nombres(cols).indexOf(nombre);
    ASSERT_GE(p, 0) << nombre;
    EXPECT_FALSE(datos::derechos::esDerecho(p)) << nombre;
  }
  // Clave, reached through datos::derechos::Clave, must be TEXT so that a hash of any length fits.
  EXPECT_EQ(cols[datos::derechos::Clave].tipo, "TEXT") << "el hash no cabe en un tamaño fijo";
}

TEST(Usuarios, PosicionDeCadaElementoDeMenu) {
  using datos::derechos::posicion;
  struct Caso {
    int cabecera, elemento, posicion;
  };
  // Items map in menu order to consecutive positions, with exceptions. Menu 4's item 0 has no
  // position, and menu 5's items 11 and 12 jump to 112 and 113. A header or item past the end
  // gives -1. For example, header 1 starts at 9, so item 13 is 9 + 13 = 22.
  const Caso casos[] = {
      {0, 0, 0},   {0, 8, 8},   {0, 9, -1}, {1, 0, 9},   {1, 13, 22},  {1, 14, -1},
      {2, 0, 23},  {2, 21, 44}, {3, 8, 53}, {4, 0, -1},  {4, 1, 54},   {4, 7, 60},
      {4, 8, -1},  {5, 0, 61},  {5, 2, 63}, {5, 10, 71}, {5, 11, 112}, {5, 12, 113},
      {5, 13, -1}, {6, 0, 72},  {6, 5, 77}, {6, 6, -1},  {7, 0, -1},   {-1, 0, -1},
  };
  for (const Caso &k : casos)
    EXPECT_EQ(posicion(k.cabecera, k.elemento), k.posicion)
        << "menú " << k.cabecera << " elemento " << k.elemento;
}

// The row is found by a seek on the Usuario index with the name in capitals. Fields are then
// walked by position: every right and every mIFT, mSoc and mCDU field must hold -1, and the Libre
// fields 0.
TEST(Usuarios, AdministradorConTodosLosDerechosLeidoPorPosicion) {
  BaseMigrada b;
  datos::crearAdministrador(b.c, kHash, QDate(2024, 3, 18));

  db::Tabla t(b.c, "Usuarios");
  t.setIndex("Usuario");
  t.Seek("=", QStringLiteral("ADMINISTRADOR"));
  ASSERT_FALSE(t.NoMatch()) << "los nombres no distinguen mayúsculas";
  EXPECT_EQ(t.campo("Usuario").toString(), "Administrador");
  EXPECT_EQ(t.campo("Clave").toString(), kHash);
  // REPARA holds the date passed to crearAdministrador, in ISO form.
  EXPECT_EQ(t.campo("REPARA").toString(), "2024-03-18");
  EXPECT_EQ(t.campo("CampoPrestar").toInt(), -1);
  EXPECT_EQ(t.campo("mMant19").toInt(), -1) << "el botón Fichas";
  for (int p = 0; p < t.numCampos(); ++p) {
    const QString nombre = t.nombresCampos()[p];
    if (datos::derechos::esDerecho(p) || nombre.startsWith("mIFT") || nombre.startsWith("mSoc") ||
        nombre.startsWith("mCDU")) {
      EXPECT_EQ(t.campo(p).toInt(), -1) << p << ' ' << nombre.toStdString();
    } else if (nombre.startsWith("Libre")) {
      EXPECT_EQ(t.campo(p).toInt(), 0) << p;
    }
  }
}

TEST(Usuarios, AdministradorSoloConUnHashYUnaSolaVez) {
  BaseMigrada b;
  // A plain password, an empty string and a string not in the Argon2id form are each refused with
  // code datos::ClaveEnClaro, and none leaves a row.
  for (const QString &mal : {QStringLiteral("admin"), QString(), QStringLiteral("$2y$10$abc")}) {
    try {
      datos::crearAdministrador(b.c, mal, QDate(2024, 3, 18));
      ADD_FAILURE() << "aceptó " << mal.toStdString();
    } catch (const db::Error &e) {
      EXPECT_EQ(e.codigo(), datos::ClaveEnClaro);
    }
  }
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM usuarios.USUARIOS"), 0);

  // A second administrator is refused. The first row and its date stay the only ones, and no
  // transaction remains open.
  datos::crearAdministrador(b.c, kHash, QDate(2024, 3, 18));
  EXPECT_THROW(datos::crearAdministrador(b.c, kHash, QDate(2024, 3, 19)), db::Error);
  EXPECT_EQ(contar(b.c, "SELECT count(*) FROM usuarios.USUARIOS"), 1);
  EXPECT_EQ(b.c.escalar("SELECT REPARA FROM usuarios.USUARIOS").toString(), "2024-03-18");
  EXPECT_EQ(b.c.nivelTransaccion(), 0);
}
