/*
 * Tests how a report template is chosen for three classes: carnets, tejuelos and codes. Each class
 * accepts only file names with its own prefix (Cnt, Tj, Brc) and the .rpt extension, in any case.
 * nombreValido strips the folder and returns the bare name, or empty when the name does not fit
 * the class. elegir opens a file chooser, stores the chosen name in the settings and rewrites
 * Imprimir.rpt. prueba::Cuadros records each box shown and answers with what was typed. elegida
 * checks a stored name and warns about a bad one, and the last test opens the real file dialog
 * through prueba::conModal.
 */
#include "shared/plantillas.h"

#include "app/aplicacion.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/modal_prueba.h"

#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <gtest/gtest.h>

using plantillas::Clase;

namespace {
// Reads the Imprimir.rpt that elegir writes in the app folder. If the file cannot be opened,
// readAll gives nothing and the result is empty; line ends are trimmed away.
QString leerImprimir(const QString &carpeta) {
  QFile f(QDir(carpeta).filePath(QStringLiteral("Imprimir.rpt")));
  f.open(QIODevice::ReadOnly);
  return QString::fromLatin1(f.readAll()).trimmed();
}
} // namespace

TEST(ElegirPlantilla, SoloElNombreDeArchivoYSoloDeSuClase) {
  struct Caso {
    const char *ruta;
    Clase clase;
    const char *nombre;
  } casos[] = {
      {"/home/bib/CntSocio.rpt", Clase::Carnets, "CntSocio.rpt"},
      {"C:\\Norvi32\\TjLomo.rpt", Clase::Tejuelos, "TjLomo.rpt"},
      {"cntgrande.RPT", Clase::Carnets, "cntgrande.RPT"},
      {"BrcA4.rpt", Clase::Codigos, "BrcA4.rpt"},
      {"/x/datos.rpt", Clase::Carnets, ""},
      {"Socios.rpt", Clase::Carnets, ""},
      {"TjLomo.rpt", Clase::Codigos, ""},
      {"CntSocio.rpt.bak", Clase::Carnets, ""},
      {"", Clase::Tejuelos, ""},
  };
  // Both kinds of separator are stripped ("C:\\Norvi32\\TjLomo.rpt" gives "TjLomo.rpt"), and case
  // is ignored for prefix and extension. A wrong prefix, an extra .bak or an empty path yields
  // empty.
  for (const Caso &c : casos)
    EXPECT_EQ(plantillas::nombreValido(QString::fromUtf8(c.ruta), c.clase), c.nombre) << c.ruta;
}

TEST(ElegirPlantilla, UnaPlantillaDeOtraCarpetaGuardaSuNombreYReescribeImprimir) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  t->ajustes.InformeTejuelos = "TjViejo.rpt";
  cuadros.teclear(QStringLiteral("/otra/carpeta/CntNuevo.rpt"));
  // Only the bare name is kept, even though the file was picked in another folder.
  EXPECT_EQ(plantillas::elegir(t.app(), Clase::Carnets, nullptr), "CntNuevo.rpt");
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].pideArchivo);
  EXPECT_EQ(cuadros.vistos[0].filtro, t->TextoMensaje(3));
  // The chooser was titled "Norvi32": it says which template it asks for.
  EXPECT_EQ(cuadros.vistos[0].titulo, t->TextoParte(730, 1));
  // The chooser opens in the app's own folder.
  EXPECT_EQ(cuadros.vistos[0].carpeta, t.carpeta());
  EXPECT_EQ(t->ajustes.InformeCarnets, "CntNuevo.rpt");
  // Imprimir.rpt lists tejuelos, carnets and codes in that order, each quoted. The old TjViejo.rpt
  // stays, and the new carnet name fills the second slot.
  EXPECT_EQ(leerImprimir(t.carpeta()), "\"TjViejo.rpt\",\"CntNuevo.rpt\",\"\"");
  // The caption rebuilds the full path from the app folder plus the stored name, with native
  // separators.
  EXPECT_EQ(plantillas::rotulo(t.app(), Clase::Carnets),
            QDir::toNativeSeparators(t.carpeta() + "/CntNuevo.rpt"));
}

TEST(ElegirPlantilla, CancelarNoCambiaNadaPeroReescribeImprimir) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  // Removing the file first shows that cancelling still writes it anew, with three empty names.
  QFile::remove(QDir(t.carpeta()).filePath("Imprimir.rpt"));
  EXPECT_EQ(plantillas::elegir(t.app(), Clase::Tejuelos, nullptr), "");
  // Each class has its own filter message: 3 for carnets, 5 for tejuelos, 2 for codes.
  EXPECT_EQ(cuadros.vistos[0].filtro, t->TextoMensaje(5));
  EXPECT_EQ(leerImprimir(t.carpeta()), "\"\",\"\",\"\"");
}

