// Statements on the running program's notes.db through its own SQL service.
import assert from "node:assert/strict";

async function run(app, command, query, values) {
  const db = (await app.invoke("get_db_url")).value;
  const reply = await app.invoke(command, { db, query, values });
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

/** Runs a statement that answers no rows. */
export async function sql(app, query, values = []) {
  await run(app, "sql.execute", query, values);
}

/** Runs a query and answers its rows. */
export function select(app, query, values = []) {
  return run(app, "sql.select", query, values);
}
