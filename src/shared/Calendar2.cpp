/*
 * Builds a borderless modal month picker out of labels placed in twips: a header with month
 * number, name and year, the weekday initials, a grid of 42 day cells and a footer with today in
 * words. Mouse presses and releases on the header, footer and cells reach the dialog's own
 * eventFilter, and keys reach keyPressEvent. Every move goes through MostrarMes, which bounds the
 * date, stores it in IntDate and repaints the grid. A left click released on a day stores elegida_
 * and writes the date into the box, held in a QPointer, then closes the picker. admitirTecleo
 * makes a box editable instead, keeping its warning state in dynamic properties on the box.
 */
#include "shared/Calendar2.h"
#include "app/aplicacion.h"
#include "platform/texto/fechas.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace {

// Cell backgrounds: white for Monday to Friday, grey for Saturday and Sunday, and a darker tone
// for the shown date.
const QColor kLaborable(255, 255, 255), kFinDeSemana(190, 190, 190), kElegido(120, 120, 140);

// A boxed, centred Arial label owned by the dialog; auto-fill is on so that the Window colour
// colorear sets paints its background.
QLabel *celda(QWidget *padre, const QString &nombre, const QRect &r, qreal puntos, bool negrita) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setGeometry(r);
  l->setFrameStyle(QFrame::Box | QFrame::Plain);
  l->setLineWidth(1);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  l->setFont(f);
  return l;
}

void colorear(QLabel *l, const QColor &fondo, const QColor &texto) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, fondo);
  p.setColor(QPalette::WindowText, texto);
  l->setPalette(p);
}

} // namespace

Calendar2::Calendar2(Aplicacion &app, QLineEdit *caja, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), app_(app), caja_(caja) {
  setObjectName(QStringLiteral("Calendar2"));
  setWindowTitle(QStringLiteral("Calendario"));
  setModal(true);
  // The twip sizes divided by 15, in integer division: 2010 by 2025 gives a fixed 134 by 135
  // pixels.
  setFixedSize(2010 / 15, 2025 / 15);

  LabelNumber =
      celda(this, QStringLiteral("LabelNumber"), ui::cajaTwips(0, 0, 270, 240), 8.25, true);
  LabelMonth =
      celda(this, QStringLiteral("LabelMonth"), ui::cajaTwips(285, 0, 1155, 240), 8.25, true);
  LabelYear =
      celda(this, QStringLiteral("LabelYear"), ui::cajaTwips(1455, 0, 555, 240), 8.25, true);
  static const char *const kIniciales[] = {"L", "M", "X", "J", "V", "S", "D"};
  for (int i = 0; i < 7; ++i) {
    LabelWeek[size_t(i)] = celda(this, QStringLiteral("LabelWeek(%1)").arg(i),
                                 ui::cajaTwips(285 * i, 255, 300, 210), 6.75, false);
    LabelWeek[size_t(i)]->setText(QString::fromLatin1(kIniciales[i]));
  }
  for (int j = 1; j <= 42; ++j) {
    // Cell j sits in column (j-1)%7+1 and row (j-1)/7+1: j=9 gives column 2, row 2, at 285 by 675
    // twips. Index 0 of LabelDay is never created or read.
    const int c = (j - 1) % 7 + 1, r = (j - 1) / 7 + 1;
    LabelDay[size_t(j)] =
        celda(this, QStringLiteral("LabelDay(%1)").arg(j),
              ui::cajaTwips(285 * (c - 1), 450 + 225 * (r - 1), 300, 240), 8.25, false);
    LabelDay[size_t(j)]->installEventFilter(this);
  }
  LabelDate =
      celda(this, QStringLiteral("LabelDate"), ui::cajaTwips(0, 1830, 2010, 210), 6.75, false);

  const QPalette sistema = palette();
  for (QLabel *l : {LabelNumber, LabelMonth, LabelYear, LabelDate})
    colorear(l, sistema.color(QPalette::Highlight), sistema.color(QPalette::HighlightedText));
  for (QLabel *l : LabelWeek)
    colorear(l, sistema.color(QPalette::Highlight), sistema.color(QPalette::HighlightedText));
  // Only these three answer the mouse; the month number and the weekday initials ignore it.
  for (QLabel *l : {LabelMonth, LabelYear, LabelDate})
    l->installEventFilter(this);

  // No box, or a text that does not read as a date, starts the picker on today.
  const QDate enCaja = caja ? texto::leerFecha(caja->text()) : QDate();
  IntDate = enCaja.isValid() ? enCaja : app_.hoy();
}