TEST(ElegirPlantilla, UnArchivoDeOtraClaseAvisaYNoSeElige) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  t->ajustes.InformeCodigos = "BrcBueno.rpt";
  cuadros.teclear(QStringLiteral("/x/datos.rpt"));
  // A name with the wrong prefix is refused after the chooser closes. The stored BrcBueno.rpt is
  // kept and returned.
  EXPECT_EQ(plantillas::elegir(t.app(), Clase::Codigos, nullptr), "BrcBueno.rpt");
  ASSERT_EQ(cuadros.vistos.size(), 2);
  EXPECT_EQ(cuadros.vistos[0].filtro, t->TextoMensaje(2));
  // The warning names the refused file and the pattern the class expects.
  EXPECT_EQ(cuadros.vistos[1].texto, t->TextoMensaje(772).arg("datos.rpt", "Brc*.rpt"));
  EXPECT_EQ(t->ajustes.InformeCodigos, "BrcBueno.rpt");
}

TEST(ElegirPlantilla, UnNombreMaloEnImprimirCuentaComoNingunoYSeDice) {
  struct Caso {
    const char *nombre, *elegida;
    bool aviso;
  } casos[] = {
      {"", "", false},
      {"CntSocio.rpt", "CntSocio.rpt", false},
      {"Socios.rpt", "", true},
      {"../CntSocio.rpt", "", true},
      {"/etc/CntSocio.rpt", "", true},
  };
  // A fresh app and recorder for each case, so each case starts with its own settings and no boxes
  // seen. A name with a folder part, relative or absolute, counts as no template and is warned
  // about. An empty name is no template and gets no warning.
  for (const Caso &c : casos) {
    prueba::AppTemporal t;
    prueba::Cuadros cuadros;
    t->ajustes.InformeCarnets = QString::fromUtf8(c.nombre);
    EXPECT_EQ(plantillas::elegida(t.app(), Clase::Carnets, nullptr), c.elegida) << c.nombre;
    ASSERT_EQ(cuadros.vistos.size(), c.aviso ? 1 : 0) << c.nombre;
    if (c.aviso) {
      EXPECT_EQ(cuadros.vistos[0].texto,
                t->TextoMensaje(772).arg(QString::fromUtf8(c.nombre), "Cnt*.rpt"));
    }
  }
}

// What a delegate writes in a cell, read through its own option filling: the
// protected member named through a class that makes it public, and called on
// the delegate as it is (it is not one of these).
struct LeerOpciones : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};
constexpr auto kLlenarOpciones = &LeerOpciones::initStyleOption;

// The real file dialog, in each language: Qt's own buttons must not stay in
// English, and the filter reads the message table's caption.
TEST(ElegirPlantilla, ElDialogoDeArchivosHablaElIdiomaDelPrograma) {
  for (int idioma : {1, 2, 3}) {
    prueba::AppTemporal t({idioma});
    // An empty CntSocio.rpt gives the dialog's list a row whose date cell can be read.
    QFile f(QDir(t.carpeta()).filePath("CntSocio.rpt"));
    f.open(QIODevice::WriteOnly);
    f.close();
    QString elegido;
    // The first function runs the dialog; the second receives it while it is open.
    prueba::conModal(
        [&] { ui::pedirArchivo(nullptr, "Norvi32", t->TextoMensaje(3), t.carpeta(), elegido); },
        [&](QWidget *m) {
          prueba::capturar(m, QStringLiteral("archivo_plantilla_%1").arg(idioma));
          for (auto *b : m->findChildren<QAbstractButton *>()) {
            const QString texto = prueba::leido(b);
            EXPECT_NE(texto, "Open") << idioma;
            EXPECT_NE(texto, "Cancel") << idioma;
          }
          // The date column was written in the system's locale ("14 Dec 2026").
          auto *lista = m->findChild<QTreeView *>(QStringLiteral("treeView"));
          ASSERT_NE(lista, nullptr);
          auto *modelo = qobject_cast<QFileSystemModel *>(lista->model());
          ASSERT_NE(modelo, nullptr);
          const QModelIndex fila = modelo->index(f.fileName());
          ASSERT_TRUE(fila.isValid());
          QStyleOptionViewItem o;
          // Column 3 is the date column. It is read through the delegate's own option filling, so
          // the text is what the view would draw.
          auto *delegado = qobject_cast<QStyledItemDelegate *>(lista->itemDelegateForColumn(3));
          ASSERT_NE(delegado, nullptr);
          (delegado->*kLlenarOpciones)(&o, fila.siblingAtColumn(3));
          EXPECT_EQ(o.text, QLocale().toString(modelo->lastModified(fila), QLocale::ShortFormat));
          auto *tipos = m->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
          ASSERT_NE(tipos, nullptr);
          // The filter box shows the part of message 3 before its first '|', with the class
          // pattern appended.
          EXPECT_EQ(tipos->currentText(), t->TextoMensaje(3).section('|', 0, 0) + " (Cnt*.rpt)");
        });
    // The dialog is left without choosing a file, so the name stays empty.
    EXPECT_TRUE(elegido.isEmpty());
  }
}
