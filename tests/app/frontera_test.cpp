#include "app/ajustes.h"
#include "app/frontera.h"
#include "platform/archivo/archivo.h"
#include "platform/ui/manejadores.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// What a handler that fails half-way leaves: an open transaction with a row
// written in it, then the exception.
void escribirYFallar(Aplicacion &app, const std::function<void()> &fallo) {
  db::Conexion &c = app.conexion();
  c.BeginTrans();
  c.Execute("INSERT INTO CURSOS (OCUP) VALUES ('A medias')");
  c.BeginTrans();
  fallo();
}

} // namespace

// An exception out of a handler reached Qt's event loop and ended the program.
TEST(FronteraDeErrores, UnManejadorQueLanzaNoTerminaElPrograma) {
  using Texto = std::function<QString(Aplicacion &)>;
  auto literal = [](const char *t) -> Texto { return [t](Aplicacion &) { return QString(t); }; };
  auto mensaje = [](int n) -> Texto { return [n](Aplicacion &a) { return a.TextoMensaje(n); }; };
  struct Caso {
    const char *nombre;
    std::function<void(Aplicacion &)> fallo;
    Texto textoMotor;  // part of what the box must show after the number
    const char *ajeno; // the system's own text, which it must not show
  } casos[] = {
      {"error del motor",
       [](Aplicacion &a) { a.conexion().Execute("INSERT INTO NOEXISTE VALUES (1)"); },
       literal("NOEXISTE"), nullptr},
      {"cursor sin fila",
       [](Aplicacion &a) {
         db::Tabla &t = a.tablas().LIBROS;
         t.setIndex("Registro");
         t.Seek("=", -1);
         t.Edit();
       },
       literal("LIBROS"), nullptr},
      // Each other kind through its own texts, never its what().
      {"archivo sin escribir",
       [](Aplicacion &) {
         throw archivo::Error("/b/Libros.xls", archivo::Paso::Sincronizar, ENOSPC,
                              "No space left on device");
       },
       [](Aplicacion &a) { return a.TextoMensaje(1050).arg("/b/Libros.xls"); },
       "No space left on device"},
      {"ajustes sin escribir",
       [](Aplicacion &) {
         throw archivos::ErrorEscritura("/b/datos.rpt", "Permission denied", EACCES);
       },
       [](Aplicacion &a) { return a.TextoMensaje(1051).arg("/b/datos.rpt"); }, "Permission denied"},
      {"sin memoria", [](Aplicacion &) { throw std::bad_alloc(); }, mensaje(1152), "bad_alloc"},
      {"otra excepción", [](Aplicacion &) { throw std::runtime_error("vector::_M_range_check"); },
       mensaje(1153), "_M_range_check"},
  };
  for (int idioma : {1, 2, 3}) {
    for (const Caso &caso : casos) {
      prueba::AppTemporal t({.idioma = idioma});
      prueba::Cuadros cuadros;
      Aplicacion &app = t.app();
      const qint64 cursos = app.conexion().escalar("SELECT count(*) FROM CURSOS").toLongLong();

      QPushButton boton("Guardar");
      QObject::connect(&boton, &QPushButton::clicked,
                       [&] { escribirYFallar(app, [&] { caso.fallo(app); }); });
      boton.show();
      QTest::mouseClick(&boton, Qt::LeftButton);

      ASSERT_EQ(cuadros.vistos.size(), 1) << caso.nombre << idioma;
      const ui::Cuadro &c = cuadros.vistos[0];
      EXPECT_TRUE(c.texto.startsWith(app.TextoMensaje(AplicacionQt::kMensajeError) + '\n'))
          << c.texto.toStdString();
      EXPECT_TRUE(c.texto.contains(caso.textoMotor(app))) << c.texto.toStdString();
      if (caso.ajeno) {
        EXPECT_FALSE(c.texto.contains(QString::fromUtf8(caso.ajeno))) << c.texto.toStdString();
      }
      EXPECT_EQ(c.icono, ui::Icono::Critico);
      EXPECT_EQ(app.conexion().nivelTransaccion(), 0) << caso.nombre;
      EXPECT_EQ(app.conexion().escalar("SELECT count(*) FROM CURSOS").toLongLong(), cursos)
          << caso.nombre;

      // The program goes on: the next handler runs and can write.
      bool otra = false;
      QTimer::singleShot(0, &boton, [&] {
        db::Transaccion tr(app.conexion());
        app.conexion().Execute("INSERT INTO CURSOS (OCUP) VALUES ('Después')");
        tr.confirmar();
        otra = true;
      });
      QTest::qWait(1);
      QCoreApplication::processEvents();
      EXPECT_TRUE(otra);
      EXPECT_EQ(app.conexion().escalar("SELECT count(*) FROM CURSOS").toLongLong(), cursos + 1);
    }
  }
}

// The same through the event loop itself: a timer whose handler throws.
TEST(FronteraDeErrores, UnTemporizadorQueLanzaSeInformaUnaVez) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  Aplicacion &app = t.app();
  QEventLoop bucle;
  QTimer::singleShot(
      0, [&] { escribirYFallar(app, [] { throw db::Error(13, "database or disk is full"); }); });
  QTimer::singleShot(20, &bucle, &QEventLoop::quit);
  bucle.exec();
  ASSERT_EQ(cuadros.vistos.size(), 1);
  // A full disk is said in the interface language, not in the engine's English.
  EXPECT_TRUE(cuadros.vistos[0].texto.endsWith(app.TextoMensaje(1054)));
  EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
  EXPECT_EQ(app.conexion().escalar("SELECT count(*) FROM CURSOS WHERE OCUP = 'A medias'").toInt(),
            0);
}

