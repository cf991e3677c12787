#pragma once
// The search window and the record card in a signed-in session, reached
// through the main window's menu and the program's registration, with
// stand-ins for the consultation list (driven row by row) and for the member
// finder (to see how the card opens it); the lend window is the program's.
#include "main/sesion_prueba.h"
#include "search/BuscaLenta.h"
#include "search/VerFicha.h"
#include "search/lista_resultados.h"
#include "support/informes_grabados.h"
#include "support/rejilla_prueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace prueba {

// The consultation list: its grid and its public row click.
class ConsultasPrueba : public QWidget, public busqueda::ListaResultados {
  Q_OBJECT
public:
  explicit ConsultasPrueba(Aplicacion &app) : app_(app) {
    setAttribute(Qt::WA_DeleteOnClose);
    Flex = new QTableWidget(0, 5, this);
    Flex->setObjectName("Flex");
    app_.estado.OrigenFicha = OrigenFicha::Consultas;
  }
  QTableWidget *Flex;

  // Lists the documents as a search of its own would, under a tab caption.
  void listar(const QList<qint64> &registros, const QString &pestana) {
    Flex->setRowCount(0);
    for (qint64 n : registros) {
      const int f = Flex->rowCount();
      Flex->insertRow(f);
      Flex->setItem(f, 0, new QTableWidgetItem(""));
      Flex->setItem(f, 4, new QTableWidgetItem(QString::number(n)));
    }
    app_.estado.TituloFicha = pestana;
    app_.estado.FilasResultado = int(registros.size());
  }

  QTableWidget *rejillaResultados() const override { return Flex; }

public slots:
  void Flex_Click() override {
    app_.estado.DocumentoActual = Flex->item(Flex->currentRow(), 4)->text().toLongLong();
    if (app_.estado.Proposito == Proposito::HistorialDocumento ||
        app_.ventanas().abierta("VerFicha"))
      return;
    if (QWidget *w = app_.ventanas().ventana("VerFicha"))
      w->show();
  }

private:
  Aplicacion &app_;
};

// What the member finder found when it was opened.
struct Busqueda {
  ::Proposito Proposito;
  ::TipoOperacion TipoOperacion;
  qint64 DocumentoActual = 0;
};

inline OpcionesSesion opcionesBusqueda(int idioma = 1) {
  OpcionesSesion o;
  o.app.idioma = idioma;
  o.app.demo = false;
  return o;
}

struct Catalogo {
  Sesion s;
  QList<Busqueda> buscadores; // each opening of the member finder
  InformesGrabados informes;

  explicit Catalogo(OpcionesSesion o = opcionesBusqueda()) : s(o) {
    auto &c = s.app().conexion();
    documento(10, "Cien años de soledad", "García Márquez, Gabriel", 0, "82-31");
    documento(11, "Cien poemas", "Neruda, Pablo", 0, "82-1");
    documento(12, "Cien películas", "Varios", 10, "791");
    documento(13, "El sol", "Luna, Ana", 20, "78");
    c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (10, 'Macondo y los Buendía')");
    c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (7, 'Ana', 'Ruiz Puig')");
    c.Execute("INSERT INTO CURSOS (OCUP, SIN) VALUES ('1 ESO', 'N')");
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) "
              "VALUES (7, 11, '2024-03-01', '2024-03-15', '1 ESO A M')");
    s.app().ajustes.DiasPrestamo = 15;
    s.app().ajustes.EsColegio = "N";
    s.t.copiarDelPrograma("lRefer.rpt");
    s.t.copiarDelPrograma("resumen.rpt");
    auto &r = s.app().ventanas();
    r.registrar("Consultas", [this] { return new ConsultasPrueba(s.app()); });
    r.registrar("BSocios", [this] {
      const Estado &e = s.app().estado;
      buscadores << Busqueda{e.Proposito, e.TipoOperacion, e.DocumentoActual};
      auto *w = new QWidget;
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
  }
  ~Catalogo() {
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Aplicacion &app() { return s.app(); }

  void documento(qint64 nuli, const QString &titulo, const QString &autor, int tipo,
                 const QString &nuco) {
    s.app().conexion().Execute(
        "INSERT INTO LIBROS (NULI, TITU, AUTO, TIPO, NUCO) VALUES (?, ?, ?, ?, ?)",
        {nuli, titulo, autor, tipo, nuco});
  }

  template <typename T> T *abierta(const char *nombre) {
    return qobject_cast<T *>(s.app().ventanas().abierta(nombre));
  }
  BuscaLenta *busqueda() { return abierta<BuscaLenta>("BuscaLenta"); }
  VerFicha *ficha() { return abierta<VerFicha>("VerFicha"); }

  // mGestión item 1, as the user opens the search.
  BuscaLenta *abrir() {
    s.p->item("mGestión", 1)->trigger();
    return busqueda();
  }
  // The search of a title, from the opened window.
  BuscaLenta *buscarTitulo(const QString &valor) {
    BuscaLenta *b = busqueda() ? busqueda() : abrir();
    b->Combo3->setCurrentIndex(0);
    b->Text1->setText(valor);
    b->BtnAceptar->click();
    return b;
  }
  // A click on list row r (1 for the first result).
  void clicFila(int r) {
    QTableWidget *f = busqueda()->Flex;
    const QRect celda = f->visualItemRect(f->item(r - 1, 2));
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, celda.center());
  }
  // The grid's rows, as "P|type|title|author|number".
  static QStringList filas(const QTableWidget *f) { return prueba::filasRejilla(f); }
};

} // namespace prueba
