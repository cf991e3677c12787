#pragma once
// The printers of the system, as the program sees them: how many are
// installed (reports refuse to run without one), and the one chosen with the
// printer setup of the tools menu for the rest of the run.
#include <QStringList>
#include <optional>

class QWidget;

namespace ui {

QStringList impresorasInstaladas();
int numeroImpresoras();
// Tests stand for the system's printers with a list of names; nullopt gives
// the system's back.
void fijarImpresorasPrueba(std::optional<QStringList> nombres);

// The printer chosen during this run, or the system's default one (empty when
// there is none).
QString impresoraElegida();

// The printer setup: the system's print dialog in its setup form. The chosen
// printer is kept for the run; false when the dialog was cancelled. A test's
// contestador gets a Cuadro with eligeImpresora set and answers with a name.
bool elegirImpresora(QWidget *padre, const QString &titulo);

} // namespace ui