namespace {

// A window as the program writes them: its slot and its key handler go
// through the edge of platform/ui/manejadores.h.
class VentanaConBorde : public QWidget {
public:
  explicit VentanaConBorde(Aplicacion &app) : app_(app) {
    auto *boton = new QPushButton("Guardar", this);
    boton->setObjectName("Guardar");
    ui::conectar(boton, &QPushButton::clicked, this, &VentanaConBorde::Guardar_Click);
  }
  void Guardar_Click() {
    escribirYFallar(app_, [this] { app_.conexion().Execute("INSERT INTO NOEXISTE VALUES (1)"); });
  }

protected:
  void keyPressEvent(QKeyEvent *e) override {
    ui::atender([&] {
      if (e->key() == Qt::Key_F2)
        escribirYFallar(app_, [] { throw db::Error(13, "database or disk is full"); });
      QWidget::keyPressEvent(e);
    });
  }

private:
  Aplicacion &app_;
};

} // namespace

// Through the edge the boundary answers as it did from notify: message 700
// with the engine's text, nothing left written, and the program goes on.
TEST(FronteraDeErrores, UnSlotOUnaTeclaQueLanzanLleganALaFronteraPorElBorde) {
  struct Caso {
    const char *que;
    std::function<void(VentanaConBorde &)> hacer;
    const char *textoMotor;
  } casos[] = {
      {"slot",
       [](VentanaConBorde &v) {
         QTest::mouseClick(v.findChild<QPushButton *>("Guardar"), Qt::LeftButton);
       },
       "NOEXISTE"},
      // A full disk: said by the message table, not in the engine's English.
      {"keyPressEvent", [](VentanaConBorde &v) { QTest::keyClick(&v, Qt::Key_F2); }, nullptr},
  };
  for (int idioma : {1, 2}) {
    for (const Caso &caso : casos) {
      SCOPED_TRACE(caso.que);
      prueba::AppTemporal t({.idioma = idioma});
      prueba::Cuadros cuadros;
      Aplicacion &app = t.app();
      const qint64 cursos = app.conexion().escalar("SELECT count(*) FROM CURSOS").toLongLong();
      VentanaConBorde v(app);
      v.show();
      caso.hacer(v);
      ASSERT_EQ(cuadros.vistos.size(), 1);
      EXPECT_TRUE(
          cuadros.vistos[0].texto.startsWith(app.TextoMensaje(AplicacionQt::kMensajeError) + '\n'))
          << cuadros.vistos[0].texto.toStdString();
      EXPECT_TRUE(cuadros.vistos[0].texto.contains(caso.textoMotor ? QString(caso.textoMotor)
                                                                   : app.TextoMensaje(1054)));
      EXPECT_FALSE(cuadros.vistos[0].texto.contains("database or disk is full"));
      EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
      EXPECT_EQ(app.conexion().escalar("SELECT count(*) FROM CURSOS").toLongLong(), cursos);
      // The window takes the next key as any other.
      QTest::keyClick(&v, Qt::Key_A);
      EXPECT_EQ(cuadros.vistos.size(), 1);
    }
  }
}

// The cursor's own failures reached Catalan and Galician users in Spanish
// ("No hay registro actual en LIBROS") under message 700.
TEST(FronteraDeErrores, LosFallosDelCursorSeDicenEnElIdiomaDeLaInterfaz) {
  struct Caso {
    int idioma;
    const char *sinRegistro, *desaparecido;
  } casos[] = {
      {1, "No hay registro actual en LIBROS.", "El registro ya no existe en SOCIOS:"},
      {2, "No hi ha cap registre actual a LIBROS.", "El registre ja no existeix a SOCIOS:"},
      {3, "Non hai ningún rexistro actual en LIBROS.", "O rexistro xa non existe en SOCIOS:"},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.idioma);
    prueba::AppTemporal t({.idioma = caso.idioma});
    prueba::Cuadros cuadros;
    Aplicacion &app = t.app();
    ui::atender([&] {
      db::Tabla &libros = app.tablas().LIBROS;
      libros.setIndex("Registro");
      libros.Seek("=", -1);
      libros.Edit();
    });
    // What the cursor says when another program deleted its row between the
    // read and the write.
    ui::atender([] {
      throw db::Error(db::RegistroDesaparecido, "El registro ya no existe en SOCIOS", {"SOCIOS"});
    });
    ASSERT_EQ(cuadros.vistos.size(), 2);
    const QString cabecera = app.TextoMensaje(AplicacionQt::kMensajeError) + '\n';
    EXPECT_EQ(cuadros.vistos[0].texto, cabecera + QString::fromUtf8(caso.sinRegistro));
    EXPECT_TRUE(cuadros.vistos[1].texto.startsWith(cabecera + QString::fromUtf8(caso.desaparecido)))
        << cuadros.vistos[1].texto.toStdString();
  }
}
