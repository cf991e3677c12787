/*
 * Checks the built-in message table's start-up message in languages 1 to 3. It must split on '|'
 * into exactly inicio::kNumTextos parts, none of them blank, and part Idioma4 must carry a %1
 * placeholder.
 */
#include "app/mensajes.h"
#include "app/textos_inicio.h"

#include <gtest/gtest.h>

// A part missing in one language would show an empty box or the wrong text.
TEST(TextosInicio, CadaParteEnLasTresLenguas) {
  const Mensajes m = Mensajes::integrada();
  for (int idioma : {1, 2, 3}) {
    EXPECT_EQ(m.texto(idioma, inicio::kMensaje).split('|').size(), inicio::kNumTextos) << idioma;
    for (int i = 0; i < inicio::kNumTextos; ++i)
      EXPECT_FALSE(m.parte(idioma, inicio::kMensaje, i).trimmed().isEmpty()) << idioma << " " << i;
    EXPECT_TRUE(m.parte(idioma, inicio::kMensaje, inicio::Idioma4).contains("%1")) << idioma;
  }
  EXPECT_EQ(m.parte(1, inicio::kMensaje, inicio::Titulo),
            QString::fromUtf8("Instalación de Norvi32"));
  EXPECT_EQ(m.parte(2, inicio::kMensaje, inicio::ClaveVacia),
            QString::fromUtf8("Escrigui la clau d'accés."));
  // Index kNumTextos is one past the last part, so parte must give empty text for it.
  EXPECT_TRUE(m.parte(1, inicio::kMensaje, inicio::kNumTextos).isEmpty());
}
