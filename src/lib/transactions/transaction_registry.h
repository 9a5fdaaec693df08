#pragma once
// The transaction bridge: `begin_transaction`, `execute_in_transaction`, `select_in_transaction`,
// `commit_transaction` and `rollback_transaction`. A page opens a write transaction on one pooled
// connection of a loaded database and runs its statements there until it commits or rolls back.
//
// Ids are handed out from 1 upward, only after BEGIN succeeded, and never reused in a run. The
// statements of one id run one at a time, in the order their requests arrived, on the database's
// connection worker (never on the general worker pool); the answers go back through `Reply`.
//
// A transaction never outlives the page that began it: when a window's page reloads, navigates or
// its window closes (page_gone), and when a transaction has run no statement for `idle_timeout`,
// it is rolled back and its id answers as unknown. After an error that made SQLite roll the
// transaction back itself, or a failed COMMIT, the bridge has rolled back and later statements on
// that id fail: nothing ever runs outside the transaction the page asked for.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/app.h"
#include "framework/services/sql_pool.h"

namespace kelpa {

struct TransactionOptions {
  // Far longer than any real transaction; meanwhile every other writer waits behind it.
  std::chrono::milliseconds idle_timeout{20000};
};

class TransactionRegistry {
 public:
  using Reply = std::function<void(fw::Answer)>;  // called once, from any thread

  explicit TransactionRegistry(TransactionOptions options = {});
  ~TransactionRegistry();
  TransactionRegistry(const TransactionRegistry&) = delete;
  TransactionRegistry& operator=(const TransactionRegistry&) = delete;

  // `window` is the calling window's label (empty for a caller that is no window).
  void begin(const fw::sql::DbInstances& databases, const std::string& db, const std::string& window, Reply reply);
  void execute(std::uint64_t id, std::string sql, fw::Json values, Reply reply);
  void select(std::uint64_t id, std::string sql, fw::Json values, Reply reply);
  void commit(std::uint64_t id, Reply reply);
  void rollback(std::uint64_t id, Reply reply);

  // The page shown in `window` is gone: a statement of its open transactions that is running is
  // stopped, they are rolled back, and a begin it sent that has not finished yet rolls back as
  // soon as it does.
  void page_gone(const std::string& window);

  // How many ids are known (open, or failed and not yet released).
  std::size_t size() const;

  static std::string unknown_text(std::uint64_t id);

 private:
  struct Entry;
  struct Core;
  std::shared_ptr<Core> core_;
};

// The window-event handler that start-up installs: a window whose page is gone (PageGone) or
// which was destroyed loses its open transactions.
void roll_back_transactions_of_gone_pages(fw::Application& app, const std::string& label, const fw::WindowEvent& event);

}  // namespace kelpa
