#include "transactions/transaction_registry.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/log.h"
#include "framework/services/sql_running.h"

namespace kelpa {

using fw::Answer;
using fw::Json;
using Clock = std::chrono::steady_clock;

namespace {

std::int64_t now_ticks() { return Clock::now().time_since_epoch().count(); }

std::string aborted_text(std::uint64_t id, const std::string& error) {
  return "transaction " + std::to_string(id) + " was rolled back after an error that ended it (" + error +
         "); nothing more runs in it";
}

}  // namespace

std::string TransactionRegistry::unknown_text(std::uint64_t id) {
  return "unknown or already-closed transaction id: " + std::to_string(id);
}

struct TransactionRegistry::Entry {
  enum class Slot { Open, Closed, CommitFailed, Aborted };

  Entry(std::uint64_t entry_id, std::string entry_window, std::shared_ptr<fw::sql::Transaction> transaction)
      : id(entry_id), window(std::move(entry_window)), tx(std::move(transaction)), last_used(now_ticks()) {}

  const std::uint64_t id;
  const std::string window;
  const std::shared_ptr<fw::sql::Transaction> tx;

  // Held for a whole statement or COMMIT. The jobs of one id run on one worker anyway; the lock
  // keeps the slot's rules in one place.
  std::mutex mutex;
  Slot slot = Slot::Open;
  std::string aborted;  // the error after which the database ended the transaction

  // Why a statement or a COMMIT may not run now; nothing while the transaction is open.
  std::optional<Answer> refusal() const {
    switch (slot) {
      case Slot::Open:
        return std::nullopt;
      case Slot::Aborted:
        return Answer::failure(aborted_text(id, aborted));
      default:
        return Answer::failure(unknown_text(id));
    }
  }

  std::atomic<int> pending{0};          // jobs queued or running
  std::atomic<std::int64_t> last_used;  // when the last job finished (steady clock ticks)
};

struct TransactionRegistry::Core : std::enable_shared_from_this<Core> {
  explicit Core(TransactionOptions o) : options(o) {}

  const TransactionOptions options;
  std::atomic<std::uint64_t> next_id{1};

  mutable std::mutex mutex;  // the two maps
  std::map<std::uint64_t, std::shared_ptr<Entry>> transactions;
  std::map<std::string, std::uint64_t> page_epochs;  // bumped whenever a window's page is gone

  std::shared_ptr<Entry> lookup(std::uint64_t id) const {
    std::lock_guard lock(mutex);
    auto it = transactions.find(id);
    return it == transactions.end() ? nullptr : it->second;
  }

  std::shared_ptr<Entry> take(std::uint64_t id) {
    std::lock_guard lock(mutex);
    auto it = transactions.find(id);
    if (it == transactions.end()) return nullptr;
    auto e = it->second;
    transactions.erase(it);
    return e;
  }

  void forget(const std::shared_ptr<Entry>& e) {
    std::lock_guard lock(mutex);
    auto it = transactions.find(e->id);
    if (it != transactions.end() && it->second == e) transactions.erase(it);
  }

  // Queues `job` behind the id's earlier work; it runs under the entry's lock.
  void submit(const std::shared_ptr<Entry>& e, std::function<Answer(Entry&, fw::sql::Transaction&)> job, Reply reply) {
    ++e->pending;
    e->tx->run([e, job = std::move(job), reply = std::move(reply)](fw::sql::Transaction& tx) {
      Answer answer;
      {
        std::lock_guard lock(e->mutex);
        answer = job(*e, tx);
      }
      e->last_used = now_ticks();
      --e->pending;
      reply(std::move(answer));
    });
  }

