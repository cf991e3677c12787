#pragma once
// The program's Qt application, and with it the one error boundary. Windows
// run their slots and event handlers through ui::conectar and ui::atender
// (platform/ui/manejadores.h), which hand an exception the code lets out (an
// engine error on a locked or unreachable shared folder, a cursor without a
// row) to this boundary before it reaches Qt's frames. It is shown as a
// numbered message with the engine's text, any transaction left open is rolled
// back, and the program goes on. notify stays as the last net for an exception
// that got past the edge. Handlers do not wrap themselves.
#include "app/resultado.h"
#include "platform/db/error.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/fuentes.h"

#include <QApplication>
#include <QList>
#include <exception>

class Aplicacion;

// The fonts' configuration is read beside the Qt application's building:
// the base listed first is built first.
class AplicacionQt : private ui::FuentesAdelantadas, public QApplication {
public:
  AplicacionQt(int &argc, char **argv);
  ~AplicacionQt() override;
  bool notify(QObject *receptor, QEvent *evento) override;

  // The application object whose connection and language the boundary uses:
  // the one built last while there are several (Aplicacion does this itself).
  void atender(Aplicacion *app);
  void dejar(Aplicacion *app);

  // The message number the boundary shows before the failure's text
  // (textos_error::motor).
  static constexpr int kMensajeError = 700;

private:
  void tratar(std::exception_ptr e);
  QString textoDe(const std::exception &e) const;
  void informar(const QString &texto);

  QList<Aplicacion *> apps_;
  bool informando_ = false;
};

// Where a rule's result becomes a box with this title (or the one the result
// names): a notice of a rule done with the information icon (the exclamation
// when it warns), a refusal with the exclamation, a failure with `icono`;
// nothing left to say shows nothing. What the result leaves for once it has
// been said (trasDecir) is done as the box closes.
void mostrar(QWidget *padre, const Resultado &r, const QString &titulo,
             ui::Icono icono = ui::Icono::Critico);
// A Decir that shows each result so in `padre`.
Decir decirEn(QWidget *padre, const QString &titulo, ui::Icono icono = ui::Icono::Critico);
