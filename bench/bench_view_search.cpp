// Incremental search of the owners view: 100,000 owners, one locate per keystroke over the rows
// the view holds (keys folded once at load, compared in the current order). Goal: <= 5 ms a
// keystroke, median.
//
//   bench_view_search [--benchmark_* options]

#include "mainwindow/ViewRowsIndex.h"
#include "mainwindow/ViewSearchTables.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kOwners = 100000;

db::Rows owners()
{
    static const char* const surnames[] = {"Kováč", "Hrivnák", "Ďurčo", "Šťastný", "Múdry", "Horváth", "Ľahký",
                                           "Novák", "Čierny", "Podhradský", "Baláž", "Šimko", "Žiak", "Kráľ"};
    static const char* const names[] = {"Ján", "Ľudovít", "Mária", "Ondrej", "Štefan", "Zuzana", "Anna", "Pavol"};
    db::Rows r;
    r.columns = {"CLV", "VLA"};
    r.rows.reserve(kOwners);
    quint64 s = 42;
    auto next = [&s] { s = s * 6364136223846793005ULL + 1442695040888963407ULL; return quint32(s >> 33); };
    for (int i = 0; i < kOwners; ++i) {
        const QString vla = QString::fromUtf8(surnames[next() % 14]) + u' ' + QString::fromUtf8(names[next() % 8])
                            + QStringLiteral(", Hlavná %1, Ordavinovo").arg(next() % 500);
        r.rows.append(QVariantList{qint64(next() % 20000 + 1), vla});
    }
    return r;
}

ViewRowsIndex& loadedIndex()
{
    static ViewRowsIndex index = [] {
        ViewRowsIndex i;
        i.load(owners(), viewsearch::indexTags(viewtables::DataView::Owners),
               viewsearch::searchFields(viewtables::DataView::Owners), QStringLiteral("VLA"));
        return i;
    }();
    return index;
}

// One iteration is one keystroke: the prefixes a user types in turn, and text found nowhere
// (the whole view scanned every time). The time per iteration is the time per keystroke.
void BM_OwnersKeystroke(benchmark::State& state, const char* typed)
{
    ViewRowsIndex& index = loadedIndex();
    const QString text = QString::fromUtf8(typed);
    QStringList prefixes;
    for (int n = 1; n <= text.size(); ++n)
        prefixes.append(text.left(n));
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.locate(QStringLiteral("VLA"), prefixes[i]));
        i = (i + 1) % prefixes.size();
    }
}
BENCHMARK_CAPTURE(BM_OwnersKeystroke, novak, "novák ján")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_OwnersKeystroke, ziak, "ŽIAK PAVOL, HLAVNÁ 49")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_OwnersKeystroke, nowhere, "xyzw")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Sorting the view by a sort-menu item (number, then name).
void BM_OwnersSort(benchmark::State& state)
{
    ViewRowsIndex& index = loadedIndex();
    bool byName = false;
    for (auto _ : state) {
        index.setActiveIndex(byName ? QStringLiteral("VLA") : QStringLiteral("CLV"));
        byName = !byName;
    }
    index.setActiveIndex(QStringLiteral("VLA"));
}
BENCHMARK(BM_OwnersSort)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Loading the view's rows: the search keys of both fields folded once.
void BM_OwnersLoad(benchmark::State& state)
{
    const db::Rows rows = owners();
    for (auto _ : state) {
        ViewRowsIndex index;
        index.load(rows, viewsearch::indexTags(viewtables::DataView::Owners),
                   viewsearch::searchFields(viewtables::DataView::Owners), QStringLiteral("CLV"));
        benchmark::DoNotOptimize(index.rowCount());
    }
}
BENCHMARK(BM_OwnersLoad)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
