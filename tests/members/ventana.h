#pragma once
// The member windows inside the whole program: a session without sample data,
// today 10/3/2024, the card template chosen, a few members added by number, a
// stand-in member finder (search box Text1, list Flex) and the beeps counted.
#include "main/sesion_prueba.h"
#include "members/modisoci.h"
#include "platform/db/consulta.h"
#include "platform/ui/pitido.h"
#include "support/informes_grabados.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace prueba {

inline OpcionesSesion sinDemo(QStringList impresoras = {QStringLiteral("Impresora")}) {
  OpcionesSesion o;
  o.app.demo = false;
  o.impresoras = impresoras;
  return o;
}

struct VentanaSocios : ::testing::Test {
  Sesion s{sinDemo()};
  InformesGrabados grabados;
  int pitidos = 0;

  VentanaSocios() {
    ui::fijarPitido([this] { ++pitidos; });
    s.t.copiarDelPrograma(QStringLiteral("CntSocio.rpt"));
    app().ajustes.InformeCarnets = QStringLiteral("CntSocio.rpt");
  }
  ~VentanaSocios() override {
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::fijarPitido({});
  }
  Aplicacion &app() { return s.app(); }
  db::Conexion &c() { return app().conexion(); }
  int cuenta(const QString &sql, const QVariantList &p = {}) { return c().escalar(sql, p).toInt(); }

  void socio(qint64 n, const QString &nomb, const QString &apel) {
    c().Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL, DIRE, CODI, TELE, OBSE, EMAIL, ALTA, BAJA, "
                "NCTO, VARO, USARE) VALUES (?, ?, ?, 'Calle Mayor 1', '28001', '600', '', '', "
                "'2020-01-01', '2025-01-01', '2010-02-03', 'N', 0)",
                {n, nomb, apel});
  }
  // The member finder, open, as ModificarSocio leaves it.
  QWidget *buscador() {
    app().estado.Proposito = Proposito::ModificarSocio;
    return app().ventanas().mostrar(QStringLiteral("BSocios"));
  }
  // The editor adding, or changing member nuso (the finder open).
  modisoci *abrir(Edicion modo, qint64 nuso = 0) {
    Estado &e = app().estado;
    e.ModoIntro = modo;
    if (nuso > 0) {
      db::Tabla &t = app().tablas().SOCIOS;
      t.setIndex(QStringLiteral("SociNuso"));
      t.Seek(QStringLiteral("="), nuso);
    }
    auto *w = app().ventanas().ventana<modisoci>(QStringLiteral("modisoci"));
    if (w) {
      w->show();
      QTest::qWait(10);
    }
    return w;
  }
  QStringList textos() const { return s.textosVistos(); }
};

inline bool visible(QWidget *w) {
  return w->isVisibleTo(w->window());
}

} // namespace prueba
