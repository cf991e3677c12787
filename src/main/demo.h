#pragma once
// The sample data set of a new installation: its loans are re-dated at the
// first login, and the whole set can be deleted from the main window's menu.
#include "app/resultado.h"

class BloqueoBase;
class Nucleo;

namespace principal {

// While the marker "Demo.rpt" is in the program folder, every current loan is
// given dates relative to today in registration-number order (the first falls
// due yesterday, the next today, each further one a day later; the loan date is
// DiasPrestamo days before), all in one transaction, and the marker is then
// deleted so it happens once. With the data-transfer tool's program in the
// folder as well, the marker is deleted and nothing is re-dated. An engine
// error rolls back, is said to `decir`, and leaves the marker for the next
// login.
void ActualizarPrestamosDemo(Nucleo &app, const Decir &decir = {});

// Deletes, in one transaction, what is still the sample data set: each
// sample document, subject reference and member whose number still holds the
// row the installation wrote (datos::demo: same number and same identifying
// text), together with every row that refers to those: loans, loan history,
// reservations, report work rows, reference links, contents and adaptations.
// A number another record holds now (a librarian's, or the sample's changed)
// is left alone, and so is a sample subject that a document staying on file
// links to, with those links; what was kept, and why, is said to `decir`
// after the commit. The picture files of the deleted records, and of sample
// numbers no record holds, go only after the commit; then the main database
// is compacted, HayDatosDemo becomes "N" and datos.rpt is written.
// An error of the transaction rolls it back, is said, and leaves everything
// as it was: false. Errors after the commit (a picture, the compaction, the
// settings file) are said and the rest goes on. The compaction holds
// `bloqueo`, the lock of the running main window (none: no other copy is
// looked for).
// Before anything is deleted datos.rpt says the removal is under way
// (Ajustes::pendiente), and the same write that makes HayDatosDemo "N"
// clears it: a program stopped in between leaves the rest to the next start.
bool SuprimirDatosDemo(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir = {});

// At the start: a removal that datos.rpt says is under way is made again
// from the beginning (what is gone stays gone) and finished. A failure is
// said and leaves it under way for the next start: false.
bool terminarSupresionDemo(Nucleo &app, BloqueoBase *bloqueo, const Decir &decir = {});

} // namespace principal
