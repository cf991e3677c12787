#include "app/PrimeraInstalacion.h"
#include "app/aplicacion.h"
#include "app/textos_inicio.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window alone, shown without its modal loop, in a new installation's
// language.
struct Ventana {
  prueba::CarpetaTemporal carpeta;
  prueba::Cuadros cuadros;
  Aplicacion app{carpeta.ruta()};
  std::unique_ptr<PrimeraInstalacion> w;
  explicit Ventana(int idioma = 1) {
    app.fijarMensajes(Mensajes::integrada());
    app.ajustes = Ajustes::porDefecto(idioma);
    w = std::make_unique<PrimeraInstalacion>(app);
    w->show();
  }
  QString parte(int i) const { return app.TextoParte(inicio::kMensaje, i); }
};

} // namespace

// An empty password got the mismatch text, and nothing told the repetition
// from the first box: each empty box and each mismatch now says which.
TEST(PrimeraInstalacion, CadaCajaVaciaYCadaDiferenciaConSuMensaje) {
  struct Caso {
    const char *centro, *contrasena, *repeticion, *clave, *repeticionClave;
    inicio::Texto texto;
    const char *foco;
    bool vaciado; // the pair is emptied
  } casos[] = {
      {"", "a", "a", "K", "K", inicio::CentroVacio, "TCentro", false},
      {"   ", "a", "a", "K", "K", inicio::CentroVacio, "TCentro", false},
      {"IES", "", "a", "K", "K", inicio::ContrasenaVacia, "TContrasena", false},
      {"IES", "a", "", "K", "K", inicio::RepeticionContrasenaVacia, "TContrasena2", false},
      {"IES", "a", "b", "K", "K", inicio::ContrasenasDistintas, "TContrasena", true},
      {"IES", "a", "a", "", "K", inicio::ClaveVacia, "TClave", false},
      {"IES", "a", "a", "   ", "K", inicio::ClaveVacia, "TClave", false},
      {"IES", "a", "a", "K", "", inicio::RepeticionClaveVacia, "TClave2", false},
      {"IES", "a", "a", "K", "J", inicio::ClavesDistintas, "TClave", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.foco);
    SCOPED_TRACE(int(c.texto));
    Ventana v;
    v.w->TCentro->setText(c.centro);
    v.w->TContrasena->setText(c.contrasena);
    v.w->TContrasena2->setText(c.repeticion);
    v.w->TClave->setText(c.clave);
    v.w->TClave2->setText(c.repeticionClave);
    v.w->BtnAceptar->click();
    EXPECT_TRUE(v.w->isVisible());
    EXPECT_NE(v.w->result(), QDialog::Accepted);
    ASSERT_EQ(v.cuadros.vistos.size(), 1);
    EXPECT_EQ(v.cuadros.vistos[0].texto, v.parte(c.texto));
    EXPECT_EQ(v.cuadros.vistos[0].titulo, v.parte(inicio::Titulo));
    QLineEdit *foco = v.w->findChild<QLineEdit *>(c.foco);
    EXPECT_EQ(v.w->focusWidget(), foco);
    if (c.vaciado) {
      EXPECT_TRUE(foco->text().isEmpty());
      EXPECT_TRUE((foco == v.w->TClave ? v.w->TClave2 : v.w->TContrasena2)->text().isEmpty());
    }
  }
}

