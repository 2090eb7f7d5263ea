#pragma once
// Whole pictures painted on a thread of Qt's global pool.
//
// Qt's raster engine cuts a fill of more than about a hundred spans (a
// picture laid over another, a brown horizon across the chart) into pieces
// for its global pool and waits for them, unless it is painting on one of
// that pool's own threads. On two cores the hand-overs cost more than the
// fills: the chart painted whole took 10 ms by the clock on the GUI thread
// and 4 ms on a pool thread.
//
// A job is waited for from outside the pool, never from another job: with
// every pool thread waiting, the jobs they wait for would never start.

#include <QThreadPool>
#include <future>
#include <memory>
#include <utility>

namespace dishaim::sky {

template <typename Result>
class PaintJob {
 public:
  // Starts `job` (callable once, returning Result) on Qt's global pool.
  template <typename Job>
  explicit PaintJob(Job job) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    result_ = task->get_future();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
  }
  PaintJob(PaintJob&&) noexcept = default;
  PaintJob& operator=(PaintJob&& other) noexcept {
    Wait();
    result_ = std::move(other.result_);
    return *this;
  }
  // A job is waited for as it goes: nothing it paints with may outlive the
  // window or the application.
  ~PaintJob() { Wait(); }

  // The job's result, once it has finished; what it threw is thrown here.
  Result get() { return result_.get(); }

 private:
  void Wait() const {
    if (result_.valid()) result_.wait();
  }

  std::future<Result> result_;
};

}  // namespace dishaim::sky
