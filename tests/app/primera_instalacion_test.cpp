#include "app/PrimeraInstalacion.h"
#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/contrasenas.h"
#include "app/textos_inicio.h"
#include "platform/db/consulta.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"
#include "support/modal_prueba.h"
#include "support/primera_instalacion.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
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
    EXPECT_EQ(v.w->LblIdioma->text(), v.app.TextoMensaje(1120));
    EXPECT_EQ(v.w->LblIdioma->buddy(), v.w->CboIdioma);
    EXPECT_EQ(v.w->CboIdioma->currentData().toInt(), idioma);
    for (QLabel *l : v.w->findChildren<QLabel *>()) {
      EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
      if (!l->wordWrap()) {
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
      } else {
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString();
      }
    }
    for (QPushButton *b : {v.w->BtnAceptar, v.w->BtnCancelar})
      EXPECT_GE(b->width(), b->sizeHint().width());
    v.w->grab().save(QStringLiteral("%1/PrimeraInstalacion_%2.png").arg(capturas).arg(idioma));
  }
}

namespace {

// A first start as the program makes it, the system's language `sistema`;
// `enLaVentana` runs on the first-start window before its boxes are filled
// and Aceptar pressed. No test answerer: the boxes are Qt's own.
struct PrimerArranque {
  prueba::CarpetaTemporal carpeta;
  Aplicacion app{carpeta.ruta()};

  FinArranque arrancar(int sistema, const std::function<void(PrimeraInstalacion *)> &enLaVentana) {
    contrasena::usarCosteMinimo(true);
    prueba::alAbrirPrimeraInstalacion([enLaVentana](PrimeraInstalacion *w) {
      enLaVentana(w);
      w->TCentro->setText(QStringLiteral("Escola Prova"));
      for (QLineEdit *e : {w->TContrasena, w->TContrasena2})
        e->setText(QStringLiteral("admin"));
      for (QLineEdit *e : {w->TClave, w->TClave2})
        e->setText(QStringLiteral("LLAVE"));
      w->BtnAceptar->click();
    });
    app.fijarHoy([] { return QDate(2024, 3, 10); });
    Arranque a;
    a.idiomaNuevo = sistema;
    a.carpetaRecursos = QStringLiteral(NORVI_CARPETA_PROGRAMA);
    a.mostrarPrincipal = [](Aplicacion &) {};
    return Main(app, a);
  }
  QStringList nombres(const char *sql) {
    QStringList l;
    for (db::Consulta q = app.conexion().consulta(QString::fromLatin1(sql)); !q.Eof(); q.MoveNext())
      l << q.campo(0).toString();
    return l;
  }
};

void elegir(PrimeraInstalacion *w, int idioma) {
  w->CboIdioma->setCurrentIndex(w->CboIdioma->findData(idioma));
}

} // namespace

