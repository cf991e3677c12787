/*
 * A read-only dialog listing record counts in a two-column grid. The constructor takes the rows
 * from recuentos first; each row is a message number, shown as its text, and a count. It then
 * widens the columns to their texts and fixes the grid and the dialog to exactly what they hold.
 * Escape takes two paths, the button's event filter and reject. Both end in BtnAceptar_Click and
 * close(), and closeEvent always accepts, so WA_DeleteOnClose deletes the dialog.
 */
#include "main/Informacion.h"
#include "app/aplicacion.h"
#include "main/recuentos.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

Informacion::Informacion(Aplicacion &app, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("Informacion"));
  setAttribute(Qt::WA_DeleteOnClose);
  Flex = new QTableWidget(this);
  Flex->setObjectName(QStringLiteral("Flex"));
  Flex->setFixedSize(5205 / 15, 4360 / 15);
  Flex->verticalHeader()->hide();
  Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Flex->setFocusPolicy(Qt::NoFocus);
  BtnAceptar = new QPushButton(this);
  BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
  BtnAceptar->setIcon(ui::icono(101));
  BtnAceptar->setDefault(true);
  BtnAceptar->installEventFilter(this);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Informacion::BtnAceptar_Click);
  auto *abajo = new QHBoxLayout;
  abajo->addStretch();
  abajo->addWidget(BtnAceptar);
  auto *raiz = new QVBoxLayout(this);
  raiz->addWidget(Flex);
  raiz->addLayout(abajo);

  // Form_Load
  const auto filas = principal::recuentos(app_);
  setWindowTitle(app_.TextoMensaje(221));
  retencion_.tomar(ventanas::kPrincipal);
  BtnAceptar->setText(app_.TextoMensaje(18));
  // clear() also drops the header labels, which are set again below, and the row count is reset so
  // rows are appended from 0.
  Flex->clear();
  Flex->setColumnCount(2);
  Flex->setRowCount(0);
  Flex->setHorizontalHeaderLabels({app_.TextoMensaje(531), app_.TextoMensaje(532)});
  QFont negrita = Flex->horizontalHeader()->font();
  negrita.setBold(true);
  Flex->horizontalHeader()->setFont(negrita);
  Flex->setColumnWidth(0, 3500 / 15);
  Flex->setColumnWidth(1, 1600 / 15);
  // Each row is appended at the current end, so the grid keeps the order recuentos gives; counts
  // are right-aligned.
  for (const auto &[mensaje, cuenta] : filas) {
    const int f = Flex->rowCount();
    Flex->insertRow(f);
    Flex->setItem(f, 0, new QTableWidgetItem(app_.TextoMensaje(mensaje)));
    auto *n = new QTableWidgetItem(QString::number(cuenta));
    n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Flex->setItem(f, 1, n);
  }
  // Every row and every count in view, in each language: the columns take
  // their texts when those are wider than the usual widths, and the grid
  // takes all its rows, so it needs no scroll bar.
  Flex->resizeColumnsToContents();
  // A column keeps its usual width unless its text is wider: if the first column's texts need 180
  // pixels it stays at 3500 / 15 = 233, and if they need 260 it takes 260.
  Flex->setColumnWidth(0, std::max(Flex->columnWidth(0), 3500 / 15));
  Flex->setColumnWidth(1, std::max(Flex->columnWidth(1), 1600 / 15));
  Flex->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Flex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height is the header plus the frame on both sides plus every row. With a 24-pixel header,
  // a 1-pixel frame and 10 rows of 30 that is 24 + 2 + 300 = 326.
  int alto = Flex->horizontalHeader()->sizeHint().height() + 2 * Flex->frameWidth();
  for (int f = 0; f < Flex->rowCount(); ++f)
    alto += Flex->rowHeight(f);
  // The width is built the same way, so with both scroll bars off every cell fits exactly.
  Flex->setFixedSize(Flex->columnWidth(0) + Flex->columnWidth(1) + 2 * Flex->frameWidth(), alto);
  // The grid has a fixed size now, so the dialog fixes itself to its layout's hint.
  setFixedSize(sizeHint());
  if (QScreen *s = screen())
    move(s->availableGeometry().center() - rect().center());
}

void Informacion::BtnAceptar_Click() {
  close();
}

// Escape closes only from the button, whose key handler clicks it.
bool Informacion::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        // Escape on the button is consumed here, so it never reaches reject as well; every other
        // event goes to QDialog's filter.
        if (o == BtnAceptar && e->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
          BtnAceptar_Click();
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

// Esc from any control closes, as from the button.
void Informacion::reject() {
  // Escape from any other control takes the same path as the button, so closeEvent runs.
  ui::atender([&] { BtnAceptar_Click(); });
}

void Informacion::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // Not QDialog's, which would ask reject() first.
    e->accept();
  });
}
