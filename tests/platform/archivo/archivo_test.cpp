// The one safe write: whatever step fails, the old file is as it was and no
// temporary file is left; on a real full disk the same.
#include "platform/archivo/archivo.h"
#include "support/carpeta_temporal.h"
#include "support/disco_pequeno.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as "(no existe)", so a comparison with the old content fails
// visibly instead of matching an empty array.
QByteArray leer(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

void poner(const QString &ruta, const QByteArray &b) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Every file of the folder but the ones named.
QStringList otros(const QString &carpeta, const QStringList &conocidos) {
  // Hidden files are listed too, so a temporary file whose name starts with a dot is still caught.
  QStringList r = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
  for (const QString &c : conocidos)
    r.removeAll(c);
  return r;
}

// The destructor clears the failure hook even when an ASSERT leaves the test early, so no later
// test sees it.
struct SinFallo {
  ~SinFallo() { archivo::fijarFalloPrueba({}); }
};

mode_t modo(const QString &ruta) {
  struct stat st {};
  ::stat(QFile::encodeName(ruta).constData(), &st);
  // Keeps only the permission bits, so 0640 compares directly.
  return st.st_mode & 0777;
}

} // namespace

// Each case makes one step fail with its own errno, and only ENOSPC must report lleno.
TEST(Archivo, UnFalloEnCualquierPasoDejaElArchivoAnteriorYNingunTemporal) {
  SinFallo limpio;
  const struct {
    archivo::Paso paso;
    int codigo;
  } casos[] = {
      {archivo::Paso::Abrir, EACCES},       {archivo::Paso::Escribir, ENOSPC},
      {archivo::Paso::Sincronizar, ENOSPC}, {archivo::Paso::Cerrar, EIO},
      {archivo::Paso::Comprobar, EIO},      {archivo::Paso::Renombrar, EXDEV},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(int(c.paso));
    prueba::CarpetaTemporal carpeta;
    const QString ruta = carpeta.archivo("datos.rpt");
    poner(ruta, "antes\r\n");
    archivo::fijarFalloPrueba(
        [&](archivo::Paso p, const QString &r) { return p == c.paso && r == ruta ? c.codigo : 0; });
    try {
      archivo::escribir(ruta, QByteArray(100000, 'n'));
      ADD_FAILURE() << "no ha fallado";
    } catch (const archivo::Error &e) {
      EXPECT_EQ(e.paso(), c.paso);
      EXPECT_EQ(e.codigo(), c.codigo);
      EXPECT_EQ(e.ruta(), ruta);
      EXPECT_EQ(e.lleno(), c.codigo == ENOSPC);
    }
    EXPECT_EQ(leer(ruta), "antes\r\n");
    EXPECT_EQ(otros(carpeta.ruta(), {"datos.rpt"}), QStringList());
    // The next save, with nothing failing, goes through.
    archivo::fijarFalloPrueba({});
    // With the hook cleared, the same path must take a new write, so the failed one left nothing
    // in the way.
    archivo::escribir(ruta, "despues");
    EXPECT_EQ(leer(ruta), "despues");
  }
}

// The Escritor is destroyed after a partial write with no call to finish it, and neither the old
// content nor a temporary file may change.
TEST(Archivo, UnEscritorAbandonadoNoDejaNada) {
  prueba::CarpetaTemporal carpeta;
  const QString ruta = carpeta.archivo("ExportarSocios.xls");
  poner(ruta, "viejo");
  {
    archivo::Escritor e(ruta);
    e.escribir("a medias");
  }
  EXPECT_EQ(leer(ruta), "viejo");
  EXPECT_EQ(otros(carpeta.ruta(), {"ExportarSocios.xls"}), QStringList());
}

// A rewrite keeps the old file's 0640 mode; SoloPropietario gives 0600 to an existing file and to
// a new one.
TEST(Archivo, LosPermisosSonLosDelArchivoAnteriorOSoloDelPropietario) {
  prueba::CarpetaTemporal carpeta;
  const QString ruta = carpeta.archivo("Imprimir.rpt");
  poner(ruta, "x");
  ::chmod(QFile::encodeName(ruta).constData(), 0640);
  archivo::escribir(ruta, "y");
  EXPECT_EQ(modo(ruta), 0640u);
  archivo::escribir(ruta, "z", archivo::Permisos::SoloPropietario);
  EXPECT_EQ(modo(ruta), 0600u);
  const QString nuevo = carpeta.archivo("norvi32.ini");
  archivo::escribir(nuevo, "k", archivo::Permisos::SoloPropietario);
  EXPECT_EQ(modo(nuevo), 0600u);
}

TEST(Archivo, UnaCopiaEsIgualByteAByte) {
  prueba::CarpetaTemporal carpeta;
  QByteArray b;
  // 3 * 1048576 + 7 = 3145735 bytes, so the end does not fall on a MiB boundary; i * 31 varies the
  // bytes.
  for (int i = 0; i < 3 * (1 << 20) + 7; ++i)
    b += char(i * 31);
  poner(carpeta.archivo("a.rpt"), b);
  archivo::copiar(carpeta.archivo("a.rpt"), carpeta.archivo("b.rpt"));
  EXPECT_EQ(leer(carpeta.archivo("b.rpt")), b);
  // A missing source throws and must leave no destination file behind.
  EXPECT_THROW(archivo::copiar(carpeta.archivo("falta.rpt"), carpeta.archivo("c.rpt")),
               archivo::Error);
  EXPECT_FALSE(QFile::exists(carpeta.archivo("c.rpt")));
}

TEST(Archivo, EnUnDiscoLlenoFallaYElArchivoAnteriorSigueEntero) {
  // A 256 KiB tmpfs; the test is skipped where it cannot be mounted.
  prueba::DiscoPequeno disco(256 * 1024);
  if (!disco.montado())
    GTEST_SKIP() << "no se puede montar un tmpfs aquí";
  const QString ruta = disco.archivo("datos.rpt");
  poner(ruta, "antes\r\n");
  disco.llenar();
  // A 10, 300 and 100000 byte write each must fail as full on the filled disk.
  for (const qint64 tamano : {qint64(10), qint64(300), qint64(100000)}) {
    SCOPED_TRACE(tamano);
    try {
      archivo::escribir(ruta, QByteArray(tamano, 'n'));
      ADD_FAILURE() << "no ha fallado";
    } catch (const archivo::Error &e) {
      EXPECT_TRUE(e.lleno()) << e.what();
    }
    EXPECT_EQ(leer(ruta), "antes\r\n");
    // Apart from the target, only relleno may be in the folder.
    EXPECT_EQ(otros(disco.ruta(), {"datos.rpt", "relleno"}), QStringList());
  }
}
