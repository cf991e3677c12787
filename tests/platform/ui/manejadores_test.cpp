// Slots and event handlers run through the program's edge: an exception they
// let out is caught there, below Qt's frames, and handed to the boundary. What
// reaches QApplication::notify instead (the last net) shows a box, so a test
// that sees the exception at the boundary and no box knows Qt's frames were
// never unwound.
#include "platform/ui/manejadores.h"
#include "support/cuadros_prueba.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Stands in for the application's boundary: keeps what reached it.
struct FronteraGrabada {
  QStringList textos;
  ui::Frontera antes;
  FronteraGrabada() {
    antes = ui::fijarFrontera([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception &x) {
        textos << QString::fromUtf8(x.what());
      } catch (...) {
        textos << QStringLiteral("?");
      }
    });
  }
  ~FronteraGrabada() { ui::fijarFrontera(antes); }
};

class Ventana : public QWidget {
public:
  QStringList hecho;
  void Guardar_Click() {
    hecho << "Guardar";
    throw std::runtime_error("al guardar");
  }

protected:
  void keyPressEvent(QKeyEvent *e) override {
    ui::atender([&] {
      hecho << QStringLiteral("tecla %1").arg(e->key());
      if (e->key() == Qt::Key_F5)
        throw std::runtime_error("al pulsar F5");
      QWidget::keyPressEvent(e);
    });
  }
  bool eventFilter(QObject *o, QEvent *e) override {
    return ui::atender(
        [&] {
          if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F6)
            throw std::runtime_error("en el filtro");
          return QWidget::eventFilter(o, e);
        },
        true);
  }
};

} // namespace

TEST(Manejadores, UnaExcepcionDeUnSlotOUnManejadorSeQuedaEnElBordeDelPrograma) {
  prueba::Cuadros cuadros;
  FronteraGrabada frontera;
  Ventana v;
  auto *boton = new QPushButton("Guardar", &v);
  auto *caja = new QSpinBox(&v);
  auto *otra = new QSpinBox(&v);
  otra->installEventFilter(&v);
  ui::conectar(boton, &QPushButton::clicked, &v, &Ventana::Guardar_Click);
  int valor = 0;
  ui::conectar(caja, &QSpinBox::valueChanged, &v, [&](int n) {
    valor = n;
    throw std::runtime_error("al cambiar");
  });
  v.show();

  struct Caso {
    const char *que;
    std::function<void()> hacer;
    const char *texto;
  } casos[] = {
      {"slot miembro", [&] { QTest::mouseClick(boton, Qt::LeftButton); }, "al guardar"},
      {"slot con argumento", [&] { caja->setValue(7); }, "al cambiar"},
      {"keyPressEvent", [&] { QTest::keyClick(&v, Qt::Key_F5); }, "al pulsar F5"},
      {"eventFilter", [&] { QTest::keyClick(otra, Qt::Key_F6); }, "en el filtro"},
      {"temporizador",
       [&] {
         QTimer::singleShot(0, &v, ui::protegido([] { throw std::runtime_error("a destiempo"); }));
         QTest::qWait(20);
       },
       "a destiempo"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    frontera.textos.clear();
    c.hacer();
    EXPECT_EQ(frontera.textos, QStringList{QString::fromUtf8(c.texto)});
    EXPECT_TRUE(cuadros.vistos.isEmpty())
        << "llegó a notify: " << cuadros.ultimoTexto().toStdString();
  }
  EXPECT_EQ(valor, 7);
  EXPECT_EQ(v.hecho, (QStringList{"Guardar", QStringLiteral("tecla %1").arg(Qt::Key_F5)}));

  // The widgets go on working: the next key reaches the base handler.
  QTest::keyClick(otra, Qt::Key_Up);
  EXPECT_EQ(otra->value(), 1);
}

TEST(Manejadores, ElSlotRecibeLosArgumentosQueToma) {
  FronteraGrabada frontera;
  QSpinBox caja;
  QObject receptor;
  QList<int> valores;
  QStringList textos;
  int sinArgumentos = 0;
  ui::conectar(&caja, &QSpinBox::valueChanged, &receptor, [&](int n) { valores << n; });
  ui::conectar(&caja, &QSpinBox::valueChanged, &receptor, [&] { ++sinArgumentos; });
  ui::conectar(&caja, &QSpinBox::textChanged, &receptor, [&](const QString &t) { textos << t; });
  caja.setValue(3);
  caja.setValue(5);
  EXPECT_EQ(valores, (QList<int>{3, 5}));
  EXPECT_EQ(textos, (QStringList{"3", "5"}));
  EXPECT_EQ(sinArgumentos, 2);
  EXPECT_TRUE(frontera.textos.isEmpty());

  // A connection ends with its receiver, as QObject::connect's does.
  {
    QObject breve;
    ui::conectar(&caja, &QSpinBox::valueChanged, &breve, [&] { valores << -1; });
  }
  caja.setValue(6);
  EXPECT_EQ(valores, (QList<int>{3, 5, 6}));
}

TEST(Manejadores, SinFronteraElErrorSeRegistraYNoSale) {
  ui::Frontera antes = ui::fijarFrontera({});
  bool despues = false;
  EXPECT_NO_THROW(ui::atender([] { throw 42; }));
  EXPECT_EQ(ui::atender([]() -> int { throw std::runtime_error("x"); }, -1), -1);
  EXPECT_EQ(ui::atender([] { return 3; }, -1), 3);
  despues = true;
  ui::fijarFrontera(antes);
  EXPECT_TRUE(despues);
}
