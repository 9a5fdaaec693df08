#include "commands/registration.h"
#include "app/states.h"
#include "data/data_dir.h"
#include "framework/core/app.h"

namespace kelpa {

using fw::Call;
using fw::Json;

// The database URL, the transaction bridge and the record of a failed database load.
void register_database_commands(fw::CommandTable& t) {
  t.async("begin_transaction", [](Call& c) -> Json {
    c.args().text("db");
    not_available(c);
  });
  t.async("commit_transaction", [](Call& c) -> Json {
    c.args().u64("id");
    not_available(c);
  });
  t.async("execute_in_transaction", [](Call& c) -> Json {
    auto a = c.args();
    a.u64("id");
    a.text("sql");
    a.list("values");
    not_available(c);
  });
  t.sync("get_db_load_failure", [](Call& c) -> Json {
    c.app.states().require<DbLoadFailure>(c.command(), "state");
    not_available(c);
  });
  t.sync("get_db_url", [](Call&) -> Json { return resolve_db_url(); });
  t.sync("record_db_load_failure", [](Call& c) -> Json {
    c.app.states().require<DbLoadFailure>(c.command(), "state");
    c.args().text("message");
    not_available(c);
  });
  t.async("rollback_transaction", [](Call& c) -> Json {
    c.args().u64("id");
    not_available(c);
  });
  t.async("select_in_transaction", [](Call& c) -> Json {
    auto a = c.args();
    a.u64("id");
    a.text("sql");
    a.list("values");
    not_available(c);
  });
}

}  // namespace kelpa
