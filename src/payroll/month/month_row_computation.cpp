/*
 * Recomputes a month's salary rows in blocks and keeps only the rows whose values change, using
 * worker threads when the computer has cores to spare. Each MonthRowComputation holds its own copy
 * of the item array, one per thread. The caller submits each block as it is read and calls waitFor
 * before using changedRows and changedValues. The queue holds the block's address, so the block
 * must live until computed is set.
 */
#include "payroll/month/month_row_computation.h"

#include "payroll/formula/formula_engine.h"

#include <algorithm>
#include <cmath>

namespace payroll {

namespace {

// Bit patterns are compared, not values with ==. So the marker equals only itself, and a stored
// NaN with another payload, or -0.0 against 0.0, counts as different.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

} // namespace

MonthRowComputation::MonthRowComputation(const TSuitArray &layout, const std::vector<BoundFormula> &formulas,
                                         const std::vector<int> &computedItems)
    : m_items(layout), m_formulas(&formulas), m_computedItems(&computedItems)
{
}

void MonthRowComputation::compute(MonthRowBlock &block)
{
    const int n = m_items.itemCount();
    // Column 0 is fTotal, then items 1..n: 3 items give rows of 4 doubles.
    const size_t width = size_t(n) + 1;
    const double unequal = unequalStoredValue();
    const size_t rowCount = block.employees.size();
    for (size_t r = 0; r < rowCount; ++r) {
        double *row = block.rows.data() + r * width;
        for (int k = 1; k <= n; ++k)
            m_items[k].Value = sameBits(row[k], unequal) ? 0.0L : row[k]; // NULL computes as 0
        try {
            // Each computed value is put into m_items before the next item is computed. Items
            // without a formula keep their stored value.
            for (const int k : *m_computedItems)
                m_items[k].Value = ComputeItem((*m_formulas)[size_t(k)], m_items, k);
        } catch (const platform::DbError &refused) {
            // Swapping with an empty vector frees the read values at once; clear() would keep the
            // capacity.
            std::vector<double>().swap(block.rows);
            block.faultRow = int(r);
            block.fault = MonthRowBlock::Fault::Refused;
            block.refusalText = refused.engineText();
            block.refusalStatement = refused.statement();
            block.refusalCause = refused.failure();
            return;
        } catch (...) {
            std::vector<double>().swap(block.rows);
            block.faultRow = int(r);
            block.fault = MonthRowBlock::Fault::Other;
            block.otherFault = std::current_exception();
            return;
        }
        // Every row would be written anew: one whose value cannot be
        // stored stops the month even when it holds that value already.
        for (int k = 1; k <= n; ++k) {
            if (!std::isfinite(double(m_items[k].Value))) {
                block.faultRow = int(r);
                block.fault = MonthRowBlock::Fault::OutOfRange;
                block.faultItems = m_items;
                std::vector<double>().swap(block.rows);
                return;
            }
        }

        const double total = n > 0 ? double(m_items[n].Value) : 0.0;
        // A NULL or a marked column never matches, so such a row is always written.
        bool same = sameBits(row[0], total);
        for (int k = 1; same && k <= n; ++k)
            same = sameBits(row[k], double(m_items[k].Value));
        if (same)
            continue;
        // changedValues grows by n+1 per changed row, total first, in the same layout as the rows
        // as read.
        block.changedRows.push_back(int(r));
        block.changedValues.push_back(total);
        for (int k = 1; k <= n; ++k)
            block.changedValues.push_back(double(m_items[k].Value));
    }
    // The reader's next blocks take the memory back.
    std::vector<double>().swap(block.rows);
}

MonthRowWorkers::MonthRowWorkers(const MonthRowComputation &prototype, int threads)
{
    // One computation exists even for 0 threads, and submit then runs it in the caller.
    for (int t = 0; t < std::max(threads, 1); ++t)
        m_computations.push_back(prototype);
    for (int t = 0; t < threads; ++t)
        m_threads.emplace_back([this, t] { run(m_computations[size_t(t)]); });
}

MonthRowWorkers::~MonthRowWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Queued blocks are dropped. A thread finishes the block it holds, then sees m_stopping
        // and returns.
        m_queue.clear();
    }
    m_work.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

int MonthRowWorkers::threadsAvailable()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // The caller reads while they compute; a few keep up with the reading.
    return cores > 1 ? int(std::min(cores - 1, 3u)) : 0;
}

void MonthRowWorkers::submit(MonthRowBlock &block)
{
    if (m_threads.empty()) {
        m_computations.front().compute(block);
        block.computed = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(&block);
    }
    m_work.notify_one();
}

void MonthRowWorkers::waitFor(MonthRowBlock &block)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return block.computed; });
}

void MonthRowWorkers::run(MonthRowComputation &computation)
{
    for (;;) {
        MonthRowBlock *block = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            block = m_queue.front();
            m_queue.pop_front();
        }
        computation.compute(*block);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The flag is set under the lock so that waitFor's predicate cannot miss the change
            // before m_done is notified.
            block->computed = true;
        }
        m_done.notify_all();
    }
}

} // namespace payroll