// On a Spanish or C system a Catalan or Galician school kept Spanish genres,
// formats, languages, ratings and courses for good: the window had no
// language, and changing it later in the settings changes only the menus.
// The language chosen in the window is that of the interface and of the
// lookup tables and courses, in one step.
TEST(PrimeraInstalacion, ElIdiomaElegidoEsElDeLasTablasYLosCursos) {
  const struct Caso {
    int sistema, elegido;
    const char *genero, *formato, *idioma, *publico, *bachillerato, *profesorado, *prestamo,
        *bibliotecario;
  } casos[] = {
      {1, 1, "Aventuras", "Archivo digital", "Alemán", "Adultos", "1º Bachillerato", "Profesorado",
       "1º ESO A", "Nombre de usuario"},
      {1, 2, "Aventures", "Fitxer digital", "Alemany", "Adults", "1r Batxillerat", "Professorat",
       "1r ESO A", "Nom d'usuari"},
      {1, 3, "Aventuras", "Ficheiro dixital", "Alemán", "Adultos", "1º Bacharelato", "Profesorado",
       "1º ESO A", "Nome de usuario"},
      // A Catalan system, a Spanish school.
      {2, 1, "Aventuras", "Archivo digital", "Alemán", "Adultos", "1º Bachillerato", "Profesorado",
       "1º ESO A", "Nombre de usuario"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.elegido);
    PrimerArranque p;
    QString ofrecido, titulo;
    ASSERT_EQ(p.arrancar(c.sistema,
                         [&](PrimeraInstalacion *w) {
                           ofrecido = w->CboIdioma->currentText();
                           elegir(w, c.elegido);
                           titulo = w->windowTitle();
                         }),
              FinArranque::Seguir);
    const Mensajes &m = Mensajes::integrada();
    // Each language by its own name; the system's first.
    EXPECT_EQ(ofrecido, m.texto(c.sistema, 141 + c.sistema));
    EXPECT_EQ(titulo, m.parte(c.elegido, inicio::kMensaje, inicio::Titulo));
    EXPECT_EQ(p.app.ajustes.IdiomaInterfaz, c.elegido);
    Ajustes leidos;
    archivos::leerDatos(p.carpeta.archivo("datos.rpt"), leidos);
    EXPECT_EQ(leidos.IdiomaInterfaz, c.elegido);
    // A Catalan or Galician school's librarian was "Nombre de usuario".
    EXPECT_EQ(leidos.NombreBibliotecario, QString::fromUtf8(c.bibliotecario));

    EXPECT_TRUE(p.nombres("SELECT NOMB FROM GENECINE WHERE TIPO = 2")
                    .contains(QString::fromUtf8(c.genero)));
    EXPECT_TRUE(p.nombres("SELECT NOMB FROM FORMATOS").contains(QString::fromUtf8(c.formato)));
    EXPECT_TRUE(p.nombres("SELECT NOMB FROM IDIOMAS").contains(QString::fromUtf8(c.idioma)));
    EXPECT_TRUE(p.nombres("SELECT NOMB FROM CALIFICACION").contains(QString::fromUtf8(c.publico)));
    const QStringList cursos = p.nombres("SELECT OCUP FROM CURSOS");
    EXPECT_TRUE(cursos.contains(QString::fromUtf8(c.bachillerato)))
        << cursos.join(", ").toStdString();
    EXPECT_TRUE(cursos.contains(QString::fromUtf8(c.profesorado)));
    EXPECT_TRUE(p.nombres("SELECT CURS FROM ALUMNOS").contains(QString::fromUtf8(c.prestamo)));
  }
}

// The window's boxes had Qt's English "OK": Qt's texts were loaded only after
// the installation. They speak the window's language, also after a change.
TEST(PrimeraInstalacion, LosCuadrosDeLaVentanaHablanSuIdioma) {
  const struct {
    int sistema, elegido;
    const char *aceptar;
  } casos[] = {{1, 1, "Aceptar"}, {2, 2, "D'acord"}, {3, 3, "Aceptar"},
               {1, 2, "D'acord"}, {2, 3, "Aceptar"}, {2, 1, "Aceptar"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.elegido);
    PrimerArranque p;
    QString aceptar, texto;
    ASSERT_EQ(p.arrancar(c.sistema,
                         [&](PrimeraInstalacion *w) {
                           elegir(w, c.elegido);
                           prueba::conModal([w] { w->BtnAceptar->click(); },
                                            [&](QWidget *m) {
                                              auto *box = qobject_cast<QMessageBox *>(m);
                                              ASSERT_NE(box, nullptr);
                                              aceptar = prueba::leido(box->button(QMessageBox::Ok));
                                              texto = box->text();
                                              box->accept();
                                            });
                         }),
              FinArranque::Seguir);
    EXPECT_EQ(aceptar, QString::fromUtf8(c.aceptar));
    EXPECT_EQ(texto, Mensajes::integrada().parte(c.elegido, inicio::kMensaje, inicio::CentroVacio));
  }
}
