#pragma once
// The one way a box or a dialog of a window runs modally. A box made on the
// stack with its window as parent was freed twice when the window was closed
// from outside while the box was open (a system shutdown closes every
// window): the window, deleted in the box's own event loop, deleted its child,
// and then the stack did. And the code after the box went on in a window that
// was gone. Here the box lives on the heap, and the window that is asked to
// close while its box is open ends the box first (as cancelled): the close is
// done again once the code that showed the box has returned to the event loop.
#include <QDialog>
#include <functional>

namespace ui {

// Runs `d` (made with `new`) modally and deletes it; returns its result, or
// QDialog::Rejected when its window was closed or the dialog went with it.
// `antes` reads what the dialog holds before it goes (it is not called when
// the dialog is gone).
int ejecutar(QDialog *d, const std::function<void(QDialog &)> &antes = {});

} // namespace ui
