#pragma once
// A console reporter that, after the usual table, prints each of our
// benchmarks as a ratio to the raw SQLite one doing the same work.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Rounds of interleaved runs: the baseline, ours, the baseline, ours... so
// that a drift of the machine's speed touches both sides alike. The first
// round warms the cache for both and is not counted; the ratios are of the
// minimum and of the median of the others.
constexpr int kRondas = 9;

template <class Crudo, class Nuestro>
int intercalar(const std::string &crudo, Crudo fc, const std::string &nuestro, Nuestro fn,
               int rondas = kRondas, int iteraciones = 1) {
  for (int i = 0; i <= rondas; ++i) {
    benchmark::RegisterBenchmark(crudo.c_str(), fc)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iteraciones);
    benchmark::RegisterBenchmark(nuestro.c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iteraciones);
  }
  return 0;
}

// Both sides of a pair must give the same rows (or bytes): a difference is
// an error of the run, printed again at the end, and the executable fails.
inline std::vector<std::string> &diferencias() {
  static std::vector<std::string> d;
  return d;
}
inline void diferencia(benchmark::State &s, const std::string &que) {
  s.SkipWithError(que.c_str());
  diferencias().push_back(que);
}

// A goal in time for a run of ours that finds up to `filas` rows (its counter
// "filas"): under `segundos`.
struct Tope {
  double filas, segundos;
};

struct ParCociente {
  ParCociente(std::string nuestro, std::string directo, double filas = 0, double objetivo = 0,
              std::string etiqueta = {}, std::string contador = {}, std::string motivo = {},
              std::vector<Tope> topes = {}, std::string suelo = {})
      : nuestro(std::move(nuestro)), directo(std::move(directo)), filas(filas), objetivo(objetivo),
        etiqueta(std::move(etiqueta)), contador(std::move(contador)), motivo(std::move(motivo)),
        topes(std::move(topes)), suelo(std::move(suelo)) {}
  std::string nuestro, directo;
  double filas;            // > 0: also the time per row
  double objetivo;         // > 0: the ratio the goal allows, printed beside it
  std::string etiqueta;    // the line's name when one run is in two pairs
  std::string contador;    // not empty: the pair compares this counter of both runs, not their time
  std::string motivo;      // why the goal is missed, when it is (from profiling it)
  std::vector<Tope> topes; // goals in time, by the rows found; the first that holds them
  std::string suelo;       // not empty: a run of the least work any way must do, printed
                           // beside the goal in time
};

class Cocientes : public benchmark::ConsoleReporter {
public:
  Cocientes(std::string titulo, std::vector<ParCociente> pares)
      : titulo_(std::move(titulo)), pares_(std::move(pares)) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
      const std::string n = r.benchmark_name();
      const double m = benchmark::GetTimeUnitMultiplier(r.time_unit);
      Medidas &d = medidas_[n];
      d.tiempo.push_back(r.error_occurred ? 0 : r.GetAdjustedRealTime() / m); // s
      d.cpu.push_back(r.error_occurred ? 0 : r.GetAdjustedCPUTime() / m);
      for (const auto &[c, v] : r.counters)
        d.contadores[c].push_back(r.error_occurred ? 0 : double(v));
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%s\n", titulo_.c_str());
    std::printf("  (cociente de las medianas y, entre paréntesis, de los mínimos; de %d rondas "
                "intercaladas tras una de calentamiento)\n",
                rondas(pares_.empty() ? std::string() : pares_.front().nuestro));
    for (const ParCociente &p : pares_) {
      const Resumen a = resumen(p.nuestro, p.contador), b = resumen(p.directo, p.contador);
      // A run that failed or did not run still has its line: a missing ratio
      // must be seen, not guessed from a shorter list.
      const std::string &nombre = p.etiqueta.empty() ? p.nuestro : p.etiqueta;
      if (a.minimo <= 0 || b.minimo <= 0) {
        std::printf("  %-18s n/a\n", nombre.c_str());
        continue;
      }
      const double cociente = a.mediana / b.mediana;
      std::printf("  %-18s %.2f (%.2f)", nombre.c_str(), cociente, a.minimo / b.minimo);
      const bool cumplido = cociente <= p.objetivo;
      if (p.objetivo > 0) {
        std::printf("  objetivo <= %.2f: %s", p.objetivo, cumplido ? "cumplido" : "NO cumplido");
        if (!cumplido)
          std::printf(" por %.0f%%", (cociente / p.objetivo - 1) * 100);
      }
      if (!p.contador.empty())
        std::printf("  (%s %.1f/%.1f; directo %.1f/%.1f)", p.contador.c_str(), a.mediana, a.minimo,
                    b.mediana, b.minimo);
      else if (p.filas > 0)
        std::printf("  (%.2f us por fila; directo %.2f us)", a.mediana * 1e6 / p.filas,
                    b.mediana * 1e6 / p.filas);
      else
        std::printf("  (%.3g/%.3g ms; directo %.3g/%.3g ms)", a.mediana * 1e3, a.minimo * 1e3,
                    b.mediana * 1e3, b.minimo * 1e3);
      if (p.objetivo > 0 && !cumplido && !p.motivo.empty())
        std::printf("\n  %-18s porque %s", "", p.motivo.c_str());
      std::printf("\n");
      tiempo(p);
    }
    if (!diferencias().empty()) {
      std::printf("\nLOS DOS LADOS NO DAN LO MISMO:\n");
      for (const std::string &d : diferencias())
        std::printf("  %s\n", d.c_str());
    }
    std::fflush(stdout);
  }

  // What main returns: not 0 when the two sides of a pair differed.
  int salida() const { return diferencias().empty() ? 0 : 1; }

