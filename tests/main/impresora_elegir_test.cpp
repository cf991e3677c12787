// The printer setup of the tools menu, as the user sees it: Qt's print dialog
// in its setup form, in the interface language, whose confirm button says
// that it accepts the choice rather than that it prints.
#include "main/sesion_prueba.h"
#include "support/modal_prueba.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ElegirImpresora, ElBotonDeConfirmarDeciaImprimirYSoloElige) {
  struct Caso {
    int idioma;
    const char *captura;
    QString aceptar, cancelar;
  } casos[] = {
      {1, "ElegirImpresora_es", "Aceptar", "Cancelar"},
      {2, "ElegirImpresora_ca", "Acceptar", "Cancel·la"},
      {3, "ElegirImpresora_gl", "Aceptar", "Cancelar"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.captura);
    prueba::OpcionesSesion o;
    o.app.idioma = c.idioma;
    prueba::Sesion s(o);
    ui::fijarContestador({}); // the real dialog, not an answer
    QString titulo, aceptar, cancelar;
    prueba::conModal([&] { s.p->boton("Impresora")->trigger(); },
                     [&](QWidget *w) {
                       auto *d = qobject_cast<QPrintDialog *>(w);
                       ASSERT_NE(d, nullptr);
                       titulo = d->windowTitle();
                       auto *b = d->findChild<QDialogButtonBox *>();
                       ASSERT_NE(b, nullptr);
                       aceptar = prueba::leido(b->button(QDialogButtonBox::Ok));
                       cancelar = prueba::leido(b->button(QDialogButtonBox::Cancel));
                       prueba::capturar(d, QString::fromUtf8(c.captura));
                       d->reject();
                     });
    EXPECT_EQ(titulo, s.app().TextoMensaje(983).remove('&'));
    EXPECT_EQ(aceptar, c.aceptar);
    EXPECT_EQ(cancelar, c.cancelar);
  }
}
