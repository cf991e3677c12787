// Lookup pairs and field-caption lists.
#include "shared/combos.h"
#include "support/app_temporal.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// A window with four combo boxes named Combo1(0) to Combo1(3), the names the fill functions look
// up. A call given index i fills Combo1(i) with names and, for the lookup pairs, Combo1(i+1) with
// the matching codes.
struct Ventana {
  QWidget w;
  QComboBox *c[4];
  Ventana() {
    w.setObjectName("BuscaLenta");
    for (int i = 0; i < 4; ++i) {
      c[i] = new QComboBox(&w);
      c[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    }
  }
  // Reads every item's text in order, so a test compares a whole list, order and duplicates
  // included.
  static QStringList items(QComboBox *c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
      out << c->itemText(i);
    return out;
  }
};

} // namespace

TEST(Combos, IdiomasPorNombreConSusCodigosALaPar) {
  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  a->conexion().Execute("DELETE FROM IDIOMAS");
  a->conexion().Execute("INSERT INTO IDIOMAS (NOMB, NUID) VALUES ('Inglés', 501), ('Alemán', 502)");
  Ventana v;
  LlenarIdiomas(a.app(), v.w, 2);
  // Names come out sorted: Alemán comes first although it was inserted second. The code box
  // follows the same order row for row, so 502 sits beside Alemán.
  EXPECT_EQ(Ventana::items(v.c[2]), (QStringList{"Alemán", "Inglés"}));
  EXPECT_EQ(Ventana::items(v.c[3]), (QStringList{"502", "501"}));
  // The first item ends up current in both boxes.
  EXPECT_EQ(v.c[2]->currentText(), "Alemán");
  EXPECT_EQ(v.c[3]->currentText(), "502");
  // Boxes outside the pair at index 2 are left alone.
  EXPECT_EQ(v.c[0]->count(), 0);
}

TEST(Combos, UnaFuenteVaciaDejaLosCombosComoEstaban) {
  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  a->conexion().Execute("DELETE FROM CALIFICACION");
  Ventana v;
  v.c[0]->addItem("antes");
  v.c[1]->addItem("1");
  // With no rows to add, the boxes keep what they had instead of being emptied.
  LlenarCalificaciones(a.app(), v.w, 0);
  EXPECT_EQ(Ventana::items(v.c[0]), QStringList{"antes"});
  EXPECT_EQ(Ventana::items(v.c[1]), QStringList{"1"});
}

TEST(Combos, CadaGeneroSoloSuGrupo) {
  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  db::Conexion &c = a->conexion();
  // TIPO picks the group: 3 goes to music, 2 to literature and 1 to cinema. The TIPO 4 row lands
  // in none of them.
  c.Execute("DELETE FROM GENECINE");
  c.Execute(
      "INSERT INTO GENECINE (TIPO, NUGE, NOMB) VALUES (1, 501, 'Western'), (2, 502, 'Novela'), "
      "(3, 503, 'Jazz'), (3, 504, 'Blues'), (4, 505, 'Mensual')");
  Ventana v;
  LlenarGenerosMusicales(a.app(), v.w, 0);
  // Only the two TIPO 3 rows, sorted by name, with their codes in the same order.
  EXPECT_EQ(Ventana::items(v.c[0]), (QStringList{"Blues", "Jazz"}));
  EXPECT_EQ(Ventana::items(v.c[1]), (QStringList{"504", "503"}));
  LlenarGenerosLiterarios(a.app(), v.w, 0);
  // A source with rows replaces what the box held, so the music genres at index 0 are gone.
  EXPECT_EQ(Ventana::items(v.c[0]), QStringList{"Novela"});
  LlenarGenerosCine(a.app(), v.w, 2);
  EXPECT_EQ(Ventana::items(v.c[2]), QStringList{"Western"});
  EXPECT_EQ(Ventana::items(v.c[3]), QStringList{"501"});
  // Index 3 needs a code box named Combo1(4), which the window lacks, so the call throws.
  EXPECT_THROW(LlenarIdiomas(a.app(), v.w, 3), std::logic_error) << "no hay Combo1(4)";
}

TEST(Combos, ListasDeCamposEnElIdiomaDeLaInterfaz) {
  prueba::AppTemporal a({2, QDate(2024, 3, 10), false});
  QComboBox c;
  LlenarCamposBusqueda(a.app(), c);
  // ASSERT, so the item reads below never run past a shorter list.
  ASSERT_EQ(c.count(), 16);
  EXPECT_EQ(c.currentText(), "Autor");
  EXPECT_EQ(c.itemText(1), "Títol");
  // Some captions come from the message table rather than fixed text.
  EXPECT_EQ(c.itemText(13), a->TextoMensaje(608));
  EXPECT_EQ(c.itemText(15), "Data d'alta");
  QComboBox d;
  LlenarCamposBusquedaIdioma(a.app(), d);
  ASSERT_EQ(d.count(), 15);
  EXPECT_EQ(d.itemText(13), a->TextoMensaje(98));
  EXPECT_EQ(d.itemText(14), "Idioma");
  LlenarCamposBusquedaIdioma(a.app(), d);
  // This list is appended to without clearing, so a second fill takes 15 items to 30.
  EXPECT_EQ(d.count(), 30) << "no se vacía antes";
}

// A window finds its combo boxes by name where its layout put them; the
// hidden ones wait for the choice that shows them, the others show with their
// window.
TEST(Combos, UnaListaNuevaLlevaSuNombreSuCajaYSuAparicion) {
  QWidget ventana;
  ventana.resize(400, 200);
  // Each case pairs a requested appearance with what isVisible must report once the window is
  // shown.
  const struct {
    const char *nombre;
    QRect caja;
    Aparicion aparicion;
    bool visible;
  } casos[] = {
      {"Combo1(0)", QRect(8, 12, 280, 24), Aparicion::Oculta, false},
      {"Combo4", QRect(300, 40, 90, 22), Aparicion::Visible, true},
  };
  for (const auto &c : casos)
    nuevaLista(&ventana, c.nombre, c.caja, c.aparicion);
  // Qt reports every child as not visible until its window is shown. Showing first lets the
  // Visible case pass and gives the Oculta case its meaning.
  ventana.show();
  for (const auto &c : casos) {
    auto *lista = ventana.findChild<QComboBox *>(c.nombre);
    ASSERT_NE(lista, nullptr) << c.nombre;
    EXPECT_EQ(lista->parentWidget(), &ventana) << c.nombre;
    EXPECT_EQ(lista->geometry(), c.caja) << c.nombre;
    EXPECT_EQ(lista->isVisible(), c.visible) << c.nombre;
  }
}
