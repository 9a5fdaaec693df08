// Seeds the tasks of a data folder for the Tasks page benchmark (bench/tasks_page.sh): the first
// 2,000 tasks through the tasks repository and `kelpa_sqlhost`, as a page would (every 50th one
// pinned, one in a thousand with a rare word, a quarter of them done); the rest are copies of them
// made in SQL with new ids and their own search rows, which is many times faster.
//
//   node tasksSeed.js --data DIR --tasks N

import { createTask } from '../feature/tasks-domain';
import { startSqlHost } from '../test/sqlhost';
import { Random, sentence } from './corpus';

const THROUGH_REPOSITORY = 2_000;
export const TASK_RARE_WORD = 'xylophonist';

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--tasks'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  const countTasks = async () =>
    Number((await db.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'task' AND is_deleted = 0"))[0]?.['n'] ?? 0);
  try {
    let count = await countTasks();
    const rng = new Random(20261214 + count);
    while (count < Math.min(target, THROUGH_REPOSITORY)) {
      const rare = count % 1000 === 500 ? ` ${TASK_RARE_WORD}` : '';
      const text = `${sentence(rng, 2 + rng.int(6)).slice(0, -1)}${rare} ${count}`;
      await createTask(db, 'bench-device', { text, isPinned: count % 50 === 0 });
      count += 1;
    }
    await db.execute(
      "UPDATE entities SET t_is_done = 1, done_at = updated_at WHERE kind = 'task' AND is_pinned = 0 AND t_is_done = 0 AND rowid % 4 = 0",
    );
    while (count >= THROUGH_REPOSITORY && count < target) {
      const batch = Math.min(THROUGH_REPOSITORY, target - count);
      await db.execute(
        `INSERT INTO entities (id, kind, body, t_is_done, done_at, created_at, updated_at, device_id, local_seq, position)
         SELECT lower(hex(randomblob(16))), 'task', body, t_is_done, done_at, created_at - ?, updated_at - ?, device_id, local_seq, position
         FROM entities WHERE kind = 'task' AND is_deleted = 0 AND is_pinned = 0 LIMIT ?`,
        [count, count, batch],
      );
      count = await countTasks();
    }
    await db.execute(
      "INSERT INTO entities_task_fts (rowid, entity_id, body) SELECT rowid, id, body FROM entities WHERE kind = 'task' AND rowid NOT IN (SELECT rowid FROM entities_task_fts)",
    );
    console.log(`the data folder holds ${await countTasks()} tasks`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