  // Runs one statement on an open transaction.
  void statement(std::uint64_t id, std::function<Answer(fw::sql::Transaction&)> run, Reply reply) {
    auto e = lookup(id);
    if (!e) {
      reply(Answer::failure(unknown_text(id)));
      return;
    }
    submit(
        e,
        [run = std::move(run)](Entry& entry, fw::sql::Transaction& tx) {
          if (auto refused = entry.refusal()) return *refused;
          try {
            return run(tx);
          } catch (const fw::sql::SqlError& err) {
            if (!tx.open()) {
              // SQLite rolled the transaction back itself; the bridge has closed it for good.
              entry.slot = Entry::Slot::Aborted;
              entry.aborted = err.what();
            }
            return Answer::failure(fw::one_line(err.what()));
          }
        },
        std::move(reply));
  }

  // Rolls back an entry that is already out of the map.
  void roll_back(const std::shared_ptr<Entry>& e, Reply reply) {
    submit(
        e,
        [](Entry& entry, fw::sql::Transaction& tx) {
          const Entry::Slot was = std::exchange(entry.slot, Entry::Slot::Closed);
          switch (was) {
            case Entry::Slot::Closed:
              return Answer::failure(unknown_text(entry.id));
            case Entry::Slot::CommitFailed:
            case Entry::Slot::Aborted:
              return Answer::success(nullptr);  // nothing is held any more
            case Entry::Slot::Open:
              break;
          }
          if (!tx.open()) return Answer::success(nullptr);  // SQLite ended it with a stopped statement
          try {
            tx.rollback();
            return Answer::success(nullptr);
          } catch (const fw::sql::SqlError& err) {
            return Answer::failure(fw::one_line(err.what()));
          }
        },
        std::move(reply));
  }

  void roll_back_quietly(const std::shared_ptr<Entry>& e, const std::string& why) {
    fw::log_line("transactions", "rolling back transaction " + std::to_string(e->id) + " of window " +
                                     (e->window.empty() ? "(none)" : e->window) + ": " + why);
    roll_back(e, [id = e->id](Answer a) {
      if (!a.ok) fw::log_line("transactions", "rollback of transaction " + std::to_string(id) + " failed: " + a.error);
    });
  }

  // Rolls the transaction back once it has run no statement for the idle time. The check is
  // timed on the database's timer and timed again when a statement ran meanwhile.
  void watch(const std::shared_ptr<Entry>& e, const std::shared_ptr<fw::Timer>& timer) {
    const auto limit = std::chrono::duration_cast<Clock::duration>(options.idle_timeout);
    const Clock::time_point when =
        e->pending.load() > 0 ? Clock::now() + limit
                              : Clock::time_point(Clock::duration(e->last_used.load())) + limit + Clock::duration(1);
    timer->at(when, [weak_core = weak_from_this(), weak_entry = std::weak_ptr<Entry>(e),
                     weak_timer = std::weak_ptr<fw::Timer>(timer)] {
      auto core = weak_core.lock();
      auto entry = weak_entry.lock();
      auto again = weak_timer.lock();
      if (core && entry && again) core->check_idle(entry, again);
    });
  }

