#pragma once

#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/suit_items.h"
#include "platform/db/db_error.h"

#include <QString>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace payroll {

// A stored value that no computed value equals: a NULL (which the row
// computes with as 0 and writes as 0), or a row that must be written anyway.
// A quiet NaN with a payload of its own, so a NaN stored on a server still
// counts as the value it is.
inline double unequalStoredValue() { return std::bit_cast<double>(std::uint64_t(0x7ff8c0ffee5a1a7eULL)); }

// A run of a month's rows as read, then as computed.
struct MonthRowBlock {
    std::vector<int> employees;
    // Read: per row fTotal, then the items, as stored (a NULL, or a value in
    // a column after the last item, as unequalStoredValue()). Let go once
    // the block is computed.
    std::vector<double> rows;
    // Computed: the rows whose values change (their place in the block, in
    // order) and the values to write, fTotal and the items, per such row.
    std::vector<int> changedRows;
    std::vector<double> changedValues;

    // The first row that cannot be written, and why: its formula was refused
    // (the error as it was raised), or one of its values is beyond the
    // stored number's range (its items as computed).
    enum class Fault { None, Refused, OutOfRange, Other };
    int faultRow = -1;
    Fault fault = Fault::None;
    QString refusalText;
    QString refusalStatement;
    platform::EngineFailure refusalCause = platform::EngineFailure::Other;
    TSuitArray faultItems;
    std::exception_ptr otherFault;

    bool computed = false; // guarded by the workers' lock
};

// Computes the rows of blocks, one row at a time in item order, with an item
// array of its own: each thread has one.
class MonthRowComputation {
public:
    // `formulas` (element k: the bound formula of item k) and `computedItems`
    // (the items with a formula, ascending) outlive the computation.
    MonthRowComputation(const TSuitArray &layout, const std::vector<BoundFormula> &formulas,
                        const std::vector<int> &computedItems);

    // Never throws: a row that cannot be computed or written ends the block
    // as its fault.
    void compute(MonthRowBlock &block);

private:
    TSuitArray m_items;
    const std::vector<BoundFormula> *m_formulas;
    const std::vector<int> *m_computedItems;
};

// A few threads computing the blocks handed to them while the caller reads
// the next ones. Without threads, submit() computes the block itself.
class MonthRowWorkers {
public:
    MonthRowWorkers(const MonthRowComputation &prototype, int threads);
    ~MonthRowWorkers(); // blocks not begun are dropped; running ones finish

    void submit(MonthRowBlock &block);
    void waitFor(MonthRowBlock &block);

    // The threads worth starting on this computer (0: compute in the caller).
    static int threadsAvailable();

    MonthRowWorkers(const MonthRowWorkers &) = delete;
    MonthRowWorkers &operator=(const MonthRowWorkers &) = delete;

private:
    void run(MonthRowComputation &computation);

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<MonthRowBlock *> m_queue;
    bool m_stopping = false;
    std::deque<MonthRowComputation> m_computations;
    std::vector<std::thread> m_threads;
};

} // namespace payroll
