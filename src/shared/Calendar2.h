#pragma once
// Calendar2: the one date picker. A small borderless modal month grid that a
// date box opens when clicked; the user moves through days, weeks, months and
// years with the mouse or the keyboard and clicks a day, which is written as
// "d/m/yyyy" into the box that opened the picker, and into no other.
//
//   void Ventana::Text7_Click() { Calendar2::Elegir(app_, Text7); }
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <array>

class Aplicacion;
class QLabel;
class QLineEdit;

class Calendar2 : public QDialog {
  Q_OBJECT
public:
  // The picker for `caja`: IntDate starts on the date the box holds (today
  // when it holds none). Without a box nothing is written.
  explicit Calendar2(Aplicacion &app, QLineEdit *caja = nullptr, QWidget *parent = nullptr);

  // Opens the picker modally beside the box; true when a day was picked and
  // written into it.
  static bool Elegir(Aplicacion &app, QLineEdit *caja);

  // The date shown and highlighted; each move replaces it.
  QDate IntDate;
  // The day picked, invalid while none was (or the picker closed by keyboard).
  QDate elegida() const { return elegida_; }

  // Lets `caja` take a typed date as well as the picker's: on leaving it, a
  // text that is not a date "d/m/yyyy" is told (message 155 followed by the
  // text, titled with the window's caption) and the box keeps the focus. An
  // empty box passes; what it may hold is the window's own check. Enter on a
  // box that holds no date says the same and runs no default button.
  static void admitirTecleo(Aplicacion &app, QLineEdit *caja);
  // True while that message is on the screen, the focus given back included:
  // a window's own check on the box's focus waits for it.
  static bool avisando(const QLineEdit *caja);
  // True when the box's text is the one that message was last shown for: a
  // click on a button leaves the box (which says it) and then runs the
  // button, whose own check then says nothing more.
  static bool avisada(const QLineEdit *caja);

protected:
  void showEvent(QShowEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void MostrarMes(const QDate &d);
  void LabelDay_Click(int celda);
  QString fechaEnPalabras(const QDate &d) const;

  Aplicacion &app_;
  QPointer<QLineEdit> caja_;
  QDate elegida_;
  int primera_ = 1; // cell of the 1st of the shown month
  QLabel *LabelNumber, *LabelMonth, *LabelYear, *LabelDate;
  std::array<QLabel *, 7> LabelWeek{};
  std::array<QLabel *, 43> LabelDay{}; // cells 1 to 42
};
