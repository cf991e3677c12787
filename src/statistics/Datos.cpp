/*
 * A fixed-size window for choosing a period. Selecting a month (pasoMes) or a year (pasoAno) moves
 * through the steps and hides the report buttons. BtnAceptar_Click rebuilds the loan statistics
 * through estadistica::rehacer, or prints the birthdays list, and keeps the totals and period end
 * that informe hands to the reports. trabajando_ marks a running rebuild, during which steps, a
 * second Aceptar and closing are held off. A close asked meanwhile is carried out when the rebuild
 * ends.
 */
#include "statistics/Datos.h"
#include "app/frontera.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/db/error.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/controles.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "statistics/informes_estadistica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kPrimerAno = 1984, kUltimoAno = 2030;
} // namespace

Datos::Datos(Aplicacion &app)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      app_(app), modo_(app.estado.ModoEstadistica), retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Datos"));
  // The window is deleted on close; closeEvent holds the close back while a rebuild runs.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(ui::px(5715), ui::px(4140));
  auto m = [&app](int n) { return app.TextoMensaje(n); };

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(ui::cajaTwips(210, 210, 5265, 3795));
  QFont lista = font();
  lista.setPointSizeF(9.75);
  List1 = new QListWidget(Frame1);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(ui::cajaTwips(210, 525, 1800, 2940));
  List2 = new QListWidget(Frame1);
  List2->setObjectName(QStringLiteral("List2"));
  List2->setGeometry(ui::cajaTwips(2205, 525, 855, 2940));
  for (QListWidget *l : {List1, List2}) {
    l->setFont(lista);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  QFont negrita = font();
  negrita.setBold(true);
  auto boton = [&](const QString &nombre, int icono, const QString &texto, int y) {
    QPushButton *b = ui::boton(Frame1, nombre, icono);
    b->setText(texto);
    b->setFont(negrita);
    b->setGeometry(ui::cajaTwips(3255, y, 1695, 565));
    return b;
  };
  BtnDocumentos = boton(QStringLiteral("BtnDocumentos"), 142, QStringLiteral("&") + m(223), 600);
  BtnSocios = boton(QStringLiteral("BtnSocios"), 139, QStringLiteral("&") + m(810), 1365);
  BtnSalir = boton(QStringLiteral("BtnSalir"), 102, m(19), 2100);
  BtnAceptar = boton(QStringLiteral("BtnAceptar"), 101, m(18), 2835);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Datos::BtnAceptar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &Datos::BtnSalir_Click);
  ui::conectar(BtnDocumentos, &QPushButton::clicked, this, &Datos::BtnDocumentos_Click);
  ui::conectar(BtnSocios, &QPushButton::clicked, this, &Datos::BtnSocios_Click);

  // The load.
  retencion_.tomar(ventanas::kPrincipal);
  setWindowTitle(m(850));
  Frame1->setTitle(m(850));
  BtnAceptar->hide();
  BtnSocios->hide();
  BtnDocumentos->hide();
  // The twelve month names, with row 0 as January, so pasoMes takes row + 1 as the month number.
  for (int i = 0; i < 12; ++i)
    List1->addItem(m(457 + i));
  // The list reaches the current year when that is later than its fixed end,
  // or this year's statistics could not be chosen.
  const int hoy = app_.hoy().year();
  // For example, with hoy in 2035 the list runs from 1984 to 2035 (52 rows), and the current year
  // is row 51.
  for (int a = kPrimerAno; a <= std::max(kUltimoAno, hoy); ++a)
    List2->addItem(QString::number(a));
  // A click is a choice also on the entry already selected; the keyboard
  // chooses by moving the selection.
  ui::conectar(List1, &QListWidget::itemClicked, this, &Datos::pasoMes);
  ui::conectar(List2, &QListWidget::itemClicked, this, &Datos::pasoAno);
  ui::conectar(List1, &QListWidget::itemSelectionChanged, this, [this] {
    if (hayMesElegido())
      pasoMes();
  });
  ui::conectar(List2, &QListWidget::itemSelectionChanged, this, [this] {
    if (!List2->selectedItems().isEmpty())
      pasoAno();
  });
  // Before 1984 no year is preselected. Setting the row selects it, so pasoAno shows BtnAceptar in
  // every mode. BtnAceptar_Click itself checks for a month where one is needed.
  if (hoy >= kPrimerAno) {
    List2->setCurrentRow(hoy - kPrimerAno); // the year step runs
    List2->scrollToItem(List2->currentItem(), QAbstractItemView::PositionAtCenter);
  }
  List2->setVisible(modo_ == ModoEstadistica::Anual);
  List1->setVisible(modo_ == ModoEstadistica::Mensual || modo_ == ModoEstadistica::Cumpleanos);
  // Esc while the statistics are rebuilt closes once the work is over
  // (closeEvent).
  ui::escCierra(this);
  ui::colocar(this);
}

