#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/instalar.h"
#include "platform/archivo/archivo.h"
#include "support/carpeta_temporal.h"
#include "support/disco_pequeno.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const DatosInstalacion kDatos{QStringLiteral("IES Rosalía"), QStringLiteral("secreta"),
                              QStringLiteral("LLAVE")};

Instalacion crear(const QString &carpeta, const instalar::Paso &paso = {}) {
  Ajustes a = Ajustes::porDefecto(3);
  return instalar::crear(carpeta, kDatos, a, QStringLiteral(NORVI_CARPETA_PROGRAMA),
                         QDate(2024, 3, 10), paso);
}

// Everything a whole installation has: its keys open both files, the
// authority and sample data and the administrator are there, and the settings
// hold what the first start was told.
void comprobarEntera(const QString &carpeta) {
  Aplicacion app(carpeta);
  ASSERT_NO_THROW(app.instalacion = Instalacion::leer(carpeta));
  ASSERT_NO_THROW(app.AbrirBasesDatos());
  for (const char *tabla :
       {"CDU", "GENECINE", "FORMATOS", "IDIOMAS", "CALIFICACION", "CURSOS", "LIBROS", "SOCIOS"})
    EXPECT_GT(app.conexion().escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(),
              0)
        << tabla;
  EXPECT_TRUE(contrasena::verificar(
      "secreta", app.conexion()
                     .escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = 'Administrador'")
                     .toString()));
  Ajustes a;
  ASSERT_EQ(archivos::leerDatos(app.ruta(archivos::kDatos), a).estado, EstadoDatos::Correcto);
  EXPECT_EQ(a.NombreCentro, kDatos.NombreCentro);
  EXPECT_EQ(a.IdiomaInterfaz, 3);
  EXPECT_TRUE(contrasena::verificar("LLAVE", a.ClaveAcceso, true));
  EXPECT_TRUE(QFile::exists(app.ruta(archivos::kMarcaDemo)));
  EXPECT_EQ(QFile::permissions(app.ruta(Instalacion::kArchivo)) &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            0);
}

} // namespace

// A start that died between the steps of the first start left, for good, an
// installation with empty authority tables, or databases without the
// installation file that holds their keys. Killed at each step, the folder is
// either a new installation again or, once the installation file is decided,
// finished by the next start.
TEST(Instalar, MatarElProcesoEnCualquierPasoDejaNadaOUnaInstalacionEntera) {
  contrasena::usarCosteMinimo(true);
  struct Caso {
    const char *punto;
    instalar::Carpeta despues;
  } casos[] = {
      {"inicio", instalar::Carpeta::Nueva},        {"migrada", instalar::Carpeta::Nueva},
      {"iniciales", instalar::Carpeta::Nueva},     {"demo", instalar::Carpeta::Nueva},
      {"administrador", instalar::Carpeta::Nueva}, {"bases", instalar::Carpeta::Nueva},
      {"ajustes", instalar::Carpeta::Nueva},       {"pendiente", instalar::Carpeta::Completa},
      {"usuarios", instalar::Carpeta::Completa},   {"principal", instalar::Carpeta::Completa},
      {"fin", instalar::Carpeta::Completa},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.punto);
    prueba::CarpetaTemporal carpeta;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        crear(carpeta.ruta(), [&](const char *p) {
          if (qstrcmp(p, c.punto) == 0)
            ::_exit(3);
        });
      } catch (...) {
        ::_exit(4);
      }
      ::_exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_EQ(WEXITSTATUS(st), 3);

    // What the next start does first.
    instalar::terminarPendiente(carpeta.ruta());
    ASSERT_EQ(instalar::examinar(carpeta.ruta()), c.despues);
    if (c.despues == instalar::Carpeta::Nueva) {
      // What the dead start wrote of the databases (170 KB) stayed for good
      // when the next start was cancelled.
      for (const char *f : {"QNT.MDB", "usuarios.mdb"})
        for (const char *sufijo : {"", "-journal"})
          EXPECT_FALSE(QFile::exists(carpeta.archivo(instalar::temporal(f) + sufijo))) << f;
      // Begins again from nothing, over whatever the dead start left.
      crear(carpeta.ruta());
      ASSERT_EQ(instalar::examinar(carpeta.ruta()), instalar::Carpeta::Completa);
    }
    comprobarEntera(carpeta.ruta());
    for (const char *f : {"QNT.MDB", "usuarios.mdb", "norvi32.ini"})
      EXPECT_FALSE(QFile::exists(carpeta.archivo(instalar::temporal(f)))) << f;
  }
}