  void check_idle(const std::shared_ptr<Entry>& e, const std::shared_ptr<fw::Timer>& timer) {
    const auto limit = std::chrono::duration_cast<Clock::duration>(options.idle_timeout).count();
    bool idle = false;
    {
      std::lock_guard lock(mutex);
      auto it = transactions.find(e->id);
      if (it == transactions.end() || it->second != e) return;  // ended meanwhile
      if (e->pending.load() == 0 && now_ticks() - e->last_used.load() > limit) {
        transactions.erase(it);
        idle = true;
      }
    }
    if (idle) {
      roll_back_quietly(e, "no statement for " + std::to_string(options.idle_timeout.count()) + " ms");
    } else {
      watch(e, timer);
    }
  }
};

TransactionRegistry::TransactionRegistry(TransactionOptions options) : core_(std::make_shared<Core>(options)) {}

TransactionRegistry::~TransactionRegistry() = default;

std::size_t TransactionRegistry::size() const {
  std::lock_guard lock(core_->mutex);
  return core_->transactions.size();
}

void TransactionRegistry::begin(const fw::sql::DbInstances& databases, const std::string& db, const std::string& window,
                                Reply reply) {
  auto database = databases.find(db);
  if (!database) {
    reply(Answer::failure("database not loaded: " + db));
    return;
  }
  std::uint64_t epoch;
  {
    std::lock_guard lock(core_->mutex);
    epoch = core_->page_epochs[window];
  }
  database->begin(window, [core = core_, window, epoch, timer = database->timer(),
                           reply = std::move(reply)](fw::Result<std::shared_ptr<fw::sql::Transaction>> r) {
    if (!r) {
      reply(Answer::failure(r.error()));
      return;
    }
    std::shared_ptr<Entry> entry;
    {
      std::lock_guard lock(core->mutex);
      if (core->page_epochs[window] == epoch) {
        const std::uint64_t id = core->next_id.fetch_add(1);
        entry = std::make_shared<Entry>(id, window, r.value());
        core->transactions.emplace(id, entry);
      }
    }
    if (!entry) {
      // Dropping the transaction rolls it back and frees the database for the others.
      r.value().reset();
      reply(Answer::failure("the page that began this transaction is gone; the transaction was rolled back"));
      return;
    }
    core->watch(entry, timer);
    reply(Answer::success(entry->id));
  });
}

void TransactionRegistry::execute(std::uint64_t id, std::string sql, Json values, Reply reply) {
  core_->statement(
      id,
      [sql = std::move(sql), values = std::move(values)](fw::sql::Transaction& tx) {
        return Answer::success(tx.execute(sql, values).to_json());
      },
      std::move(reply));
}

void TransactionRegistry::select(std::uint64_t id, std::string sql, Json values, Reply reply) {
  core_->statement(
      id,
      [sql = std::move(sql), values = std::move(values)](fw::sql::Transaction& tx) {
        return Answer::success_text(tx.select(sql, values));
      },
      std::move(reply));
}

void TransactionRegistry::commit(std::uint64_t id, Reply reply) {
  auto e = core_->lookup(id);
  if (!e) {
    reply(Answer::failure(unknown_text(id)));
    return;
  }
  core_->submit(
      e,
      [](Entry& entry, fw::sql::Transaction& tx) {
        if (auto refused = entry.refusal()) return *refused;
        try {
          tx.commit();
        } catch (const fw::sql::SqlError& err) {
          // The bridge rolled back; the id stays until the page releases it with a rollback.
          entry.slot = Entry::Slot::CommitFailed;
          return Answer::failure(fw::one_line(err.what()));
        }
        entry.slot = Entry::Slot::Closed;
        return Answer::success(nullptr);
      },
      // Only a commit that succeeded answers a value; its id goes once the entry is unlocked.
      [core = core_, e, reply = std::move(reply)](Answer a) {
        if (a.ok) core->forget(e);
        reply(std::move(a));
      });
}

void TransactionRegistry::rollback(std::uint64_t id, Reply reply) {
  auto e = core_->take(id);
  if (!e) {
    reply(Answer::failure(unknown_text(id)));
    return;
  }
  core_->roll_back(e, std::move(reply));
}

void TransactionRegistry::page_gone(const std::string& window) {
  std::vector<std::shared_ptr<Entry>> gone;
  {
    std::lock_guard lock(core_->mutex);
    ++core_->page_epochs[window];
    for (auto it = core_->transactions.begin(); it != core_->transactions.end();) {
      if (it->second->window == window) {
        gone.push_back(it->second);
        it = core_->transactions.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& e : gone) {
    e->tx->stop(fw::sql::kPageGoneReason);  // a statement under way ends now, not at its own pace
    core_->roll_back_quietly(e, "its page is gone");
  }
}

void roll_back_transactions_of_gone_pages(fw::Application& app, const std::string& label,
                                          const fw::WindowEvent& event) {
  if (event.kind != fw::WindowEventKind::PageGone && event.kind != fw::WindowEventKind::Destroyed) return;
  if (auto registry = app.states().try_get<TransactionRegistry>()) registry->page_gone(label);
}

}  // namespace kelpa
