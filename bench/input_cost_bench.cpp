// What a user's key costs the program's own event handling when a list of
// the window has many rows selected, against the same key with one row
// selected, in one run.
//
//   CALVENTO_BENCH_SELECTED_ROWS=20000 calvento_bench --benchmark_filter=InputCost
//
// A window holds a list of CALVENTO_BENCH_SELECTED_ROWS rows (default
// 20,000) and a search box. In one window every row is selected, each as a
// range of its own (as rows picked one by one with Ctrl are); in the other
// only the first row is. The user types a letter into the search box and
// takes it back, 200 times a round, in both windows in turn, through the
// program's application object (whose notes of what each window shows are
// what is measured). CALVENTO_BENCH_REPEAT rounds (default 3); the medians
// per key and their ratio are printed. The goal: the same cost either way.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

int selectedRowCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_SELECTED_ROWS");
    return n > 0 ? n : 20000;
}

int roundCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_REPEAT");
    return n > 0 ? n : 3;
}

[[noreturn]] void stop(const char *what)
{
    std::fprintf(stderr, "input cost: %s\n", what);
    std::exit(1);
}

struct ListWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTreeWidget *list = new QTreeWidget(window.get());
    QLineEdit *search = new QLineEdit(window.get());

    ListWindow(int rows, int selected)
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(search);
        layout->addWidget(list);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        QList<QTreeWidgetItem *> items;
        items.reserve(rows);
        for (int i = 0; i < rows; ++i)
            items << new QTreeWidgetItem({QStringLiteral("员工%1").arg(i)});
        list->addTopLevelItems(items);
        for (int i = 0; i < selected; ++i)
            list->selectionModel()->select(list->model()->index(i, 0), QItemSelectionModel::Select);
        window->show();
        search->setFocus();
        QCoreApplication::processEvents();
    }
};

void typeAndTakeBack(QLineEdit *box)
{
    for (const auto &[key, text] : {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Backspace, QString()}})
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(box, &event);
        }
}

// Milliseconds per key of `keys` keys typed into the window's search box.
double msPerKey(ListWindow &w, int keys)
{
    const auto start = Clock::now();
    for (int i = 0; i < keys / 2; ++i)
        typeAndTakeBack(w.search);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / keys;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_InputCost(benchmark::State &state)
{
    const int rows = selectedRowCount();
    constexpr int Keys = 400;
    std::vector<double> many, one;
    for (auto _ : state) {
        ListWindow manySelected(rows, rows);
        ListWindow oneSelected(rows, 1);
        if (manySelected.list->selectionModel()->selection().size() != rows)
            stop("the rows are not selected one range each");
        msPerKey(manySelected, 20); // the first notes of each window
        msPerKey(oneSelected, 20);
        for (int round = 0; round < roundCount(); ++round) {
            many.push_back(msPerKey(manySelected, Keys));
            one.push_back(msPerKey(oneSelected, Keys));
        }
        if (!manySelected.search->text().isEmpty() || manySelected.list->selectedItems().size() != rows)
            stop("the keys changed what the window shows");
        state.SetIterationTime(median(many) / 1000);
    }
    const double ratio = median(many) / median(one);
    std::printf("A key with %d rows selected, one range each: %.4f ms; with one row selected: %.4f ms;"
                " %.2f x (median of %d rounds of %d keys)\n",
                rows, median(many), median(one), ratio, roundCount(), Keys);
    state.counters["many_ms"] = median(many);
    state.counters["one_ms"] = median(one);
    state.counters["ratio"] = ratio;
}

} // namespace

BENCHMARK(BM_InputCost)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