TEST(Instalar, SoloEnUnaCarpetaSinInstalacion) {
  contrasena::usarCosteMinimo(true);
  prueba::CarpetaTemporal carpeta;
  crear(carpeta.ruta());
  EXPECT_THROW(crear(carpeta.ruta()), std::runtime_error);
  comprobarEntera(carpeta.ruta());
}

// A first start on a full disk renamed the databases into place and left an
// empty norvi32.ini: both keys lost for good. Whatever write of the first
// start fails, the folder is a new installation again and the next try makes
// a whole one.
TEST(Instalar, DiscoLlenoEnLaPrimeraPuestaEnMarchaPerdiaLasClaves) {
  contrasena::usarCosteMinimo(true);
  struct SinFallo {
    ~SinFallo() { archivo::fijarFalloPrueba({}); }
  } limpio;
  for (const char *nombre : {"norvi32.ini.nueva", "datos.rpt", "Imprimir.rpt", "Demo.rpt"})
    for (archivo::Paso paso :
         {archivo::Paso::Abrir, archivo::Paso::Escribir, archivo::Paso::Sincronizar,
          archivo::Paso::Cerrar, archivo::Paso::Comprobar, archivo::Paso::Renombrar}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(nombre).arg(int(paso)).toStdString());
      prueba::CarpetaTemporal carpeta;
      const QString ruta = carpeta.archivo(nombre);
      archivo::fijarFalloPrueba(
          [&](archivo::Paso p, const QString &r) { return p == paso && r == ruta ? ENOSPC : 0; });
      EXPECT_THROW(crear(carpeta.ruta()), std::runtime_error);
      archivo::fijarFalloPrueba({});
      // The failed step removes what it wrote of the databases.
      for (const char *f : {"QNT.MDB", "usuarios.mdb"})
        EXPECT_FALSE(QFile::exists(carpeta.archivo(instalar::temporal(f)))) << f;
      instalar::terminarPendiente(carpeta.ruta());
      ASSERT_EQ(instalar::examinar(carpeta.ruta()), instalar::Carpeta::Nueva);
      crear(carpeta.ruta());
      comprobarEntera(carpeta.ruta());
    }
}

// The same on a real small disk, at sizes around what an installation takes:
// either a whole installation or none, never databases without their keys.
TEST(Instalar, EnUnDiscoPequenoQuedaEnteraONada) {
  contrasena::usarCosteMinimo(true);
  for (const qint64 kb : {200, 260, 320, 400, 480, 560, 640, 900}) {
    SCOPED_TRACE(kb);
    prueba::DiscoPequeno disco(kb * 1024);
    if (!disco.montado())
      GTEST_SKIP() << "no se puede montar un tmpfs aquí";
    bool hecho = false;
    try {
      crear(disco.ruta());
      hecho = true;
    } catch (const std::exception &) {
    }
    instalar::terminarPendiente(disco.ruta());
    if (hecho) {
      comprobarEntera(disco.ruta());
    } else {
      EXPECT_EQ(instalar::examinar(disco.ruta()), instalar::Carpeta::Nueva);
      EXPECT_FALSE(QFile::exists(disco.archivo("norvi32.ini")));
    }
  }
}