private:
  struct Medidas {
    std::vector<double> tiempo, cpu;
    std::map<std::string, std::vector<double>> contadores;
  };
  struct Resumen {
    double minimo = 0, mediana = 0;
  };

  // The runs counted: all but the first when a name ran more than once.
  static std::vector<double> contadas(std::vector<double> v) {
    if (v.size() > 1)
      v.erase(v.begin());
    return v;
  }
  static Resumen resumir(std::vector<double> v) {
    v = contadas(std::move(v));
    if (v.empty() || *std::min_element(v.begin(), v.end()) <= 0)
      return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
  }

  // A name, also when the run added "/iterations:N" to it.
  static bool esDe(const std::string &n, const std::string &nombre) {
    return n == nombre || n.rfind(nombre + "/", 0) == 0;
  }
  const Medidas *medidas(const std::string &nombre) const {
    for (const auto &[n, d] : medidas_)
      if (esDe(n, nombre))
        return &d;
    return nullptr;
  }
  int rondas(const std::string &nombre) const {
    const Medidas *d = medidas(nombre);
    return d ? int(contadas(d->tiempo).size()) : 0;
  }
  Resumen resumen(const std::string &nombre, const std::string &contador) const {
    const Medidas *d = medidas(nombre);
    if (!d)
      return {};
    if (contador.empty())
      return resumir(d->tiempo);
    const auto i = d->contadores.find(contador);
    return i == d->contadores.end() ? Resumen{} : resumir(i->second);
  }

  // The goal in time of a pair that has one, beside its median time: where
  // it is missed, by how much, and whether the wait is the processor's or not
  // (a run that waits for the disk spends less processor time than it lasts).
  void tiempo(const ParCociente &p) const {
    const Medidas *d = medidas(p.nuestro);
    if (!d)
      return;
    const double filas = resumen(p.nuestro, "filas").mediana;
    const Resumen t = resumir(d->tiempo), cpu = resumir(d->cpu);
    for (const Tope &k : p.topes) {
      if (filas > k.filas)
        continue;
      const bool cumplido = t.mediana < k.segundos;
      std::printf("  %-18s %.1f ms, mínimo %.1f (CPU %.1f ms; %.0f filas)  objetivo < %.0f ms: %s",
                  "", t.mediana * 1e3, t.minimo * 1e3, cpu.mediana * 1e3, filas, k.segundos * 1e3,
                  cumplido ? "cumplido" : "NO cumplido");
      if (!cumplido) {
        std::printf(" por %.0f%%", (t.mediana / k.segundos - 1) * 100);
        if (cpu.mediana < k.segundos)
          std::printf("; el proceso solo ocupa %.0f ms: el resto es espera (el disco al "
                      "confirmar la escritura de las marcas, la carga de la máquina)",
                      cpu.mediana * 1e3);
        else if (!p.motivo.empty())
          std::printf("; %s", p.motivo.c_str());
      }
      std::printf("\n");
      if (const Medidas *f = p.suelo.empty() ? nullptr : medidas(p.suelo)) {
        const Resumen r = resumir(f->tiempo);
        std::printf("  %-18s suelo: %.1f ms, mínimo %.1f (el %.0f%% del objetivo): lo que "
                    "cuesta solo recorrer todas las fichas leyendo esas columnas, sin comparar "
                    "nada\n",
                    "", r.mediana * 1e3, r.minimo * 1e3, r.mediana / k.segundos * 100);
      }
      return;
    }
  }

  std::string titulo_;
  std::vector<ParCociente> pares_;
  std::map<std::string, Medidas> medidas_;
};
