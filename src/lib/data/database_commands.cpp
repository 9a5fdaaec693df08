#include "app/states.h"
#include "commands/registration.h"
#include "data/data_dir.h"
#include "framework/core/app.h"
#include "framework/services/sql_pool.h"
#include "transactions/transaction_registry.h"

namespace kelpa {

using fw::Call;
using fw::Json;
using fw::Responder;

namespace {

TransactionRegistry::Reply answer_through(Responder responder) {
  return [responder = std::move(responder)](fw::Answer a) { responder.respond(std::move(a)); };
}

std::shared_ptr<TransactionRegistry> registry(const Call& c) {
  return c.app.states().require<TransactionRegistry>(c.command(), "registry");
}

}  // namespace

// The database URL, the transaction bridge and the record of a failed database load.
//
// The five transaction commands start on the main thread, where their arguments are read and the
// calling window's page is known, and hand their statements to the database's own connection
// workers; the answer comes back from there. Waiting for the write turn or for a statement
// therefore never holds a thread of the general worker pool, which capture and the windows need.
// execute_in_transaction and select_in_transaction: the registry, then `id`, `sql` and `values`.
using StatementMethod = void (TransactionRegistry::*)(std::uint64_t, std::string, Json, TransactionRegistry::Reply);
fw::CommandTable::DeferredBody statement_command(StatementMethod method) {
  return [method](Call& c, Responder r) {
    auto reg = registry(c);
    auto a = c.args();
    const auto id = a.u64("id");
    std::string sql = a.text("sql");
    Json values = a.list("values");
    ((*reg).*method)(id, std::move(sql), std::move(values), answer_through(std::move(r)));
  };
}

void register_database_commands(fw::CommandTable& t) {
  t.deferred("begin_transaction", [](Call& c, Responder r) {
    auto databases = c.app.states().require<fw::sql::DbInstances>(c.command(), "dbInstances");
    auto reg = registry(c);
    const std::string db = c.args().text("db");
    reg->begin(*databases, db, c.inv.window_label, answer_through(std::move(r)));
  });
  t.deferred("commit_transaction", [](Call& c, Responder r) {
    auto reg = registry(c);
    const auto id = c.args().u64("id");
    reg->commit(id, answer_through(std::move(r)));
  });
  // Statements carry note text and the id lists of actions over many notes.
  t.deferred("execute_in_transaction", statement_command(&TransactionRegistry::execute), fw::kContentRequestLimit);
  t.sync("get_db_load_failure", [](Call& c) -> Json {
    auto state = c.app.states().require<DbLoadFailure>(c.command(), "state");
    std::lock_guard lock(state->mutex);
    return state->message ? Json(*state->message) : Json(nullptr);
  });
  t.sync("get_db_url", [](Call&) -> Json { return resolve_db_url(); });
  t.sync("record_db_load_failure", [](Call& c) -> Json {
    auto state = c.app.states().require<DbLoadFailure>(c.command(), "state");
    std::string message = c.args().text("message");
    std::lock_guard lock(state->mutex);
    if (!state->message) state->message = std::move(message);  // the first failure of the run wins
    return *state->message;
  });
  t.deferred("rollback_transaction", [](Call& c, Responder r) {
    auto reg = registry(c);
    const auto id = c.args().u64("id");
    reg->rollback(id, answer_through(std::move(r)));
  });
  t.deferred("select_in_transaction", statement_command(&TransactionRegistry::select), fw::kContentRequestLimit);
}

}  // namespace kelpa