bool Calendar2::Elegir(Aplicacion &app, QLineEdit *caja) {
  auto *d = new Calendar2(app, caja, caja ? caja->window() : nullptr);
  Calendar2 &c = *d;
  if (caja) {
    // Under the box, or above it when the screen ends first.
    QPoint p = caja->mapToGlobal(QPoint(0, caja->height()));
    if (const QScreen *s = caja->screen()) {
      const QRect pantalla = s->availableGeometry();
      // When the picker's bottom would pass the usable screen area, it goes above the box instead,
      // its bottom at the box's top.
      if (p.y() + c.height() > pantalla.bottom())
        p.setY(caja->mapToGlobal(QPoint(0, 0)).y() - c.height());
      // std::max keeps the upper bound at or above the lower one on a screen narrower than the
      // picker, as std::clamp requires.
      p.setX(std::clamp(p.x(), pantalla.left(),
                        std::max(pantalla.left(), pantalla.right() - c.width())));
    }
    c.move(p);
  }
  // The box's window closed meanwhile takes the picker with it, unpicked.
  QDate elegida;
  ui::ejecutar(d, [&](QDialog &x) { elegida = static_cast<Calendar2 &>(x).elegida(); });
  // True only after a click on a day of the month; an empty cell or a keyboard close leaves
  // elegida invalid.
  return elegida.isValid();
}

namespace {

// Property names on each box: whether the warning is on screen, the text it was last shown for,
// and whether the last focus change left along with the whole window.
const char *const kAvisando = "avisandoFecha";
const char *const kAvisada = "fechaAvisada";
const char *const kVentanaDejada = "ventanaDejada";

// Enter on a box that holds no date says so, as leaving it does, and goes no
// further: the window's default button would refuse the same date again.
class EnterConFecha : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *o, QEvent *e) override {
    return ui::atender(
        [&] {
          // Seen before the box finishes its editing: the focus went with the
          // whole window (hidden, closed, destroyed or another one active).
          if (e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn)
            o->setProperty(kVentanaDejada, e->type() == QEvent::FocusOut &&
                                               static_cast<QFocusEvent *>(e)->reason() ==
                                                   Qt::ActiveWindowFocusReason);
          if (e->type() != QEvent::KeyPress)
            return false;
          const int tecla = static_cast<QKeyEvent *>(e)->key();
          auto *caja = qobject_cast<QLineEdit *>(o);
          if (!caja || (tecla != Qt::Key_Return && tecla != Qt::Key_Enter))
            return false;
          // An empty box or a valid date lets Enter through, so the window's default button runs
          // as usual.
          const QString t = caja->text().trimmed();
          if (t.isEmpty() || texto::leerFecha(t).isValid())
            return false;
          // Emitting editingFinished runs the warning connected in admitirTecleo; returning true
          // swallows the key.
          emit caja->editingFinished();
          return true;
        },
        true);
  }
};

} // namespace

void Calendar2::admitirTecleo(Aplicacion &app, QLineEdit *caja) {
  caja->setReadOnly(false);
  caja->installEventFilter(new EnterConFecha(caja));
  // Any edit forgets the warned text, so avisada stays false until the new text is warned about.
  ui::conectar(caja, &QLineEdit::textChanged, caja,
               [caja] { caja->setProperty(kAvisada, QVariant()); });
  ui::conectar(caja, &QLineEdit::editingFinished, caja, [&app, caja] {
    const QString t = caja->text().trimmed();
    // The message box takes the focus and would finish the editing again.
    // A window that closes or goes to the back is left as it is: a box
    // from it then would stand over whatever comes next, or wait on a window
    // being destroyed; the date is said when the focus leaves it within its
    // window, and the window's own check refuses it.
    if (t.isEmpty() || texto::leerFecha(t).isValid() || avisando(caja) ||
        caja->property(kVentanaDejada).toBool())
      return;
    // Set before the message and cleared only after the focus is back, so avisando covers both
    // steps.
    caja->setProperty(kAvisando, true);
    caja->setProperty(kAvisada, t);
    ui::mensaje(caja->window(), app.TextoMensaje(155) + t, caja->window()->windowTitle(),
                ui::Icono::Exclamacion);
    caja->setFocus();
    caja->selectAll();
    caja->setProperty(kAvisando, false);
  });
}

bool Calendar2::avisando(const QLineEdit *caja) {
  return caja->property(kAvisando).toBool();
}

// Trimmed text against the stored one: " 32/1/2024 " matches a stored "32/1/2024"; an empty box
// never matches.
bool Calendar2::avisada(const QLineEdit *caja) {
  const QString t = caja->text().trimmed();
  return !t.isEmpty() && caja->property(kAvisada).toString() == t;
}

void Calendar2::showEvent(QShowEvent *e) {
  ui::atender([&] {
    // The grid is first drawn here, so an IntDate a caller sets after construction is the one
    // shown.
    LabelDate->setText(fechaEnPalabras(app_.hoy()));
    MostrarMes(IntDate);
    QDialog::showEvent(e);
  });
}

QString Calendar2::fechaEnPalabras(const QDate &d) const {
  // The default locale is the interface language's (set with Qt's texts).
  // Catalan month names carry their own "de " or "d'".
  const QLocale l;
  return l.toString(d, l.language() == QLocale::Catalan ? QStringLiteral("dddd d MMMM")
                                                        : QStringLiteral("dddd d 'de' MMMM"));
}

