#pragma once
// The printers of the system, as the program sees them: how many are
// installed (reports refuse to run without one), the one chosen with the
// printer setup of the tools menu for the rest of the run, and the printer
// objects every print is made on. The chosen printer is the one every print
// goes to and the one the print dialog opens on; the system's default printer
// is only where the choice starts, and the program never changes it.
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace ui {

QStringList impresorasInstaladas();
int numeroImpresoras();
// Reads the printer system's code from disk on another thread, for the first
// look at the printers to find it there: loading it took as long as opening
// both databases, beside which the start runs it. Qt still makes its objects
// on this thread when they are first asked for. Every look at the printers
// here waits for the loading, and so does the guard when it goes, so that
// nothing is left loading; nothing is loaded while tests stand for the
// printers.
[[nodiscard]] std::shared_ptr<void> adelantarImpresoras();
// Tests stand for the system's printers with a list of names; nullopt gives
// the system's back. While they stand, a print goes to the PDF file
// <carpeta>/<printer name>.pdf instead of a printer, so a test sees which
// printer it went to and what it holds (an empty carpeta: a temporary folder
// of the process).
void fijarImpresorasPrueba(std::optional<QStringList> nombres, const QString &carpeta = {});

// The printer chosen during this run, or the system's default one (empty when
// there is none).
QString impresoraElegida();

// The printer setup: the system's print dialog in its setup form, whose
// confirm button reads `aceptar` (it chooses, it does not print). The chosen
// printer is kept for the run; false when the dialog was cancelled. A test's
// contestador gets a Cuadro with eligeImpresora set and answers with a name.
bool elegirImpresora(QWidget *padre, const QString &titulo, const QString &aceptar);

// Sets p up to print on the chosen printer. False when there is no printer.
bool usarImpresoraElegida(QPrinter &p);

// The print dialog for a document of `paginas` pages, opened on the chosen
// printer; p is left set up for the printer and pages picked there. False when
// it was cancelled or there is no printer. A test's contestador gets a Cuadro
// with eligeImpresora set, the chosen printer as its initial value, and
// answers with the printer to print on.
bool dialogoImprimir(QWidget *padre, QPrinter &p, int paginas);

} // namespace ui