TEST(PrimeraInstalacion, LoTecleadoEsLoQueSeInstala) {
  Ventana v;
  prueba::teclear(v.w->TCentro, QString::fromUtf8("  IES Ñandú "));
  prueba::teclear(v.w->TContrasena, "Secreta 1");
  prueba::teclear(v.w->TContrasena2, "Secreta 1");
  // The access-key prompt writes capitals and stops at 10 characters; so do
  // these boxes, so a 13-character key is kept as the prompt will read it.
  prueba::teclear(v.w->TClave, "abcdefghijklm");
  // Pasted, the key takes the same capitals.
  v.w->TClave2->insert("abcdefghijklm");
  EXPECT_EQ(v.w->TClave2->text(), "ABCDEFGHIJ");
  EXPECT_EQ(v.w->TClave->text(), "ABCDEFGHIJ");
  for (QLineEdit *e : {v.w->TContrasena, v.w->TContrasena2, v.w->TClave, v.w->TClave2})
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  QTest::keyClick(v.w->TClave2, Qt::Key_Return); // Enter is Aceptar
  EXPECT_EQ(v.w->result(), QDialog::Accepted);
  EXPECT_TRUE(v.cuadros.vistos.isEmpty()) << v.cuadros.ultimoTexto().toStdString();
  const DatosInstalacion d = instalar::datos(v.w->formulario());
  EXPECT_EQ(d.NombreCentro, QString::fromUtf8("IES Ñandú"));
  EXPECT_EQ(d.claveAdministrador, "Secreta 1");
  EXPECT_EQ(d.claveAcceso, "ABCDEFGHIJ");

  Ventana esc;
  QTest::keyClick(esc.w->TCentro, Qt::Key_Escape);
  EXPECT_EQ(esc.w->result(), QDialog::Rejected);
  EXPECT_TRUE(esc.cuadros.vistos.isEmpty());
}

// IES "Ramón y Cajal" was stored as IES 'Ramón y Cajal' without a word:
// datos.rpt cannot hold a double quote, so the box refuses it as it is typed
// or pasted and says so, as the settings window does.
TEST(PrimeraInstalacion, LasComillasDoblesDelCentroSeRehusanDondeSeEscriben) {
  struct Caso {
    bool pegado;
    const char *texto, *queda;
  } casos[] = {
      {false, "IES \"Ramón y Cajal\"", "IES Ramón y Cajal"},
      {true, "IES \"Ramón y Cajal\"", ""},
      {false, "IES 'Ramón y Cajal'", "IES 'Ramón y Cajal'"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    Ventana v;
    v.w->TCentro->setFocus();
    if (c.pegado)
      v.w->TCentro->insert(QString::fromUtf8(c.texto));
    else
      prueba::teclear(v.w->TCentro, QString::fromUtf8(c.texto));
    QCoreApplication::processEvents();
    EXPECT_EQ(v.w->TCentro->text(), QString::fromUtf8(c.queda));
    const bool rechazado = QString::fromUtf8(c.texto).contains('"');
    EXPECT_EQ(v.cuadros.vistos.isEmpty(), !rechazado);
    for (const ui::Cuadro &visto : v.cuadros.vistos)
      EXPECT_EQ(visto.texto, v.app.TextoParte(703, 0).arg("\""));
  }
}

// Qt's own OK/Cancel were in English; every caption is the table's, in the
// new installation's language, and none is cut. The pictures are for a
// person to look at.
TEST(PrimeraInstalacion, RotulosEnCadaIdiomaYCapturas) {
  const QString capturas = QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas");
  QDir().mkpath(capturas);
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    Ventana v(idioma);
    EXPECT_EQ(v.w->objectName(), "PrimeraInstalacion");
    EXPECT_EQ(v.w->windowTitle(), v.parte(inicio::Titulo));
    EXPECT_EQ(v.w->BtnAceptar->text(), v.app.TextoMensaje(18));
    EXPECT_EQ(v.w->BtnCancelar->text(), v.app.TextoMensaje(172));
    EXPECT_TRUE(v.w->findChildren<QDialogButtonBox *>().isEmpty());
    EXPECT_EQ(v.w->LblCentro->text(), v.app.TextoMensaje(139));
    EXPECT_EQ(v.w->LblContrasena->text(), v.app.TextoMensaje(24));
    EXPECT_EQ(v.w->LblContrasena2->text(), v.app.TextoMensaje(884));
    EXPECT_EQ(v.w->LblClave->text(), v.app.TextoMensaje(15));
    EXPECT_EQ(v.w->LblClave2->text(), v.parte(inicio::RepetirClaveAcceso));
    EXPECT_EQ(v.w->LblExplicacion->text(), v.parte(inicio::ExplicacionClave));
    for (QLabel *l : v.w->findChildren<QLabel *>()) {
      EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
      if (!l->wordWrap())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
      else
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString();
    }
    for (QPushButton *b : {v.w->BtnAceptar, v.w->BtnCancelar})
      EXPECT_GE(b->width(), b->sizeHint().width());
    v.w->grab().save(QStringLiteral("%1/PrimeraInstalacion_%2.png").arg(capturas).arg(idioma));
  }
}