void Calendar2::MostrarMes(const QDate &fecha) {
  // A date is written and read back with a year of four digits: a move past
  // either end stops there.
  static const QDate kPrimera(1, 1, 1), kUltima(9999, 12, 31);
  // An invalid date keeps IntDate. On 31/12/9999 the Right arrow gives 1/1/10000, which QDate
  // accepts, and the clamp brings it back to 31/12/9999.
  const QDate d = !fecha.isValid() ? IntDate : std::clamp(fecha, kPrimera, kUltima);
  IntDate = d;
  const QDate uno(d.year(), d.month(), 1);
  // A month starting on Wednesday gives primera_ 3, so cell 3 shows 1.
  primera_ = uno.dayOfWeek(); // Monday 1 ... Sunday 7
  const int dias = d.daysInMonth();
  for (int j = 1; j <= 42; ++j) {
    QLabel *l = LabelDay[size_t(j)];
    // With primera_ 3, cell 1 gives -1 and cell 33 gives 31; cells outside the month stay blank.
    const int dia = j - primera_ + 1;
    l->setText(dia >= 1 && dia <= dias ? QString::number(dia) : QString());
    // j%7 of 0 is column 7, Sunday, and (j+1)%7 of 0 is column 6, Saturday.
    const bool laborable = j % 7 != 0 && (j + 1) % 7 != 0;
    colorear(l, laborable ? kLaborable : kFinDeSemana, Qt::black);
    QFont f = l->font();
    f.setBold(false);
    l->setFont(f);
  }
  // At most cell 7+31-1=37, so the shown date always falls within the 42 cells.
  QLabel *hoy = LabelDay[size_t(primera_ + d.day() - 1)];
  colorear(hoy, kElegido, Qt::black);
  QFont f = hoy->font();
  f.setBold(true);
  hoy->setFont(f);
  // Month names are messages 457 for January to 468 for December.
  LabelMonth->setText(app_.TextoMensaje(456 + d.month()));
  LabelNumber->setText(QString::number(d.month()));
  LabelYear->setText(QString::number(d.year()));
}

void Calendar2::LabelDay_Click(int celda) {
  const int dia = celda - primera_ + 1;
  // An empty cell closes the picker like a pick, but writes nothing.
  if (dia >= 1 && dia <= IntDate.daysInMonth()) {
    IntDate = QDate(IntDate.year(), IntDate.month(), dia);
    elegida_ = IntDate;
    if (caja_)
      caja_->setText(texto::fecha(elegida_));
  }
  // Closes either way; Elegir tells a pick from an empty cell by elegida.
  accept();
}

bool Calendar2::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
          return QDialog::eventFilter(o, e);
        const auto *m = static_cast<QMouseEvent *>(e);
        const bool pulsado = e->type() == QEvent::MouseButtonPress;
        // A right press on the year moves 29/2/2024 to 28/2/2025, as QDate::addYears does; a
        // middle button steps nothing.
        const int paso = m->button() == Qt::LeftButton    ? -1
                         : m->button() == Qt::RightButton ? 1
                                                          : 0;
        if (o == LabelMonth || o == LabelYear) {
          // Acts on the press; the release is swallowed.
          if (pulsado && paso)
            MostrarMes(o == LabelMonth ? IntDate.addMonths(paso) : IntDate.addYears(paso));
          return true;
        }
        if (o == LabelDate) {
          // Footer and day cells act on the left button's release; their presses are swallowed.
          if (!pulsado && m->button() == Qt::LeftButton)
            MostrarMes(app_.hoy());
          return true;
        }
        for (int j = 1; j <= 42; ++j)
          if (o == LabelDay[size_t(j)]) {
            if (!pulsado && m->button() == Qt::LeftButton)
              LabelDay_Click(j);
            return true;
          }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void Calendar2::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    // Without KeypadModifier, the keypad's arrows and page keys count as the plain ones.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    // These four close the picker with no pick whatever the modifiers, so elegida stays invalid.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      reject();
      return;
    default:
      break;
    }
    if (mods == Qt::NoModifier) {
      switch (e->key()) {
      case Qt::Key_Left:
        MostrarMes(IntDate.addDays(-1));
        return;
      case Qt::Key_Right:
        MostrarMes(IntDate.addDays(1));
        return;
      case Qt::Key_Up:
        MostrarMes(IntDate.addDays(-7));
        return;
      case Qt::Key_Down:
        MostrarMes(IntDate.addDays(7));
        return;
      case Qt::Key_PageUp:
        MostrarMes(IntDate.addMonths(-1));
        return;
      case Qt::Key_PageDown:
        MostrarMes(IntDate.addMonths(1));
        return;
      case Qt::Key_Home:
      case Qt::Key_H:
        MostrarMes(app_.hoy());
        return;
      default:
        break;
      }
    } else if (mods == Qt::ControlModifier) {
      switch (e->key()) {
      case Qt::Key_PageUp:
        MostrarMes(IntDate.addYears(-1));
        return;
      case Qt::Key_PageDown:
        MostrarMes(IntDate.addYears(1));
        return;
      default:
        break;
      }
    }
    e->accept(); // every other key does nothing
  });
}
