#pragma once
// A file-system layer for the database engine that reports each write, sync
// and file deletion before it happens, so that a test can stop the process at
// any of them (a crash in the middle of a commit). It wraps the default layer
// and becomes the default itself; meant for a child process of a test.
#include <functional>

namespace prueba {

// `que` is "write", "sync" or "delete"; `archivo` the file's path.
using AvisoVfs = std::function<void(const char *que, const char *archivo)>;

// Installs the layer (once per process) and sets what it calls; an empty
// function stops the reports.
void vigilarArchivos(AvisoVfs aviso);

// Installs the layer as above and makes a write, sync, read ("read") or open
// ("open") fail as the disk or the system would: for each, the engine's code
// it returns (SQLITE_FULL for a full disk, SQLITE_CANTOPEN for a file the
// system refuses), or 0 to go on. An empty function lets every write through. A
// connection uses the layer only when opened after it is installed.
using FalloVfs = std::function<int(const char *que, const char *archivo)>;
void fallarArchivos(FalloVfs fallo);

} // namespace prueba