bool Datos::hayMesElegido() const {
  return !List1->selectedItems().isEmpty();
}

void Datos::pasoMes() {
  // Choices delivered by processEvents during a rebuild are ignored, so the period kept for the
  // reports does not change under it.
  if (trabajando_ || !hayMesElegido())
    return;
  MesElegido = QString::number(List1->currentRow() + 1);
  NombreMes = List1->currentItem()->text();
  // For birthdays the month is the whole choice. Otherwise the year comes next, and the report
  // buttons are hidden because they belong to the previous period.
  if (modo_ == ModoEstadistica::Cumpleanos) {
    List2->hide();
    BtnAceptar->show();
  } else {
    List2->show();
    BtnSocios->hide();
    BtnDocumentos->hide();
  }
}

void Datos::pasoAno() {
  if (trabajando_)
    return;
  // A new year makes the last rebuild stale for the reports, so only Aceptar shows.
  BtnAceptar->show();
  BtnSocios->hide();
  BtnDocumentos->hide();
}

void Datos::BtnAceptar_Click() {
  const bool anual = modo_ == ModoEstadistica::Anual;
  const bool mensual = modo_ == ModoEstadistica::Mensual;
  const bool src = modo_ == ModoEstadistica::Cumpleanos;
  // Without the period there is nothing to rebuild: the figures of the last
  // run stay as they are.
  if (trabajando_ || ((mensual || src) && !hayMesElegido()) ||
      ((anual || mensual) && List2->selectedItems().isEmpty()))
    return;
  QString error;
  // Set before processEvents, so clicks and close requests delivered during the work see it. The
  // braces end ui::Espera before the buttons come back.
  trabajando_ = true;
  {
    ui::Espera espera;
    totales = {};
    BtnAceptar->hide();
    BtnSalir->hide();
    QApplication::processEvents();
    if (src) {
      mostrar(this, estadistica::imprimirCumpleanos(app_, MesElegido.toInt(), NombreMes),
              windowTitle());
    } else if (anual || mensual) {
      const QList<QListWidgetItem *> ano = List2->selectedItems();
      // In annual mode MesElegido may be empty; toInt then gives 0, and rehacer ignores the month
      // for a whole year.
      AnoElegido = ano.isEmpty() ? QString() : ano.first()->text();
      // The month names go to rehacer, which writes them into NMES of the annual rows.
      QStringList meses;
      for (int i = 0; i < List1->count(); ++i)
        meses << List1->item(i)->text();
      try {
        totales = estadistica::rehacer(
            app_, anual ? estadistica::Modo::Anual : estadistica::Modo::Mensual, AnoElegido.toInt(),
            MesElegido.toInt(), meses);
      } catch (const std::exception &e) {
        error = textos_error::motor(app_, e);
      }
    }
  }
  trabajando_ = false;
  if ((anual || mensual) && error.isEmpty()) {
    // rehacer sets estado.FinPeriodo only for a monthly run, so after an annual run the previous
    // value is copied.
    finPeriodo_ = app_.estado.FinPeriodo;
    BtnSocios->show();
    BtnDocumentos->show();
  }
  BtnSalir->show();
  if (!error.isEmpty()) {
    totales = {};
    ui::mensaje(this, app_.TextoMensaje(791) + error, windowTitle(), ui::Icono::Critico);
  }
  // A close asked for during the rebuild happens now. trabajando_ is false, so closeEvent lets it
  // through.
  if (cerrarAlAcabar_)
    close();
}

void Datos::informe(bool documentos) {
  estadistica::Periodo p;
  // Only Anual and Mensual reach this point, since the report buttons show only after those
  // rebuilds.
  p.modo = modo_ == ModoEstadistica::Anual ? estadistica::Modo::Anual : estadistica::Modo::Mensual;
  p.AnoElegido = AnoElegido;
  p.NombreMes = NombreMes;
  p.FinPeriodo = finPeriodo_;
  p.totales = totales;
  mostrar(
      this,
      estadistica::imprimirEstadistica(
          app_, documentos ? estadistica::Informe::Documentos : estadistica::Informe::Socios, p),
      windowTitle());
}

void Datos::BtnDocumentos_Click() {
  informe(true);
}

void Datos::BtnSocios_Click() {
  informe(false);
}

void Datos::BtnSalir_Click() {
  close();
}

void Datos::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Ignoring the event keeps this self-deleting window alive under the running rebuild.
    // BtnAceptar_Click closes it once the rebuild is done.
    if (trabajando_) {
      cerrarAlAcabar_ = true;
      e->ignore();
      return;
    }
    QWidget::closeEvent(e);
  });
}
